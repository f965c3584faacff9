/*
 * Failed checks end here in one of two ways. A fatal one formats its message, reports it to stderr
 * and the log hub, and ends the process; a failed ensure logs one error for its site and returns
 * to the caller. Reporting and stopping have separate once-only flags, because StopOnCheckFailure
 * can also be called without a check report before it.
 */
#include "runtime/log/Checks.h"

#include "runtime/log/Log.h"
#include "runtime/log/LogHub.h"
#include "core/TextEncoding.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
std::atomic<bool> gStopping{false};
std::atomic<bool> gReported{false};
}  // namespace

void ReportCheckFailure(const char* expression, const char* file, int line, std::string_view message) {
  // The exchange lets one caller through; a check that fails later, even while this report is
  // being written, returns at once.
  if (gReported.exchange(true)) return;
  std::string text = "Check failed: ";
  text += expression ? expression : "(no expression)";
  if (file && *file) text += " at " + std::string(file) + ":" + std::to_string(line);
  if (!message.empty()) {
    text += ": ";
    text += message;
  }
  // Written and flushed before the hub is touched, so the text is out whatever happens during the
  // hub's write and shutdown.
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  if (LogHub* hub = GetLogHub()) {
    hub->Write("LogCheck", LogVerbosity::Error, Utf8ToUtf16(text));
    hub->Shutdown();  // delivers whatever was still buffered before the process ends
  }
}

void StopOnCheckFailure() {
  if (gStopping.exchange(true)) {
    // Another thread is already ending the process.
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit: no static destructors while other threads may still run; no core dump.
  std::_Exit(1);
}

void FailCheckFormatted(const char* expression, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  char buffer[1024];
  // Longer messages are cut to 1023 characters plus the terminator.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  ReportCheckFailure(expression, file, line, buffer);
  StopOnCheckFailure();
}

void ReportEnsureFailure(AtomicInt32& reported, const char* expression, const char* file, int line,
                         const char* format, ...) {
  // The exchange returns the old value, so when several threads fail at one site only the one that
  // saw 0 logs.
  if (reported.Exchange(1, MemoryOrder::SeqCst) != 0) return;
  va_list args;
  va_start(args, format);
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::string text = "Ensure failed: ";
  text += expression ? expression : "(no expression)";
  text += " at " + std::string(file ? file : "?") + ":" + std::to_string(line);
  if (*buffer) text += std::string(": ") + buffer;
  LogMessage("LogEnsure", LogVerbosity::Error, std::string_view(text));
}
