#pragma once
// EightByteKeyMap: the hash map keyed by an 8-byte value (a name, a weak reference, an id),
// owned by value, on the same table design as TextNoCaseSet. Elements are {key, value, next,
// bucket}: with the game's 80-byte values an element is 96 bytes, links at its end. Keys are
// equal when all 64 bits are; the hash is the sum of the key's low and high 32-bit halves.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "core/HashedSlotTable.h"

template <typename Key, typename Value>
struct EightByteKeyMapElement {
  Key key;
  Value value;
  int32_t next = -1;    // next index in the bucket's chain, -1 = end
  int32_t bucket = -1;  // the bucket this element is linked into
};

template <typename Key>
struct EightByteKeyTraits {
  static_assert(sizeof(Key) == 8 && std::is_trivially_copyable_v<Key>,
                "keys are compared and hashed as their 64 bits");
  static uint64_t Bits(const Key& key) {
    uint64_t bits;
    std::memcpy(&bits, &key, sizeof(bits));
    return bits;
  }
  template <typename Element>
  static const Key& KeyOf(const Element& element) {
    return element.key;
  }
  static uint32_t Hash(const Key& key) {
    const uint64_t bits = Bits(key);
    return static_cast<uint32_t>(bits) + static_cast<uint32_t>(bits >> 32);
  }
  static bool Equal(const Key& a, const Key& b) { return Bits(a) == Bits(b); }
};

template <typename Key, typename Value>
class EightByteKeyMap
    : public HashedSlotTable<EightByteKeyMapElement<Key, Value>, EightByteKeyTraits<Key>> {
  using Base = HashedSlotTable<EightByteKeyMapElement<Key, Value>, EightByteKeyTraits<Key>>;

 public:
  using Element = EightByteKeyMapElement<Key, Value>;

  // Adds key with value; an element with an equal key takes the new value in its own slot.
  // Answers the index of the element holding the pair; found tells whether the key was there.
  int32_t Add(const Key& key, Value value, bool* found = nullptr) {
    return Base::Add(Element{key, std::move(value)}, found);
  }
  // The value under key, or null.
  Value* Find(const Key& key) {
    const int32_t index = this->FindIndex(key);
    return index != -1 ? &(*this)[index].value : nullptr;
  }
  const Value* Find(const Key& key) const {
    const int32_t index = this->FindIndex(key);
    return index != -1 ? &(*this)[index].value : nullptr;
  }
};
