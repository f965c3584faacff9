#pragma once
// Fatal checks, and the soft-fail GW_ENSURE below. A failed check prints its expression, file, line and message on stderr (and to
// the log hub), then the process stops with exit status 1: no core dump, no hang.
//   GW_CHECK(index < count);
//   GW_CHECK_MSG(engineClass != nullptr, "engine class %s not found", name.c_str());
#include <string_view>

#include "core/AtomicInt32.h"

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

// Soft-fail check, for bad calls from game code and data: when the condition is false it logs an
// error ("Ensure failed: <expr> at <file>:<line>: <message>") the first time that site fails,
// and returns result from the calling function; the process goes on. In a void function leave
// result empty:
//   GW_ENSURE(index < count, nullptr, "item %d of %d", index, count);
//   GW_ENSURE(target != nullptr, , "no target for %s", name.c_str());
// reported is the site's flag: 0 until its first failure.
void ReportEnsureFailure(AtomicInt32& reported, const char* expression, const char* file, int line,
                         const char* format, ...) __attribute__((format(printf, 5, 6)));

#define GW_ENSURE(expr, result, ...)                                                 \
  do {                                                                               \
    if (!(expr)) [[unlikely]] {                                                      \
      static AtomicInt32 gwEnsureReported{0};                                        \
      ReportEnsureFailure(gwEnsureReported, #expr, __FILE__, __LINE__, __VA_ARGS__); \
      return result;                                                                 \
    }                                                                                \
  } while (0)
