#include "launch/ConsoleLogSink.h"

#include "launch/LaunchState.h"
#include "launch/LaunchSwitches.h"
#include "runtime/log/LogHub.h"
#include "runtime/log/LogLineFormat.h"
#include "runtime/platform/CommandLine.h"
#include "core/TextEncoding.h"

void ConsoleLogSink::Write(std::u16string_view text, LogVerbosity verbosity, std::string_view category) {
  const LogVerbosity limit = showAll_ ? LogVerbosity::Log : LogVerbosity::Display;
  if (static_cast<int>(verbosity) > static_cast<int>(limit)) return;
  const std::u16string line = FormatLogLine(verbosity, category, text, LogTimeMode.load(std::memory_order_relaxed),
                                            kTimeScale, LogTimeUtc.load(std::memory_order_relaxed));
  // The line is an argument, never the format.
  std::fprintf(out_, "%s\n", Utf16ToUtf8(line).c_str());
  std::fflush(out_);
}

void InstallConsoleLogSink() {
  auto* sink = new ConsoleLogSink(HasSwitch(GetRuntimeCommandLine(), LaunchSwitch::kConsoleAll));
  RemoveConsoleLogSink();
  InstalledConsoleLogSink = sink;
  if (LogHub* hub = GetLogHub()) hub->AddSink(sink);
}

void RemoveConsoleLogSink() {
  ConsoleLogSink* old = InstalledConsoleLogSink;
  if (!old) return;
  if (LogHub* hub = GetLogHub()) hub->RemoveSink(old);
  InstalledConsoleLogSink = nullptr;
  delete old;
}
