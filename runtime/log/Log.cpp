/*
 * Each form of log call ends in the UTF-16 LogMessage, which passes the text to the hub or, for
 * Fatal, stops the process. Without a hub, messages below Fatal are dropped, while a fatal one
 * still reaches stderr.
 */
#include "runtime/log/Log.h"

#include "runtime/log/Checks.h"
#include "runtime/log/LogHub.h"
#include "core/TextEncoding.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

[[noreturn]] void StopAfterFatal(std::string_view category, std::u16string_view text) {
  std::fprintf(stderr, "Fatal: %.*s: %s\n", static_cast<int>(category.size()), category.data(),
               Utf16ToUtf8(text).c_str());
  if (LogHub* hub = GetLogHub()) {
    hub->Write(category, LogVerbosity::Fatal, text);
    hub->Shutdown();  // delivers whatever was still buffered before the process ends
  }
  StopOnCheckFailure();
}

}  // namespace

void LogMessage(std::string_view category, LogVerbosity verbosity, std::u16string_view text) {
  if (verbosity == LogVerbosity::Fatal) StopAfterFatal(category, text);
  if (LogHub* hub = GetLogHub()) hub->Write(category, verbosity, text);
}

void LogMessage(std::string_view category, LogVerbosity verbosity, std::string_view utf8Text) {
  // The converted string is a temporary that lives until the call returns, so the view is valid
  // only for that long.
  LogMessage(category, verbosity, std::u16string_view(Utf8ToUtf16(utf8Text)));
}

void LogFormatted(std::string_view category, LogVerbosity verbosity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures and uses up the copied argument list; the second writes with the
  // original. "%d items" with 12 measures 8, and the size of 9 passed below makes room for the
  // terminator.
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  LogMessage(category, verbosity, std::string_view(text));
}
