#pragma once
// DynamicArray: a growable array owned by value. Layout {data, count, capacity}. Allocates
// nothing until the first element; grows by CalculateArrayGrowth (4 for a first allocation of up
// to 4, else n + 3n/8 + 16) and never shrinks on its own. Copies get exactly the source's count.
// Elements are destroyed in index order, then the storage is freed.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "core/ArrayGrowth.h"
#include "core/Memory.h"

template <typename T>
class DynamicArray {
  static_assert(alignof(T) <= alignof(std::max_align_t), "the heap gives no stronger alignment");

 public:
  DynamicArray() = default;
  DynamicArray(std::initializer_list<T> items) {
    SetCapacity(static_cast<int32_t>(items.size()));
    for (const T& item : items) new (data_ + count_++) T(item);
  }
  DynamicArray(const DynamicArray& other) {
    SetCapacity(other.count_);
    for (int32_t i = 0; i < other.count_; ++i) new (data_ + i) T(other.data_[i]);
    count_ = other.count_;
  }
  DynamicArray(DynamicArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        count_(std::exchange(other.count_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  DynamicArray& operator=(const DynamicArray& other) {
    if (this != &other) {
      DynamicArray copy(other);
      Swap(copy);
    }
    return *this;
  }
  DynamicArray& operator=(DynamicArray&& other) noexcept {
    if (this != &other) {
      DynamicArray taken(std::move(other));
      Swap(taken);
    }
    return *this;
  }
  ~DynamicArray() { Empty(); }

  int32_t Num() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  bool IsEmpty() const { return count_ == 0; }
  bool IsValidIndex(int32_t index) const { return index >= 0 && index < count_; }
  T* GetData() { return data_; }
  const T* GetData() const { return data_; }

  T& operator[](int32_t index) {
    assert(IsValidIndex(index));
    return data_[index];
  }
  const T& operator[](int32_t index) const {
    assert(IsValidIndex(index));
    return data_[index];
  }
  T& Last() { return (*this)[count_ - 1]; }
  const T& Last() const { return (*this)[count_ - 1]; }

  T* begin() { return data_; }
  T* end() { return data_ + count_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }

  // Appends and answers the new element's index. The arguments may refer to an element of this
  // array: the new element is built before the old storage goes.
  template <typename... Args>
  int32_t Emplace(Args&&... args) {
    const int32_t index = count_;
    if (count_ < capacity_) {
      new (data_ + index) T(std::forward<Args>(args)...);
    } else {
      const int32_t needed = count_ + 1;
      Relocate(CalculateArrayGrowth(needed, capacity_, sizeof(T)), index,
               [&](T* slot) { new (slot) T(std::forward<Args>(args)...); });
    }
    ++count_;
    return index;
  }
  int32_t Add(const T& item) { return Emplace(item); }
  int32_t Add(T&& item) { return Emplace(std::move(item)); }

  // Appends n value-initialised elements; answers the index of the first.
  int32_t AddDefaulted(int32_t n = 1) {
    assert(n >= 0);
    const int32_t first = count_;
    Reserve(count_ + n, true);
    for (int32_t i = 0; i < n; ++i) new (data_ + count_++) T();
    return first;
  }

  // Inserts at index (0..Num), moving the later elements up by one.
  void Insert(int32_t index, T item) {
    assert(index >= 0 && index <= count_);
    Emplace(std::move(item));
    for (int32_t i = count_ - 1; i > index; --i) std::swap(data_[i], data_[i - 1]);
  }

  // Removes count elements from index, keeping the order of the rest.
  void RemoveAt(int32_t index, int32_t count = 1) {
    assert(index >= 0 && count >= 0 && index + count <= count_);
    for (int32_t i = index; i + count < count_; ++i) data_[i] = std::move(data_[i + count]);
    for (int32_t i = count_ - count; i < count_; ++i) data_[i].~T();
    count_ -= count;
  }
  // Removes the element at index; the last element takes its place.
  void RemoveAtSwap(int32_t index) {
    assert(IsValidIndex(index));
    if (index != count_ - 1) data_[index] = std::move(data_[count_ - 1]);
    data_[--count_].~T();
  }

  // The index of the first element equal to item, or -1.
  int32_t Find(const T& item) const {
    for (int32_t i = 0; i < count_; ++i) {
      if (data_[i] == item) return i;
    }
    return -1;
  }
  bool Contains(const T& item) const { return Find(item) >= 0; }

  // Destroys the elements and sets the storage to exactly slack elements (0 frees it).
  void Empty(int32_t slack = 0) {
    DestroyRange(0, count_);
    count_ = 0;
    SetCapacity(slack);
  }
  // Destroys the elements and keeps the storage.
  void Reset() {
    DestroyRange(0, count_);
    count_ = 0;
  }
  // Makes room for n elements: exactly n, or by the growth rule when grow is set.
  void Reserve(int32_t n, bool grow = false) {
    if (n > capacity_) SetCapacity(grow ? CalculateArrayGrowth(n, capacity_, sizeof(T)) : n);
  }
  // Sets the count, value-initialising new elements or destroying the surplus.
  void SetNum(int32_t n) {
    assert(n >= 0);
    if (n > count_) {
      AddDefaulted(n - count_);
    } else {
      DestroyRange(n, count_);
      count_ = n;
    }
  }

  void Swap(DynamicArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
  }

  friend bool operator==(const DynamicArray& a, const DynamicArray& b) {
    if (a.count_ != b.count_) return false;
    for (int32_t i = 0; i < a.count_; ++i) {
      if (!(a.data_[i] == b.data_[i])) return false;
    }
    return true;
  }

 private:
  void DestroyRange(int32_t from, int32_t to) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (int32_t i = from; i < to; ++i) data_[i].~T();
    }
  }

  // Sets the storage to exactly capacity elements (capacity >= count).
  void SetCapacity(int32_t capacity) {
    assert(capacity >= count_);
    if (capacity == capacity_) return;
    Relocate(capacity, -1, [](T*) {});
  }

  // Moves the elements into storage of capacity elements; when newIndex >= 0 the element there
  // is built by make before the old storage is released.
  template <typename Make>
  void Relocate(int32_t capacity, int32_t newIndex, Make&& make) {
    const std::size_t bytes = CheckedArrayBytes(static_cast<std::size_t>(capacity), sizeof(T));
    if constexpr (std::is_trivially_copyable_v<T>) {
      if (newIndex >= 0) {
        // Built aside first: the arguments may live in the storage being reallocated.
        alignas(T) unsigned char made[sizeof(T)] = {};  // zeroed: keeps GCC from seeing a read of unset bytes
        make(reinterpret_cast<T*>(made));
        data_ = static_cast<T*>(ReallocateMemory(data_, bytes));
        std::memcpy(static_cast<void*>(data_ + newIndex), made, sizeof(T));
      } else {
        data_ = static_cast<T*>(ReallocateMemory(data_, bytes));
      }
    } else {
      T* fresh = capacity != 0 ? static_cast<T*>(AllocateMemory(bytes)) : nullptr;
      if (newIndex >= 0) make(fresh + newIndex);
      for (int32_t i = 0; i < count_; ++i) {
        new (fresh + i) T(std::move(data_[i]));
        data_[i].~T();
      }
      FreeMemory(data_);
      data_ = fresh;
    }
    capacity_ = capacity;
  }

  T* data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
