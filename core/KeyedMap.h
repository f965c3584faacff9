#pragma once
// KeyedMap: a hashed map on the program's one hashed table design (HashedSlotTable): elements
// {key, value, next, bucket} in a SlotArray, chain heads with one head in place. Adding an equal
// key keeps the element's slot and takes the new key and value; a removed element's slot is
// reused by the next add. Nothing is allocated until the first add. KeyTraits give
// Hash(key) -> uint32_t and Equal(a, b) -> bool.
#include <cstdint>
#include <utility>

#include "core/HashedSlotTable.h"

template <typename K, typename V>
struct KeyedMapElement {
  K key{};
  V value{};
  int32_t next = -1;    // next index in the bucket's chain, -1 = end
  int32_t bucket = -1;  // the bucket this element is linked into
};

template <typename K, typename V, typename KeyTraits>
struct KeyedMapTableTraits {
  static const K& KeyOf(const KeyedMapElement<K, V>& element) { return element.key; }
  static uint32_t Hash(const K& key) { return KeyTraits::Hash(key); }
  static bool Equal(const K& stored, const K& key) { return KeyTraits::Equal(stored, key); }
};

template <typename K, typename V, typename KeyTraits>
class KeyedMap : public HashedSlotTable<KeyedMapElement<K, V>, KeyedMapTableTraits<K, V, KeyTraits>> {
  using Base = HashedSlotTable<KeyedMapElement<K, V>, KeyedMapTableTraits<K, V, KeyTraits>>;

 public:
  using KeyType = K;
  using ValueType = V;
  using Element = KeyedMapElement<K, V>;

  // Adds the pair; an element with an equal key takes the new key and value in its own slot and
  // found is set. Answers the index of the element that now holds the pair.
  int32_t Add(K key, V value, bool* found = nullptr) {
    return Base::Add(Element{std::move(key), std::move(value)}, found);
  }

  V* Find(const K& key) {
    const int32_t index = this->FindIndex(key);
    return index != -1 ? &(*this)[index].value : nullptr;
  }
  const V* Find(const K& key) const {
    const int32_t index = this->FindIndex(key);
    return index != -1 ? &(*this)[index].value : nullptr;
  }
  bool Contains(const K& key) const { return this->FindIndex(key) != -1; }

  // The key's value, a default value being added under the key first when it is missing.
  V& FindOrAdd(const K& key) {
    int32_t index = this->FindIndex(key);
    if (index == -1) index = Add(key, V{});
    return (*this)[index].value;
  }

  // Removes the key's element; answers whether it was there.
  bool Remove(const K& key) {
    const int32_t index = this->FindIndex(key);
    if (index == -1) return false;
    this->RemoveAt(index);
    return true;
  }

  // Calls fn(element) for every element in map order (ascending slot index).
  template <typename Fn>
  void ForEach(Fn&& fn) {
    for (BitArrayIterator it(this->GetElements().GetAllocationBits()); it; it.Next()) fn((*this)[it.GetIndex()]);
  }
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    for (BitArrayIterator it(this->GetElements().GetAllocationBits()); it; it.Next()) fn((*this)[it.GetIndex()]);
  }

  // Equal when both hold equal keys with equal values; slot order is not compared.
  friend bool operator==(const KeyedMap& a, const KeyedMap& b) {
    if (a.Num() != b.Num()) return false;
    bool same = true;
    a.ForEach([&](const Element& e) {
      const V* other = b.Find(e.key);
      if (!other || !(*other == e.value)) same = false;
    });
    return same;
  }
};
