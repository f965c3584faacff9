/*
 * Lines enter through Write and are either queued or handed to the sinks, all under one mutex that
 * the Locked helpers expect the caller to hold. Shutdown is final: sinks and lines offered
 * afterwards are ignored.
 */
#include "runtime/log/LogHub.h"

#include "runtime/log/MessageCollector.h"

#include <algorithm>

void LogHub::AddSink(LogSink* sink) {
  std::lock_guard guard(mutex_);
  if (shutDown_ || !sink || std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) return;
  sinks_.push_back(sink);
}

void LogHub::RemoveSink(LogSink* sink) {
  std::lock_guard guard(mutex_);
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void LogHub::StartBuffering() {
  std::lock_guard guard(mutex_);
  if (!shutDown_) buffering_ = true;
}

void LogHub::EndBuffering() {
  std::lock_guard guard(mutex_);
  // Flushing under the same lock that lowers the flag keeps a new line from overtaking the kept
  // ones.
  FlushBufferLocked();
  buffering_ = false;
}

bool LogHub::IsBuffering() const {
  std::lock_guard guard(mutex_);
  return buffering_;
}

void LogHub::Write(std::string_view category, LogVerbosity verbosity, std::u16string_view text) {
  // This runs before mutex_ is taken and before the shutdown check, so the collector still
  // receives lines that the hub then drops.
  if (MessageCollector* collector = GetMessageCollector()) {
    if (verbosity == LogVerbosity::Warning) collector->AddWarning(text);
    else if (verbosity <= LogVerbosity::Error) collector->AddError(text);
  }
  std::lock_guard guard(mutex_);
  if (shutDown_) return;
  Line line{std::string(category), verbosity, std::u16string(text)};
  if (buffering_) {
    if (buffered_.size() >= kMaxBufferedLines) buffered_.pop_front();
    buffered_.push_back(std::move(line));
    return;
  }
  DeliverLocked(line);
}

void LogHub::WriteText(std::u16string_view text) { Write("LogConsole", LogVerbosity::Display, text); }

void LogHub::Shutdown() {
  std::lock_guard guard(mutex_);
  if (shutDown_) return;
  // The flush must precede sinks_.clear(), or the kept lines would reach nobody.
  FlushBufferLocked();
  buffering_ = false;
  sinks_.clear();
  shutDown_ = true;
}

bool LogHub::IsShutDown() const {
  std::lock_guard guard(mutex_);
  return shutDown_;
}

void LogHub::DeliverLocked(const Line& line) {
  // Sinks run with mutex_ held and std::mutex is not recursive, so a sink calling back into the
  // hub could deadlock.
  for (LogSink* sink : sinks_) sink->Write(line.text, line.verbosity, line.category);
}

void LogHub::FlushBufferLocked() {
  for (const Line& line : buffered_) DeliverLocked(line);
  buffered_.clear();
}

LogHub* GetLogHub() {
  // Kept for the process so that logging from static destructors stays safe.
  static LogHub* hub = new LogHub;
  return hub->IsShutDown() ? nullptr : hub;
}
