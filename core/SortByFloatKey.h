#pragma once
// Sorting of element pointers by a key, the one sort the game's lists share: an iterative
// quicksort over an explicit stack of ranges (the middle element as pivot, partitioned from both
// ends), with ranges of at most eight elements finished by selection sort. The larger part of
// each split waits on the stack and the smaller is sorted first, so the stack never holds more
// than log2(n) ranges and 32 ranges suffice for any count.
#include <cstdint>
#include <utility>

#include "core/DynamicArray.h"

template <class T, class Less>
void SortWithRangeStack(T* items, int32_t count, Less less) {
  if (count < 2) return;
  struct Range {
    int32_t first, last;
  };
  Range stack[32];
  int32_t depth = 0;
  int32_t first = 0, last = count - 1;
  for (;;) {
    if (last - first + 1 <= 8) {
      // Selection sort: the largest of the rest goes to the end.
      for (int32_t end = last; end > first; --end) {
        int32_t largest = first;
        for (int32_t i = first + 1; i <= end; ++i)
          if (less(items[largest], items[i])) largest = i;
        std::swap(items[largest], items[end]);
      }
      if (depth == 0) return;
      --depth;
      first = stack[depth].first;
      last = stack[depth].last;
      continue;
    }
    std::swap(items[first], items[first + (last - first) / 2]);
    int32_t low = first, high = last + 1;
    for (;;) {
      do ++low;
      while (low <= last && less(items[low], items[first]));
      do --high;
      while (less(items[first], items[high]));
      if (low >= high) break;
      std::swap(items[low], items[high]);
    }
    std::swap(items[first], items[high]);
    // [first, high - 1] and [high + 1, last]: the larger waits, the smaller goes on.
    if (high - first < last - high) {
      stack[depth++] = {high + 1, last};
      last = high - 1;
    } else {
      stack[depth++] = {first, high - 1};
      first = high + 1;
    }
  }
}

// Ascending by the float member (equal keys in no particular order; none is lost).
template <class T>
void SortByFloatKey(DynamicArray<T*>& items, float T::*key) {
  SortWithRangeStack(items.GetData(), items.Num(), [key](const T* a, const T* b) { return a->*key < b->*key; });
}
