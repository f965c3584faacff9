/*
 * Filters, formats and prints log lines, and manages the single installed sink, which the log hub
 * calls once it has been added.
 */
#include "launch/ConsoleLogSink.h"

#include "launch/LaunchState.h"
#include "launch/LaunchSwitches.h"
#include "runtime/log/LogHub.h"
#include "runtime/log/LogLineFormat.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "core/TextEncoding.h"

void ConsoleLogSink::Write(std::u16string_view text, LogVerbosity verbosity, std::string_view category) {
  // Larger numbers are less severe: with showAll_ off the limit is 4, so a Log line (5) is skipped
  // before any formatting work.
  const LogVerbosity limit = showAll_ ? LogVerbosity::Log : LogVerbosity::Display;
  if (static_cast<int>(verbosity) > static_cast<int>(limit)) return;
  // A message with outside text that carries controls is quoted whole (QuoteForDisplay.h).
  const std::u16string line =
      FormatLogLine(verbosity, category, Utf8ToUtf16(LineForDisplay(text)), LogTimeMode.load(std::memory_order_relaxed),
                    kTimeScale, LogTimeUtc.load(std::memory_order_relaxed));
  // The line is an argument, never the format; written whole (a NUL cuts nothing).
  const std::string bytes = Utf16ToUtf8(line);
  std::fwrite(bytes.data(), 1, bytes.size(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void InstallConsoleLogSink() {
  auto* sink = new ConsoleLogSink(HasSwitch(GetRuntimeCommandLine(), LaunchSwitch::kConsoleAll));
  // Removal works on InstalledConsoleLogSink, so it must run before the new pointer is stored, or
  // it would delete the new sink.
  RemoveConsoleLogSink();
  InstalledConsoleLogSink = sink;
  if (LogHub* hub = GetLogHub()) hub->AddSink(sink);
}

void RemoveConsoleLogSink() {
  ConsoleLogSink* old = InstalledConsoleLogSink;
  if (!old) return;
  // The hub must let go of the sink before the delete, or it would keep a dangling pointer.
  if (LogHub* hub = GetLogHub()) hub->RemoveSink(old);
  InstalledConsoleLogSink = nullptr;
  delete old;
}
