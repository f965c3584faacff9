#pragma once
// The process's log hub: every log line passes through it to the attached sinks. From creation
// the hub buffers (keeps lines instead of delivering them) until EndBuffering, so lines logged
// before the sinks exist still reach them; at most kMaxBufferedLines are kept (the oldest go
// first). Warnings and errors also go to the MessageCollector once it exists. Thread-safe.
#include "runtime/log/LogSink.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class LogHub {
 public:
  // Our choice: enough for a start-up's worth of lines, small enough to never matter in memory.
  static constexpr size_t kMaxBufferedLines = 8192;

  // Sinks are not owned; a sink added twice is kept once. Remove a sink before deleting it.
  void AddSink(LogSink* sink);
  void RemoveSink(LogSink* sink);

  // Buffering: StartBuffering keeps lines from now on (the hub starts that way); EndBuffering
  // delivers the kept lines to the sinks attached now and then delivers each line as it comes.
  void StartBuffering();
  void EndBuffering();
  bool IsBuffering() const;

  void Write(std::string_view category, LogVerbosity verbosity, std::u16string_view text);
  // A plain console line (category "LogConsole", Display).
  void WriteText(std::u16string_view text);

  // Per-frame step: lines reach the sinks as they are written, so nothing waits for a frame;
  // kept for the loop's order.
  void Tick() {}
  // Delivers kept lines, detaches every sink; later lines are dropped. Safe to call twice.
  void Shutdown();
  bool IsShutDown() const;

 private:
  struct Line {
    std::string category;
    LogVerbosity verbosity;
    std::u16string text;
  };
  void DeliverLocked(const Line& line);
  void FlushBufferLocked();

  mutable std::mutex mutex_;
  std::vector<LogSink*> sinks_;
  std::deque<Line> buffered_;
  bool buffering_ = true;
  bool shutDown_ = false;
};

// The process's hub, made on first use; null once it has shut down.
LogHub* GetLogHub();
