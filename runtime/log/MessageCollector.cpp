/*
 * Keeps errors and warnings in two arrays under one lock, and publishes a single process-wide
 * collector through an atomic pointer.
 */
#include "runtime/log/MessageCollector.h"

#include <atomic>
#include <mutex>

void MessageCollector::AddError(std::u16string_view text) {
  std::lock_guard guard(lock_);
  errors_.Emplace(text);
}

void MessageCollector::AddWarning(std::u16string_view text) {
  std::lock_guard guard(lock_);
  warnings_.Emplace(text);
}

void MessageCollector::Clear() {
  std::lock_guard guard(lock_);
  errors_.Empty();
  warnings_.Empty();
}

namespace {
std::atomic<MessageCollector*> gCollector{nullptr};
}

// The acquire load pairs with the release store below, so a thread that sees the pointer also sees
// the finished object.
MessageCollector* GetMessageCollector() { return gCollector.load(std::memory_order_acquire); }

MessageCollector* CreateMessageCollector() {
  static std::once_flag once;
  // Kept for the process: lines may be logged from static destructors and other threads.
  std::call_once(once, [] { gCollector.store(new MessageCollector, std::memory_order_release); });
  return GetMessageCollector();
}
