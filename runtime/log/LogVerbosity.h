#pragma once
// Verbosity of a log line; a smaller number is more severe. Fatal stops the process after the
// line is written.
#include <string_view>

enum class LogVerbosity : int {
  Fatal = 1,
  Error = 2,
  Warning = 3,
  Display = 4,
  Log = 5,
  Verbose = 6,
};

// "Fatal", "Error", ... ("Unknown" for other values).
std::string_view LogVerbosityName(LogVerbosity verbosity);
