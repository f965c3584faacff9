/*
 * Keeps a bit count and a bit capacity beside a word store, and resizes the store when the two no
 * longer fit. Add grows with spare room and zeroes the new words, while Init and Empty set the
 * capacity to just the words asked for and keep no old bits. Copying goes through Init and then
 * copies whole words.
 */
#include "core/BitArray.h"

#include <cstring>
#include <utility>

#include "core/Memory.h"

namespace {

constexpr int32_t kInlineWords = 4;
// The most words whose bit count still fits the signed 32-bit capacity.
constexpr int64_t kMaxWords = INT32_MAX / 32;

// Rounds up: 0 bits need 0 words, 32 need 1 and 33 need 2. The 64-bit parameter keeps bits + 31
// from overflowing near the int32 limit.
int64_t WordsFor(int64_t bits) { return (bits + 31) / 32; }

}  // namespace

// The copy is sized by the other's count, not its capacity: 40 bits give 2 words, a capacity of
// 64.
BitArray::BitArray(const BitArray& other) {
  Init(false, other.bitCount_);
  std::memcpy(words_.GetData(), other.Words(), WordsFor(other.bitCount_) * sizeof(uint32_t));
}

BitArray& BitArray::operator=(const BitArray& other) {
  // Without this check, self-assignment would clear the words in Init before copying them.
  if (this != &other) {
    Init(false, other.bitCount_);
    std::memcpy(words_.GetData(), other.Words(), WordsFor(other.bitCount_) * sizeof(uint32_t));
  }
  return *this;
}

// The source's count and capacity drop to 0 together, so a later Add on it allocates afresh.
BitArray::BitArray(BitArray&& other) noexcept
    : words_(std::move(other.words_)),
      bitCount_(std::exchange(other.bitCount_, 0)),
      bitCapacity_(std::exchange(other.bitCapacity_, 0)) {}

BitArray& BitArray::operator=(BitArray&& other) noexcept {
  if (this != &other) {
    words_ = std::move(other.words_);
    bitCount_ = std::exchange(other.bitCount_, 0);
    bitCapacity_ = std::exchange(other.bitCapacity_, 0);
  }
  return *this;
}

int32_t BitArray::Add(bool value) {
  const int32_t index = bitCount_;
  ++bitCount_;
  // For the 129th bit, index is 128 and 5 words are needed, so 5 + 1 + 16 = 22 words are asked for
  // before rounding.
  if (index >= bitCapacity_) {
    const int64_t needed = WordsFor(bitCount_);
    int64_t words = kInlineWords;
    if (needed > kInlineWords) {
      words = needed + 3 * needed / 8 + 16;
      words = static_cast<int64_t>(RoundUpAllocationSize(words * sizeof(uint32_t)) /
                                   sizeof(uint32_t));
      // Clamped so that the bit capacity stays a multiple of 32 that fits its field.
      if (words < needed || words > kMaxWords) words = kMaxWords;
    }
    bitCapacity_ = static_cast<int32_t>(words * 32);
    // The new capacity must be stored first, because ResizeZeroFilled reads it. Passing the old
    // count keeps just the words already in use.
    ResizeZeroFilled(index);
  }
  Set(index, value);
  return index;
}

void BitArray::ResizeZeroFilled(int32_t bitsToKeep) {
  const auto keptWords = static_cast<int32_t>(WordsFor(bitsToKeep));
  const auto capacityWords = static_cast<int32_t>(WordsFor(bitCapacity_));
  assert(keptWords <= capacityWords);
  words_.Resize(keptWords, capacityWords);
  uint32_t* words = words_.GetData();
  for (int32_t i = keptWords; i < capacityWords; ++i) words[i] = 0;
}

void BitArray::Init(bool value, int32_t count) {
  assert(count >= 0);
  bitCount_ = 0;
  const int64_t words = WordsFor(count);
  if (words * 32 != bitCapacity_) SetCapacityWords(words, 0);
  if (count != 0) {
    bitCount_ = count;
    // Fills whole words, so with value true the bits past count in the last word are set too.
    std::memset(words_.GetData(), value ? 0xFF : 0x00, words * sizeof(uint32_t));
  }
}

void BitArray::Empty(int32_t expectedBits) {
  assert(expectedBits >= 0);
  bitCount_ = 0;
  const int64_t words = WordsFor(expectedBits);
  if (words * 32 != bitCapacity_) SetCapacityWords(words, 0);
}

// Does not clear the words it adds; Init fills them afterwards, and after Empty each Add writes
// its own bit.
void BitArray::SetCapacityWords(int64_t words, int32_t keptWords) {
  bitCapacity_ = static_cast<int32_t>(words * 32);
  words_.Resize(keptWords, static_cast<int32_t>(words));
}
