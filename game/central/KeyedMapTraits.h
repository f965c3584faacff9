#pragma once
// Key hashing and equality of the program's keyed maps: text keys compare and hash without
// case; 8-byte name keys hash as the sum of their two 32-bit words and compare by value; byte
// keys hash as themselves.
#include "game/state/PendingCoreTypes.h"

#include <cstdint>

struct TextNoCaseKeyTraits {
  static uint32_t Hash(const WideText& key) { return HashWideTextNoCase(key); }
  static bool Equal(const WideText& a, const WideText& b) { return CompareWideTextNoCase(a, b) == 0; }
};

struct NameKeyTraits {
  static uint32_t Hash(const NameValue& key) {
    const uint64_t bits = key.Bits();
    return static_cast<uint32_t>(bits) + static_cast<uint32_t>(bits >> 32);
  }
  static bool Equal(const NameValue& a, const NameValue& b) { return a == b; }
};

struct ByteKeyTraits {
  static uint32_t Hash(uint8_t key) { return key; }
  static bool Equal(uint8_t a, uint8_t b) { return a == b; }
};
