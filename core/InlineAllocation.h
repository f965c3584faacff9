#pragma once
// InlineAllocation: room for N elements inside the owner, followed by a heap pointer that stays
// null while the inline room is used. It does not know how many elements are live: every resize
// names the count to keep. Elements are plain words (trivially copyable); the owner initialises
// whatever it did not keep.
#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "core/Memory.h"

template <typename T, int32_t N>
class InlineAllocation {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");
  static_assert(N > 0);

 public:
  InlineAllocation() = default;
  InlineAllocation(const InlineAllocation&) = delete;
  InlineAllocation& operator=(const InlineAllocation&) = delete;
  // Moves take the inline room whole and the heap block; the source is left inline.
  InlineAllocation(InlineAllocation&& other) noexcept : heap_(std::exchange(other.heap_, nullptr)) {
    std::memcpy(inline_, other.inline_, sizeof(inline_));
  }
  InlineAllocation& operator=(InlineAllocation&& other) noexcept {
    if (this != &other) {
      FreeMemory(heap_);
      heap_ = std::exchange(other.heap_, nullptr);
      std::memcpy(inline_, other.inline_, sizeof(inline_));
    }
    return *this;
  }
  ~InlineAllocation() { FreeMemory(heap_); }

  T* GetData() { return heap_ != nullptr ? heap_ : inline_; }
  const T* GetData() const { return heap_ != nullptr ? heap_ : inline_; }
  bool IsOnHeap() const { return heap_ != nullptr; }

  // Makes room for newCount elements keeping the first kept (kept <= both the old and the new
  // count). Up to N: back into the inline room, freeing the heap block; beyond N: a heap block.
  void Resize(int32_t kept, int32_t newCount) {
    assert(kept >= 0 && kept <= newCount);
    const std::size_t keptBytes = static_cast<std::size_t>(kept) * sizeof(T);
    if (newCount <= N) {
      if (heap_ != nullptr) {
        std::memcpy(inline_, heap_, keptBytes);
        FreeMemory(std::exchange(heap_, nullptr));
      }
    } else if (heap_ == nullptr) {
      heap_ = static_cast<T*>(AllocateMemory(static_cast<std::size_t>(newCount) * sizeof(T)));
      std::memcpy(heap_, inline_, keptBytes);
    } else {
      heap_ = static_cast<T*>(
          ReallocateMemory(heap_, static_cast<std::size_t>(newCount) * sizeof(T)));
    }
  }

 private:
  T inline_[N] = {};
  T* heap_ = nullptr;
};
