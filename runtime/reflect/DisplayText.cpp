/*
 * Implements a shared text as a heap record with a strong and a weak count. Each non-empty
 * DisplayText holds one of both, taken in Share or at construction and given back in Release.
 * Flags stay in the DisplayText itself, so copies can differ in flags while sharing a text.
 */
#include "runtime/reflect/DisplayText.h"

#include <atomic>
#include <utility>

struct DisplayTextRecord {
  std::atomic<int32_t> strongCount{1};
  std::atomic<int32_t> weakCount{1};
  WideText text;
};

namespace {
const WideText kEmptyText;
}

DisplayText::DisplayText(const WideText& text) {
  // Empty input allocates no record, so data_ stays null and GetText falls back to kEmptyText.
  if (text.IsEmpty()) return;
  controller_ = new DisplayTextRecord();
  controller_->text = text;
  data_ = &controller_->text;
}

DisplayText::DisplayText(DisplayText&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      controller_(std::exchange(other.controller_, nullptr)),
      flags_(std::exchange(other.flags_, 0)) {}

DisplayText& DisplayText::operator=(DisplayText&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    controller_ = std::exchange(other.controller_, nullptr);
    flags_ = std::exchange(other.flags_, 0);
  }
  return *this;
}

DisplayText& DisplayText::Assign(const DisplayText& other) {
  if (this != &other) {
    DisplayText copy(other);  // shares first, so assigning a text from itself never frees it
    *this = std::move(copy);
  }
  return *this;
}

const WideText& DisplayText::GetText() const { return data_ ? *data_ : kEmptyText; }

void DisplayText::Share(const DisplayText& other) {
  data_ = other.data_;
  controller_ = other.controller_;
  flags_ = other.flags_;
  // Relaxed order is enough here because other already holds a reference, which keeps the record
  // alive during the increments.
  if (controller_) {
    controller_->strongCount.fetch_add(1, std::memory_order_relaxed);
    controller_->weakCount.fetch_add(1, std::memory_order_relaxed);
  }
}

void DisplayText::Release() {
  DisplayTextRecord* controller = std::exchange(controller_, nullptr);
  data_ = nullptr;
  if (!controller) return;
  // The strong count goes first, so this holder's weak count still keeps the record alive while
  // the text is cleared. With two copies the counts are 2 and 2; the first release leaves 1 and 1,
  // the second clears the text and deletes the record.
  if (controller->strongCount.fetch_sub(1, std::memory_order_acq_rel) == 1) controller->text = WideText();
  if (controller->weakCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete controller;
}
