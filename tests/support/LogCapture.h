#pragma once
// LogCapture: collects the lines logged while it lives (it ends the hub's start-up buffering, so
// lines arrive as they are written). For tests that check that a failure was logged.
#include <string>
#include <string_view>
#include <vector>

#include "core/TextEncoding.h"
#include "runtime/log/LogHub.h"
#include "runtime/log/LogSink.h"

class LogCapture : public LogSink {
 public:
  LogCapture() {
    if (LogHub* hub = GetLogHub()) {
      hub->AddSink(this);
      hub->EndBuffering();
    }
    lines_.clear();  // lines from before the capture are not the test's
  }
  ~LogCapture() override {
    if (LogHub* hub = GetLogHub()) hub->RemoveSink(this);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(std::u16string_view text, LogVerbosity verbosity, std::string_view) override {
    lines_.push_back({Utf16ToUtf8(text), verbosity});
  }

  // How many lines at Error (or worse) contain the text.
  int CountErrors(std::string_view text) const {
    int count = 0;
    for (const Line& line : lines_)
      if (line.verbosity <= LogVerbosity::Error && line.text.find(text) != std::string::npos) ++count;
    return count;
  }
  bool HasError(std::string_view text) const { return CountErrors(text) > 0; }
  // How many lines at Warning (or worse) contain the text.
  int CountWarnings(std::string_view text) const {
    int count = 0;
    for (const Line& line : lines_)
      if (line.verbosity <= LogVerbosity::Warning && line.text.find(text) != std::string::npos) ++count;
    return count;
  }
  // How many lines at exactly that verbosity contain the text.
  int Count(LogVerbosity verbosity, std::string_view text = {}) const {
    int count = 0;
    for (const Line& line : lines_)
      if (line.verbosity == verbosity && line.text.find(text) != std::string::npos) ++count;
    return count;
  }
  size_t Size() const { return lines_.size(); }
  void Clear() { lines_.clear(); }

 private:
  struct Line {
    std::string text;
    LogVerbosity verbosity;
  };
  std::vector<Line> lines_;
};
