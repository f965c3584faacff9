#pragma once
// A receiver of log lines attached to the LogHub. Write may be called from any thread that logs,
// but never from two at once (the hub serialises its sinks). A sink must not log from Write.
#include "runtime/log/LogVerbosity.h"

#include <string_view>

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(std::u16string_view text, LogVerbosity verbosity, std::string_view category) = 0;
};
