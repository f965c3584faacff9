#pragma once
// KeyedMap: the one hash-map design shared by the saved progress maps and the save flags.
// Elements {key, value, next, bucket} live in slots; a free slot is on a doubly linked free list
// and is reused before the slot storage grows, so indexes stay dense. The bucket table holds the
// chain heads (-1 = empty) and keeps a single head inline, so a map of fewer than 4 elements
// needs no block for it. Nothing is allocated until the first add. Keys are hashed and compared
// through KeyTraits (static Hash(key) -> uint32_t and Equal(a, b) -> bool).
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

template <typename KeyT, typename ValueT, typename KeyTraits>
class KeyedMap {
public:
  using KeyType = KeyT;
  using ValueType = ValueT;

  struct Element {
    KeyT Key{};
    ValueT Value{};
    int32_t Next = -1;   // next element of the same bucket, -1 at the end of the chain
    int32_t Bucket = -1; // the bucket the element is linked into
  };

  KeyedMap() = default;
  KeyedMap(const KeyedMap& other) { CopyFrom(other); }
  KeyedMap(KeyedMap&& other) noexcept { Swap(other); }
  KeyedMap& operator=(const KeyedMap& other) { return CopyFrom(other); }
  KeyedMap& operator=(KeyedMap&& other) noexcept {
    if (this != &other) {
      KeyedMap moved(std::move(other));
      Swap(moved);
    }
    return *this;
  }

  // Bucket count for n elements: 1 below 4, else the smallest power of two not below n/2 + 8.
  static int32_t BucketCountFor(int32_t n) {
    if (static_cast<uint32_t>(n) < 4) return 1;
    const uint32_t want = static_cast<uint32_t>(n) / 2 + 8;
    uint32_t count = 1;
    while (count < want) count <<= 1;
    return static_cast<int32_t>(count);
  }

  int32_t Num() const { return static_cast<int32_t>(Slots.size()) - FreeCount; }
  bool IsEmpty() const { return Num() == 0; }
  int32_t SlotCount() const { return static_cast<int32_t>(Slots.size()); }
  int32_t SlotCapacity() const { return static_cast<int32_t>(Slots.capacity()); }
  int32_t GetBucketCount() const { return BucketCount; }
  int32_t GetFreeCount() const { return FreeCount; }
  int32_t GetFirstFree() const { return FirstFree; }
  // True while the bucket heads use a heap block (more than one bucket).
  bool BucketsOnHeap() const { return !HeapHeads.empty(); }
  int32_t BucketHead(int32_t bucket) const { return Heads()[bucket]; }

  bool IsAllocated(int32_t index) const {
    return index >= 0 && index < SlotCount() && Slots[index].Item.has_value();
  }
  Element& At(int32_t index) { return *Slots[index].Item; }
  const Element& At(int32_t index) const { return *Slots[index].Item; }

  // Index of the element whose key equals key, or -1.
  int32_t FindIndex(const KeyT& key) const {
    if (Num() == 0 || BucketCount == 0) return -1;
    for (int32_t i = Heads()[BucketOf(key)]; i != -1; i = At(i).Next) {
      if (KeyTraits::Equal(At(i).Key, key)) return i;
    }
    return -1;
  }
  ValueT* Find(const KeyT& key) {
    const int32_t i = FindIndex(key);
    return i < 0 ? nullptr : &At(i).Value;
  }
  const ValueT* Find(const KeyT& key) const {
    const int32_t i = FindIndex(key);
    return i < 0 ? nullptr : &At(i).Value;
  }
  bool Contains(const KeyT& key) const { return FindIndex(key) >= 0; }

  // Adds the pair; an element with an equal key takes the new key and value in its own slot and
  // found is set. Returns the index of the element that now holds the pair.
  int32_t Add(KeyT key, ValueT value, bool* found = nullptr) {
    const bool hadOthers = Num() > 0;
    const int32_t index = AllocateSlot();
    Slots[index].Item.emplace(Element{std::move(key), std::move(value), -1, -1});
    if (hadOthers) {
      const int32_t existing = FindIndexExcept(At(index).Key, index);
      if (existing >= 0) {
        Element& old = At(existing);
        old.Key = std::move(At(index).Key);
        old.Value = std::move(At(index).Value);
        ReleaseSlot(index);
        if (found) *found = true;
        return existing;
      }
    }
    if (!ReserveBuckets(Num(), false)) Link(index);
    if (found) *found = false;
    return index;
  }

  // Finds the key's value, adding a default value under it when missing.
  ValueT& FindOrAdd(const KeyT& key) {
    const int32_t i = FindIndex(key);
    if (i >= 0) return At(i).Value;
    return At(Add(key, ValueT{})).Value;
  }

  // Removes the element at index: unlinks it and gives its slot to the head of the free list.
  void RemoveAt(int32_t index) {
    if (!IsAllocated(index)) return;
    Element& e = At(index);
    if (BucketCount > 0 && e.Bucket >= 0) {
      int32_t* link = &Heads()[e.Bucket];
      while (*link != -1 && *link != index) link = &At(*link).Next;
      if (*link == index) *link = e.Next;
    }
    ReleaseSlot(index);
  }
  bool Remove(const KeyT& key) {
    const int32_t i = FindIndex(key);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
  }

  // Sets the bucket count for n elements when n > 0 and there is no table, the table is too
  // small, or (with allowShrink) too large; answers whether it rehashed.
  bool ReserveBuckets(int32_t n, bool allowShrink) {
    const int32_t target = BucketCountFor(n);
    if (n > 0 && (BucketCount == 0 || BucketCount < target || (BucketCount > target && allowShrink))) {
      BucketCount = target;
      Rehash();
      return true;
    }
    return false;
  }

