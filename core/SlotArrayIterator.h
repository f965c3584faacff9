#pragma once
// SlotArrayIterator: visits the allocated slots of a SlotArray in index order through its
// allocation bits. Removing the current element while iterating is allowed.
#include <cstdint>

#include "core/BitArrayIterator.h"

template <typename T>
class SlotArray;

template <typename T>
class SlotArrayIterator {
 public:
  using Array = SlotArray<T>;

  // Positioned at the first allocated slot, or at the end.
  static SlotArrayIterator Begin(Array& array) { return SlotArrayIterator(array); }

  void Next() { bits_.Next(); }
  int32_t GetIndex() const { return bits_.GetIndex(); }
  bool AtEnd() const { return bits_.AtEnd(); }
  explicit operator bool() const { return !AtEnd(); }
  T& operator*() const { return (*array_)[GetIndex()]; }
  T* operator->() const { return &(*array_)[GetIndex()]; }

  // For range-for loops.
  SlotArrayIterator& operator++() {
    Next();
    return *this;
  }
  struct End {};
  friend bool operator==(const SlotArrayIterator& it, End) { return it.AtEnd(); }

 private:
  explicit SlotArrayIterator(Array& array)
      : array_(&array), bits_(array.GetAllocationBits()) {}

  Array* array_;
  BitArrayIterator bits_;
};
