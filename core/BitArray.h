#pragma once
// BitArray: a growable array of bits, owned by value. Layout {4 inline words, heap words, bit
// count, bit capacity}. Bits 0 to 127 live in the inline words; beyond that the words move to
// the heap. Bit i is bit i % 32 of word i / 32, least significant first. The capacity is always
// a multiple of 32; words between the count and the capacity are zero after growth.
#include <cassert>
#include <cstdint>

#include "core/InlineAllocation.h"

class BitArray {
 public:
  BitArray() = default;
  BitArray(const BitArray& other);
  BitArray& operator=(const BitArray& other);
  BitArray(BitArray&& other) noexcept;
  BitArray& operator=(BitArray&& other) noexcept;
  ~BitArray() = default;

  // Appends a bit and answers its index. Growth: 4 words while 4 are enough, else
  // w + 3w/8 + 16 words for w words needed, the new words zeroed.
  int32_t Add(bool value);
  // Resizes the word storage to the capacity keeping the words that hold the first bitsToKeep
  // bits, and zeroes every word after them.
  void ResizeZeroFilled(int32_t bitsToKeep);
  // count bits, all set to value, with a capacity of count rounded up to a multiple of 32.
  void Init(bool value, int32_t count);
  // No bits, with room for expectedBits rounded up to a multiple of 32.
  void Empty(int32_t expectedBits = 0);

  bool Get(int32_t index) const {
    assert(index >= 0 && index < bitCount_);
    return (Words()[index / 32] >> (index % 32) & 1u) != 0;
  }
  bool operator[](int32_t index) const { return Get(index); }
  void Set(int32_t index, bool value) {
    assert(index >= 0 && index < bitCount_);
    const uint32_t mask = 1u << (index % 32);
    uint32_t& word = words_.GetData()[index / 32];
    word = value ? word | mask : word & ~mask;
  }

  int32_t Num() const { return bitCount_; }
  int32_t Capacity() const { return bitCapacity_; }
  const uint32_t* Words() const { return words_.GetData(); }
  bool IsOnHeap() const { return words_.IsOnHeap(); }

 private:
  void SetCapacityWords(int64_t words, int32_t keptWords);

  InlineAllocation<uint32_t, 4> words_;
  int32_t bitCount_ = 0;
  int32_t bitCapacity_ = 0;
};
