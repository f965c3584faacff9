#pragma once
// HashedSlotTable: the one hash-set design that the text-keyed set and the 8-byte-keyed maps
// share. Layout {SlotArray of elements, bucket heads (one head in place, -1 = empty bucket),
// bucket count (0 or a power of two)}. Each element carries `next` (the next index in its
// bucket's chain, -1 = end) and `bucket`. The bucket count for n elements is 1 below 4, else the
// smallest power of two not below n/2 + 8; tables grow with the elements and shrink only when
// emptied for fewer. A table of fewer than 4 elements allocates no heads.
//
// Traits give Hash(key) and Equal(stored key, key), for the stored key type and any lookup key
// type they accept, and KeyOf(element).
#include <bit>
#include <cassert>
#include <cstdint>
#include <utility>

#include "core/BitArrayIterator.h"
#include "core/InlineAllocation.h"
#include "core/SlotArray.h"

template <typename Element, typename Traits>
class HashedSlotTable {
 public:
  HashedSlotTable() = default;
  HashedSlotTable(const HashedSlotTable& other) { CopyFrom(other); }
  HashedSlotTable& operator=(const HashedSlotTable& other) { return CopyFrom(other); }
  HashedSlotTable(HashedSlotTable&& other) noexcept
      : elements_(std::move(other.elements_)),
        bucketHeads_(std::move(other.bucketHeads_)),
        bucketCount_(std::exchange(other.bucketCount_, 0)) {}
  HashedSlotTable& operator=(HashedSlotTable&& other) noexcept {
    if (this != &other) {
      elements_ = std::move(other.elements_);
      bucketHeads_ = std::move(other.bucketHeads_);
      bucketCount_ = std::exchange(other.bucketCount_, 0);
    }
    return *this;
  }
  ~HashedSlotTable() = default;

  // The bucket count for n elements.
  static int32_t BucketCountFor(int32_t n) {
    if (static_cast<uint32_t>(n) < 4) return 1;
    constexpr uint32_t kMaxBuckets = 1u << 30;
    const uint32_t buckets = std::bit_ceil(static_cast<uint32_t>(n) / 2 + 8);
    return static_cast<int32_t>(buckets < kMaxBuckets ? buckets : kMaxBuckets);
  }

  int32_t Num() const { return elements_.Num(); }
  bool IsEmpty() const { return Num() == 0; }
  int32_t GetBucketCount() const { return bucketCount_; }
  const int32_t* GetBucketHeads() const { return bucketHeads_.GetData(); }
  bool BucketsOnHeap() const { return bucketHeads_.IsOnHeap(); }
  bool IsValidIndex(int32_t index) const { return elements_.IsAllocated(index); }
  const SlotArray<Element>& GetElements() const { return elements_; }

  Element& operator[](int32_t index) { return elements_[index]; }
  const Element& operator[](int32_t index) const { return elements_[index]; }

  // Adds element. When an element with an equal key is there, it takes the new element's key
  // and payload in its own slot (links kept), the new slot is released and found is set.
  // Answers the index of the element that now holds the key.
  int32_t Add(Element&& element, bool* found = nullptr) {
    const int32_t index = elements_.Emplace(std::move(element));
    Element& added = elements_[index];
    added.next = -1;
    if (Num() > 1) {
      const int32_t existing = FindIndex(Traits::KeyOf(added));
      if (existing != -1) {
        Element& stored = elements_[existing];
        const int32_t next = stored.next, bucket = stored.bucket;
        stored = std::move(added);
        stored.next = next;
        stored.bucket = bucket;
        elements_.RemoveAt(index);
        if (found != nullptr) *found = true;
        return existing;
      }
    }
    if (!ReserveBuckets(Num(), false)) Link(index);
    if (found != nullptr) *found = false;
    return index;
  }

  // The index of the element whose key equals key, or -1.
  template <typename Key>
  int32_t FindIndex(const Key& key) const {
    if (Num() == 0) return -1;
    const int32_t* heads = bucketHeads_.GetData();
    for (int32_t i = heads[Traits::Hash(key) & (bucketCount_ - 1)]; i != -1;
         i = elements_[i].next) {
      if (Traits::Equal(Traits::KeyOf(elements_[i]), key)) return i;
    }
    return -1;
  }

  // Sizes the buckets for n elements: grows them, or shrinks them when allowShrink is set.
  // Answers true when it rehashed.
  bool ReserveBuckets(int32_t n, bool allowShrink) {
    const int32_t target = BucketCountFor(n);
    if (n > 0 && (bucketCount_ == 0 || bucketCount_ < target ||
                  (bucketCount_ > target && allowShrink))) {
      bucketCount_ = target;
      Rehash();
      return true;
    }
    return false;
  }

  // Rebuilds every chain for the current bucket count; later elements come first in a chain.
  void Rehash() {
    bucketHeads_.Resize(0, 0);
    if (bucketCount_ == 0) return;
    bucketHeads_.Resize(0, bucketCount_);
    ClearBuckets();
    for (BitArrayIterator it(elements_.GetAllocationBits()); it; it.Next()) Link(it.GetIndex());
  }

  // Destroys every element, keeping room for expected elements and buckets sized for them.
  void Empty(int32_t expected = 0) {
    elements_.ResetTo(expected);
    const int32_t target = BucketCountFor(expected);
    if (expected > 0 && bucketCount_ != target) {
      bucketCount_ = target;
      Rehash();
    } else {
      ClearBuckets();
    }
  }

  // Removes the element at index (an allocated slot): unlinks it from its bucket's chain and
  // gives its slot to the head of the free list, so the next add reuses it.
  void RemoveAt(int32_t index) {
    assert(IsValidIndex(index));
    int32_t* link = bucketHeads_.GetData() + elements_[index].bucket;
    while (*link != index) link = &elements_[*link].next;
    *link = elements_[index].next;
    elements_.RemoveAt(index);
  }

  // Copy-assignment: emptied for other's count, then other's elements added in slot order.
  HashedSlotTable& CopyFrom(const HashedSlotTable& other) {
    if (this == &other) return *this;
    Empty(other.Num());
    for (BitArrayIterator it(other.elements_.GetAllocationBits()); it; it.Next()) {
      Add(Element(other.elements_[it.GetIndex()]));
    }
    return *this;
  }

  SlotArrayIterator<Element> begin() { return elements_.begin(); }
  typename SlotArrayIterator<Element>::End end() { return {}; }

 private:
  // Every bucket chain empty (-1).
  void ClearBuckets() {
    int32_t* heads = bucketHeads_.GetData();
    for (int32_t i = 0; i < bucketCount_; ++i) heads[i] = -1;
  }

  // Pushes element index onto the head of its bucket's chain.
  void Link(int32_t index) {
    Element& element = elements_[index];
    int32_t* heads = bucketHeads_.GetData();
    element.bucket = static_cast<int32_t>(Traits::Hash(Traits::KeyOf(element)) &
                                          static_cast<uint32_t>(bucketCount_ - 1));
    element.next = heads[element.bucket];
    heads[element.bucket] = index;
  }

  SlotArray<Element> elements_;
  InlineAllocation<int32_t, 1> bucketHeads_;
  int32_t bucketCount_ = 0;
};
