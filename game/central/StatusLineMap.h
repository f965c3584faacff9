#pragma once
// StatusLineMap: the overlay's status lines, a text key to a text value with at most one element
// per key, visited in slot order. Keys hash without case and compare as texts.
#include <cstdint>
#include <unordered_map>

#include "core/DynamicArray.h"
#include "core/WideText.h"

class StatusLineMap {
 public:
  struct Element {
    WideText Key;
    WideText Value;
  };

  // A new element takes the key and an empty value; an equal key already there is replaced by it
  // (its old key and value are dropped) and keeps its index.
  int32_t AddKey(WideText&& key);
  int32_t AddPair(const WideText& key, const WideText& value);
  // The element of an equal key, or -1.
  int32_t Find(const WideText& key) const;
  // Removes every element; the buckets stay.
  void Empty();

  int32_t Num() const { return elements_.Num(); }
  Element& operator[](int32_t index) { return elements_[index]; }
  const Element& operator[](int32_t index) const { return elements_[index]; }
  const Element* begin() const { return elements_.begin(); }
  const Element* end() const { return elements_.end(); }

 private:
  DynamicArray<Element> elements_;
  std::unordered_multimap<uint32_t, int32_t> buckets_;
};
