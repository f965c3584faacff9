#pragma once
// Key hashing and equality of the program's keyed maps: text keys compare and hash without case
// (CompareWideTextNoCase, HashWideTextNoCase); name keys hash as the sum of their two 32-bit
// words and compare by value; byte keys hash as themselves.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/object/NameValue.h"

struct TextNoCaseKeyTraits {
  static uint32_t Hash(const WideText& key) { return HashWideTextNoCase(key.CStr()); }
  static bool Equal(const WideText& a, const WideText& b) { return CompareWideTextNoCase(a.CStr(), b.CStr()) == 0; }
};

struct NameKeyTraits {
  static uint32_t Hash(const NameValue& key) { return key.GetHash(); }
  static bool Equal(const NameValue& a, const NameValue& b) { return a == b; }
};

struct ByteKeyTraits {
  static uint32_t Hash(uint8_t key) { return key; }
  static bool Equal(uint8_t a, uint8_t b) { return a == b; }
};