  // Rebuilds every chain for the current bucket count; elements are visited in ascending slot
  // order and pushed on their chain's head, so a chain lists the highest index first.
  void Rehash() {
    HeapHeads.clear();
    HeapHeads.shrink_to_fit();
    InlineHead = -1;
    if (BucketCount == 0) return;
    if (BucketCount > 1) HeapHeads.assign(static_cast<size_t>(BucketCount), -1);
    for (int32_t i = 0; i < SlotCount(); ++i) {
      if (IsAllocated(i)) Link(i);
    }
  }

  // Destroys every element and makes the slot storage hold exactly n empty slots.
  void ResetTo(int32_t n) {
    Slots.clear();
    if (static_cast<int32_t>(Slots.capacity()) != n) {
      std::vector<Slot> exact;
      exact.reserve(static_cast<size_t>(n));
      Slots.swap(exact);
    }
    FirstFree = -1;
    FreeCount = 0;
  }

  // Empties the map and sizes it for n elements.
  void Empty(int32_t n = 0) {
    ResetTo(n);
    if (!ReserveBuckets(n, true)) ClearHeads();
  }

  KeyedMap& CopyFrom(const KeyedMap& other) {
    if (this == &other) return *this;
    Empty(other.Num());
    for (int32_t i = 0; i < other.SlotCount(); ++i) {
      if (other.IsAllocated(i)) Add(other.At(i).Key, other.At(i).Value);
    }
    return *this;
  }

  void Swap(KeyedMap& other) noexcept {
    Slots.swap(other.Slots);
    std::swap(FirstFree, other.FirstFree);
    std::swap(FreeCount, other.FreeCount);
    std::swap(InlineHead, other.InlineHead);
    HeapHeads.swap(other.HeapHeads);
    std::swap(BucketCount, other.BucketCount);
  }

  // Calls fn(element) for every element in map order (ascending slot index).
  template <typename Fn>
  void ForEach(Fn&& fn) {
    for (int32_t i = 0; i < SlotCount(); ++i) {
      if (IsAllocated(i)) fn(At(i));
    }
  }
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    for (int32_t i = 0; i < SlotCount(); ++i) {
      if (IsAllocated(i)) fn(At(i));
    }
  }

  // Equal when both hold the same keys with equal values (slot layout is not compared).
  friend bool operator==(const KeyedMap& a, const KeyedMap& b) {
    if (a.Num() != b.Num()) return false;
    for (int32_t i = 0; i < a.SlotCount(); ++i) {
      if (!a.IsAllocated(i)) continue;
      const ValueT* other = b.Find(a.At(i).Key);
      if (!other || !(*other == a.At(i).Value)) return false;
    }
    return true;
  }

private:
  struct Slot {
    std::optional<Element> Item; // engaged while the slot holds an element
    int32_t PrevFree = -1;       // free-list links while it does not
    int32_t NextFree = -1;
  };

  int32_t* Heads() { return HeapHeads.empty() ? &InlineHead : HeapHeads.data(); }
  const int32_t* Heads() const { return HeapHeads.empty() ? &InlineHead : HeapHeads.data(); }
  int32_t BucketOf(const KeyT& key) const {
    return static_cast<int32_t>(KeyTraits::Hash(key) & static_cast<uint32_t>(BucketCount - 1));
  }
  void Link(int32_t index) {
    Element& e = At(index);
    e.Bucket = BucketOf(e.Key);
    e.Next = Heads()[e.Bucket];
    Heads()[e.Bucket] = index;
  }
  void ClearHeads() {
    if (BucketCount == 0) return;
    for (int32_t b = 0; b < BucketCount; ++b) Heads()[b] = -1;
  }
  int32_t FindIndexExcept(const KeyT& key, int32_t skip) const {
    if (BucketCount == 0) return -1;
    for (int32_t i = Heads()[BucketOf(key)]; i != -1; i = At(i).Next) {
      if (i != skip && KeyTraits::Equal(At(i).Key, key)) return i;
    }
    return -1;
  }

  // The growth rule of the program's arrays: 4 for a first allocation of up to 4, else
  // n + 3n/8 + 16 for n needed slots.
  static size_t GrownCapacity(size_t oldCapacity, size_t needed) {
    if (oldCapacity == 0 && needed <= 4) return 4;
    const uint64_t grown = static_cast<uint64_t>(needed) + 3 * static_cast<uint64_t>(needed) / 8 + 16;
    return static_cast<size_t>(std::min<uint64_t>(grown, std::numeric_limits<int32_t>::max()));
  }

  int32_t AllocateSlot() {
    if (FreeCount > 0) {
      const int32_t index = FirstFree;
      FirstFree = Slots[index].NextFree;
      --FreeCount;
      if (FreeCount > 0) Slots[FirstFree].PrevFree = -1;
      return index;
    }
    if (Slots.size() == Slots.capacity()) Slots.reserve(GrownCapacity(Slots.capacity(), Slots.size() + 1));
    Slots.emplace_back();
    return static_cast<int32_t>(Slots.size()) - 1;
  }
  void ReleaseSlot(int32_t index) {
    Slot& s = Slots[index];
    s.Item.reset();
    s.PrevFree = -1;
    s.NextFree = FreeCount > 0 ? FirstFree : -1;
    if (FreeCount > 0) Slots[FirstFree].PrevFree = index;
    FirstFree = index;
    ++FreeCount;
  }

  std::vector<Slot> Slots;
  int32_t FirstFree = -1;
  int32_t FreeCount = 0;
  int32_t InlineHead = -1;
  std::vector<int32_t> HeapHeads;
  int32_t BucketCount = 0;
};
