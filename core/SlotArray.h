#pragma once
// SlotArray: elements in slots that keep their index for life, owned by value. Layout
// {DynamicArray of slots, allocation BitArray (set = the slot holds an element), free-list head
// (-1 = none), free count}. A free slot holds the links of a doubly linked free list in place of
// an element. Adding reuses the most recently freed slot first, so indexes stay dense; slots are
// appended by the array growth rule. Elements live = slot count - free count.
#include <cassert>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "core/BitArray.h"
#include "core/DynamicArray.h"
#include "core/SlotArrayIterator.h"

template <typename T>
class SlotArray {
  struct FreeLink {
    int32_t previous;
    int32_t next;
  };
  struct Slot {
    alignas(alignof(T) > alignof(FreeLink) ? alignof(T) : alignof(FreeLink)) unsigned char
        bytes[sizeof(T) > sizeof(FreeLink) ? sizeof(T) : sizeof(FreeLink)];
  };

 public:
  struct Allocation {
    int32_t index;
    void* address;
  };

  SlotArray() = default;
  // Copies keep every element at its index and the same free list.
  SlotArray(const SlotArray& other)
      : allocated_(other.allocated_), firstFree_(other.firstFree_), freeCount_(other.freeCount_) {
    slots_.Reserve(other.slots_.Num());
    slots_.AddDefaulted(other.slots_.Num());
    for (int32_t i = 0; i < other.slots_.Num(); ++i) {
      if (other.IsAllocated(i)) {
        new (slots_[i].bytes) T(other[i]);
      } else {
        *LinkAt(i) = *other.LinkAt(i);
      }
    }
  }
  SlotArray(SlotArray&& other) noexcept
      : slots_(std::move(other.slots_)),
        allocated_(std::move(other.allocated_)),
        firstFree_(std::exchange(other.firstFree_, -1)),
        freeCount_(std::exchange(other.freeCount_, 0)) {}
  SlotArray& operator=(const SlotArray& other) {
    if (this != &other) {
      SlotArray copy(other);
      Swap(copy);
    }
    return *this;
  }
  SlotArray& operator=(SlotArray&& other) noexcept {
    if (this != &other) {
      SlotArray taken(std::move(other));
      Swap(taken);
    }
    return *this;
  }
  ~SlotArray() { DestroyElements(); }

  int32_t Num() const { return slots_.Num() - freeCount_; }
  int32_t GetSlotCount() const { return slots_.Num(); }
  int32_t GetSlotCapacity() const { return slots_.Capacity(); }
  int32_t GetFirstFree() const { return firstFree_; }
  int32_t GetFreeCount() const { return freeCount_; }
  const BitArray& GetAllocationBits() const { return allocated_; }
  // Any index may be asked about (weak references and handles hold stale ones). This sits on the
  // object table's resolve path: one unsigned compare covers both ends, and the bit is read with
  // unsigned arithmetic, which the signed index of BitArray::Get would cost extra steps.
  bool IsAllocated(int32_t index) const {
    const uint32_t bit = static_cast<uint32_t>(index);
    return bit < static_cast<uint32_t>(slots_.Num()) && (allocated_.Words()[bit / 32] >> (bit % 32) & 1u) != 0;
  }

  T& operator[](int32_t index) {
    assert(IsAllocated(index));
    return *std::launder(reinterpret_cast<T*>(slots_[index].bytes));
  }
  const T& operator[](int32_t index) const {
    assert(IsAllocated(index));
    return *std::launder(reinterpret_cast<const T*>(slots_[index].bytes));
  }

  // A slot marked allocated, its element not yet constructed: the first free slot, else a new
  // one at the end.
  Allocation AllocateSlot() {
    int32_t index;
    if (freeCount_ > 0) {
      index = firstFree_;
      firstFree_ = LinkAt(index)->next;
      --freeCount_;
      if (freeCount_ > 0) LinkAt(firstFree_)->previous = -1;
    } else {
      index = slots_.Num();
      if (index == slots_.Capacity()) Grow(index + 1);
      slots_.AddDefaulted(1);
      allocated_.Add(false);
    }
    allocated_.Set(index, true);
    return {index, slots_[index].bytes};
  }

  template <typename... Args>
  int32_t Emplace(Args&&... args) {
    const Allocation slot = AllocateSlot();
    new (slot.address) T(std::forward<Args>(args)...);
    return slot.index;
  }

  // Destroys the element and puts its slot at the head of the free list.
  void RemoveAt(int32_t index) {
    (*this)[index].~T();
    allocated_.Set(index, false);
    *LinkAt(index) = {-1, firstFree_};
    if (firstFree_ != -1) LinkAt(firstFree_)->previous = index;
    firstFree_ = index;
    ++freeCount_;
  }

  // Destroys every element and leaves room for exactly n slots; the free list is cleared.
  void ResetTo(int32_t n) {
    DestroyElements();
    slots_.Empty(n);
    firstFree_ = -1;
    freeCount_ = 0;
    allocated_.Empty(n);
  }

  void Swap(SlotArray& other) noexcept {
    slots_.Swap(other.slots_);
    std::swap(allocated_, other.allocated_);
    std::swap(firstFree_, other.firstFree_);
    std::swap(freeCount_, other.freeCount_);
  }

  SlotArrayIterator<T> begin() { return SlotArrayIterator<T>::Begin(*this); }
  typename SlotArrayIterator<T>::End end() { return {}; }

 private:
  FreeLink* LinkAt(int32_t index) { return reinterpret_cast<FreeLink*>(slots_[index].bytes); }
  const FreeLink* LinkAt(int32_t index) const {
    return reinterpret_cast<const FreeLink*>(slots_[index].bytes);
  }

  void DestroyElements() {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (BitArrayIterator it(allocated_); it; it.Next()) (*this)[it.GetIndex()].~T();
    }
  }

  // Room for needed slots by the growth rule. Elements that are not plain bytes are moved one
  // by one into the new storage rather than copied as bytes.
  void Grow(int32_t needed) {
    const int32_t capacity = CalculateArrayGrowth(needed, slots_.Capacity(), sizeof(Slot));
    if constexpr (std::is_trivially_copyable_v<T>) {
      slots_.Reserve(capacity);
    } else {
      DynamicArray<Slot> fresh;
      fresh.Reserve(capacity);
      fresh.AddDefaulted(slots_.Num());
      for (int32_t i = 0; i < slots_.Num(); ++i) {
        if (allocated_[i]) {
          T& element = (*this)[i];
          new (fresh[i].bytes) T(std::move(element));
          element.~T();
        } else {
          fresh[i] = slots_[i];
        }
      }
      slots_.Swap(fresh);
    }
  }

  DynamicArray<Slot> slots_;
  BitArray allocated_;
  int32_t firstFree_ = -1;
  int32_t freeCount_ = 0;
};
