/*
 * Builds the head of a line (time, category, verbosity) as narrow text, converts it to UTF-16 in
 * one go and appends the message, which is UTF-16 already.
 */
#include "runtime/log/LogLineFormat.h"

#include "core/TextEncoding.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// The process's start for time mode 1: the first use of the formatter is close enough, and a
// static initialiser makes it earlier still.
const auto gProcessStart = std::chrono::steady_clock::now();

std::string TimePrefix(int timeMode, double timeScale, bool utcTime) {
  char buffer[64];
  if (timeMode == 1) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - gProcessStart).count();
    // The width of 9 pads short values so columns line up: 12.345 seconds at scale 2 gives "[
    // 24.690] ".
    std::snprintf(buffer, sizeof buffer, "[%9.3f] ", seconds * timeScale);
    return buffer;
  }
  if (timeMode == 2) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // The _r variants fill the caller's own tm instead of a shared static one, so threads can
    // format at the same time.
    if (utcTime) gmtime_r(&whole, &local);
    else localtime_r(&whole, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024.01.
    std::snprintf(buffer, sizeof buffer, "[%04d.%02d.%02d-%02d.%02d.%02d:%03d] ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return buffer;
  }
  return {};
}

}  // namespace

std::u16string FormatLogLine(LogVerbosity verbosity, std::string_view category, std::u16string_view text,
                             int timeMode, double timeScale, bool utcTime) {
  std::string head = TimePrefix(timeMode, timeScale, utcTime);
  if (!category.empty()) {
    head += category;
    head += ": ";
  }
  if (verbosity != LogVerbosity::Display && verbosity != LogVerbosity::Log) {
    head += LogVerbosityName(verbosity);
    head += ": ";
  }
  std::u16string line = Utf8ToUtf16(head);
  line += text;
  return line;
}
