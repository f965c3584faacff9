#pragma once
// AtomicInt32: a 32-bit integer read and changed with atomic operations, 4 bytes like
// std::atomic<int32_t>. Under GCC and Clang it uses the compiler's atomic builtins, which are
// what std::atomic itself calls there: in C++20 <atomic> also brings its waiting support, and
// with it clocks and mutexes (about 8k preprocessed lines), and the shared holders' counts sit
// in every unit that sees a widget or a viewport. Other compilers wrap std::atomic.
#include <cstdint>

#if defined(__GNUC__)

enum class MemoryOrder : int {
  Relaxed = __ATOMIC_RELAXED,
  Acquire = __ATOMIC_ACQUIRE,
  Release = __ATOMIC_RELEASE,
  AcqRel = __ATOMIC_ACQ_REL,
  SeqCst = __ATOMIC_SEQ_CST,
};

class AtomicInt32 {
 public:
  constexpr explicit AtomicInt32(int32_t value) : value_(value) {}
  AtomicInt32(const AtomicInt32&) = delete;
  AtomicInt32& operator=(const AtomicInt32&) = delete;

  int32_t Load(MemoryOrder order) const { return __atomic_load_n(&value_, static_cast<int>(order)); }
  void Store(int32_t value, MemoryOrder order) { __atomic_store_n(&value_, value, static_cast<int>(order)); }
  // These three answer the value before the change.
  int32_t FetchAdd(int32_t value, MemoryOrder order) { return __atomic_fetch_add(&value_, value, static_cast<int>(order)); }
  int32_t FetchSub(int32_t value, MemoryOrder order) { return __atomic_fetch_sub(&value_, value, static_cast<int>(order)); }
  int32_t Exchange(int32_t value, MemoryOrder order) { return __atomic_exchange_n(&value_, value, static_cast<int>(order)); }
  // May fail spuriously; on failure expected receives the current value.
  bool CompareExchangeWeak(int32_t& expected, int32_t desired, MemoryOrder success, MemoryOrder failure) {
    return __atomic_compare_exchange_n(&value_, &expected, desired, true, static_cast<int>(success),
                                       static_cast<int>(failure));
  }

 private:
  alignas(4) int32_t value_;
};

#else

#include <atomic>

enum class MemoryOrder : int {
  Relaxed = static_cast<int>(std::memory_order_relaxed),
  Acquire = static_cast<int>(std::memory_order_acquire),
  Release = static_cast<int>(std::memory_order_release),
  AcqRel = static_cast<int>(std::memory_order_acq_rel),
  SeqCst = static_cast<int>(std::memory_order_seq_cst),
};

class AtomicInt32 {
 public:
  constexpr explicit AtomicInt32(int32_t value) : value_(value) {}
  AtomicInt32(const AtomicInt32&) = delete;
  AtomicInt32& operator=(const AtomicInt32&) = delete;

  int32_t Load(MemoryOrder order) const { return value_.load(Std(order)); }
  void Store(int32_t value, MemoryOrder order) { value_.store(value, Std(order)); }
  int32_t FetchAdd(int32_t value, MemoryOrder order) { return value_.fetch_add(value, Std(order)); }
  int32_t FetchSub(int32_t value, MemoryOrder order) { return value_.fetch_sub(value, Std(order)); }
  int32_t Exchange(int32_t value, MemoryOrder order) { return value_.exchange(value, Std(order)); }
  bool CompareExchangeWeak(int32_t& expected, int32_t desired, MemoryOrder success, MemoryOrder failure) {
    return value_.compare_exchange_weak(expected, desired, Std(success), Std(failure));
  }

 private:
  static std::memory_order Std(MemoryOrder order) { return static_cast<std::memory_order>(order); }
  std::atomic<int32_t> value_;
};

#endif

static_assert(sizeof(AtomicInt32) == 4);
