#pragma once
// TextNoCaseSet: a set of texts compared and hashed without case (CompareWideTextNoCase,
// HashWideTextNoCase), owned by value. Each key is stored as its own exact-size WideText; adding
// a key that is already there in other letter case keeps the element and its index and takes
// the new spelling. Allocates nothing until the first key; under 4 keys there is one bucket.
#include <cstdint>

#include "core/HashedSlotTable.h"
#include "core/WideText.h"

struct TextNoCaseSetElement {
  WideText key;
  int32_t next = -1;    // next index in the bucket's chain, -1 = end
  int32_t bucket = -1;  // the bucket this element is linked into
};

struct TextNoCaseSetTraits {
  static const WideText& KeyOf(const TextNoCaseSetElement& element) { return element.key; }
  static uint32_t Hash(const WideText& key) { return HashWideTextNoCase(key.CStr()); }
  static uint32_t Hash(const char16_t* key) { return HashWideTextNoCase(key); }
  static bool Equal(const WideText& stored, const WideText& key) {
    return CompareWideTextNoCase(stored.CStr(), key.CStr()) == 0;
  }
  static bool Equal(const WideText& stored, const char16_t* key) {
    return CompareWideTextNoCase(stored.CStr(), key) == 0;
  }
};

class TextNoCaseSet : public HashedSlotTable<TextNoCaseSetElement, TextNoCaseSetTraits> {
 public:
  // Adds a copy of key; answers the index of the element holding it. found (when given) tells
  // whether an equal key was already there.
  int32_t Add(const WideText& key, bool* found = nullptr);
  // The index of the key's element, or -1. Null reads as the empty text.
  int32_t Find(const WideText& key) const { return FindIndex(key); }
  int32_t Find(const char16_t* key) const { return FindIndex(key); }
  bool Contains(const char16_t* key) const { return Find(key) != -1; }

  const WideText& GetKey(int32_t index) const { return (*this)[index].key; }

  // Frees every key and all storage; the set is empty and usable afterwards.
  void Destroy();
};
