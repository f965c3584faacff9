/*
 * Maps a verbosity to its fixed name; a value outside the enumeration, such as 0, falls through to
 * "Unknown".
 */
#include "runtime/log/LogVerbosity.h"

std::string_view LogVerbosityName(LogVerbosity verbosity) {
  switch (verbosity) {
    case LogVerbosity::Fatal: return "Fatal";
    case LogVerbosity::Error: return "Error";
    case LogVerbosity::Warning: return "Warning";
    case LogVerbosity::Display: return "Display";
    case LogVerbosity::Log: return "Log";
    case LogVerbosity::Verbose: return "Verbose";
  }
  return "Unknown";
}
