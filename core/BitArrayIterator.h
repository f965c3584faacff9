#pragma once
// BitArrayIterator: steps through the set bits of a BitArray in index order, a word at a time.
// Layout {word index, current bit mask, array, unvisited mask of the current word, current
// index, word base}. The end position is the array's bit count.
#include <cstdint>

class BitArray;

class BitArrayIterator {
 public:
  // Positioned at the first set bit, or at the end.
  explicit BitArrayIterator(const BitArray& array);

  // Steps to the next set bit (or the end).
  void Next();

  int32_t GetIndex() const { return index_; }
  bool AtEnd() const;
  explicit operator bool() const { return !AtEnd(); }

 private:
  // Finds the lowest unvisited set bit from the current word on.
  void FindFromCurrentWord();

  int32_t wordIndex_ = 0;
  uint32_t bitMask_ = 0;
  const BitArray* array_;
  uint32_t unvisitedMask_ = ~0u;
  int32_t index_ = 0;
  int32_t wordBase_ = 0;
};
