#pragma once
// Logging entry for all code:
//   GW_LOG(LogWorld, Warning, "level %s has no start point", name.c_str());
// The category is a bare identifier (its text is the category name); the verbosity is one of
// Fatal, Error, Warning, Display, Log, Verbose; the rest is a printf format in UTF-8.
// A Fatal line is written, then the process stops with exit status 1.
#include "runtime/log/LogVerbosity.h"

#include <string_view>

void LogMessage(std::string_view category, LogVerbosity verbosity, std::u16string_view text);
void LogMessage(std::string_view category, LogVerbosity verbosity, std::string_view utf8Text);
void LogFormatted(std::string_view category, LogVerbosity verbosity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

#define GW_LOG(Category, Verbosity, ...) LogFormatted(#Category, LogVerbosity::Verbosity, __VA_ARGS__)
