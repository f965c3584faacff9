#include "core/BitArrayIterator.h"

#include <algorithm>
#include <bit>

#include "core/BitArray.h"

BitArrayIterator::BitArrayIterator(const BitArray& array) : array_(&array) {
  FindFromCurrentWord();
}

bool BitArrayIterator::AtEnd() const { return index_ >= array_->Num(); }

void BitArrayIterator::Next() {
  if (AtEnd()) return;
  unvisitedMask_ &= ~bitMask_;
  FindFromCurrentWord();
}

void BitArrayIterator::FindFromCurrentWord() {
  const int32_t bitCount = array_->Num();
  const int32_t lastWord = (bitCount - 1) / 32;  // truncating: 0 for an empty array
  const uint32_t* words = array_->Words();
  uint32_t word = words[wordIndex_] & unvisitedMask_;
  while (word == 0) {
    ++wordIndex_;
    wordBase_ += 32;
    if (wordIndex_ > lastWord) {
      index_ = bitCount;
      return;
    }
    unvisitedMask_ = ~0u;
    word = words[wordIndex_];
  }
  bitMask_ = word & (~word + 1);
  // Bits past the count (left over in the last word) read as the end.
  index_ = std::min(wordBase_ + std::countr_zero(word), bitCount);
}
