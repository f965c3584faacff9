#pragma once
// Fatal checks. A failed check prints its expression, file, line and message on stderr (and to
// the log hub), then the process stops with exit status 1: no core dump, no hang.
//   GW_CHECK(index < count);
//   GW_CHECK_MSG(engineClass != nullptr, "engine class %s not found", name.c_str());
#include <string_view>

void ReportCheckFailure(const char* expression, const char* file, int line, std::string_view message);
// Flushes output and ends the process with status 1. Only the first caller reports; a second
// thread that fails at the same time waits for the first to end the process.
[[noreturn]] void StopOnCheckFailure();
[[noreturn]] void FailCheckFormatted(const char* expression, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

#define GW_CHECK(expr) \
  ((expr) ? (void)0 : FailCheckFormatted(#expr, __FILE__, __LINE__, "%s", ""))
#define GW_CHECK_MSG(expr, ...) \
  ((expr) ? (void)0 : FailCheckFormatted(#expr, __FILE__, __LINE__, __VA_ARGS__))
