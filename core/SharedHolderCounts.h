#pragma once
// SharedHolderCounts: the counting controller behind SharedHolders. {operations, strong count,
// weak count}: the object lives while the strong count is above 0; the weak count counts all
// strong holders together as 1 plus one per weak observer, and the controller lives while it is
// above 0. A new controller starts at strong 1, weak 1: its first holder.
//
// Holders change the counts in one of two kinds, and a controller serves one kind only:
// - Fast: plain arithmetic, for holders that stay on one thread (the game thread);
// - ThreadSafe: atomic read-modify-write operations, for values that cross threads. The release
//   that brings the strong count to 0 destroys the object; the one that brings the weak count to
//   0 frees the controller.
#include <cstdint>

#include "core/AtomicInt32.h"

enum class SharedHolderKind : uint8_t { Fast, ThreadSafe };

class SharedHolderCounts {
 public:
  // Destroys the held object; runs once, when the strong count reaches 0.
  virtual void DestroyObject() = 0;
  // Frees the controller itself; runs once, when the weak count reaches 0.
  virtual void DeleteController() = 0;

  int32_t GetStrongCount() const { return strong_.Load(MemoryOrder::Relaxed); }
  int32_t GetWeakCount() const { return weak_.Load(MemoryOrder::Relaxed); }

  template <SharedHolderKind Kind>
  void AddStrong() {
    Add<Kind>(strong_);
  }
  // strong -= 1; at 0 the object is destroyed, then ReleaseWeak for the strong holders.
  template <SharedHolderKind Kind>
  void ReleaseStrong() {
    if (Subtract<Kind>(strong_) != 0) return;
    DestroyObject();
    ReleaseWeak<Kind>();
  }
  template <SharedHolderKind Kind>
  void AddWeak() {
    Add<Kind>(weak_);
  }
  // weak -= 1; at 0 the controller is freed.
  template <SharedHolderKind Kind>
  void ReleaseWeak() {
    if (Subtract<Kind>(weak_) == 0) DeleteController();
  }
  // strong += 1 unless the object is gone already (strong 0); true when it was raised.
  template <SharedHolderKind Kind>
  bool TryAddStrong() {
    int32_t strong = strong_.Load(MemoryOrder::Relaxed);
    if constexpr (Kind == SharedHolderKind::Fast) {
      if (strong == 0) return false;
      strong_.Store(strong + 1, MemoryOrder::Relaxed);
      return true;
    } else {
      while (strong != 0) {
        if (strong_.CompareExchangeWeak(strong, strong + 1, MemoryOrder::AcqRel, MemoryOrder::Relaxed)) {
          return true;
        }
      }
      return false;
    }
  }

 protected:
  SharedHolderCounts() = default;
  SharedHolderCounts(const SharedHolderCounts&) = delete;
  SharedHolderCounts& operator=(const SharedHolderCounts&) = delete;
  ~SharedHolderCounts() = default;

 private:
  // The fast kind loads and stores without a locked instruction; the atomic type only keeps a
  // wrongly shared controller from being undefined behaviour.
  template <SharedHolderKind Kind>
  static void Add(AtomicInt32& count) {
    if constexpr (Kind == SharedHolderKind::Fast) {
      count.Store(count.Load(MemoryOrder::Relaxed) + 1, MemoryOrder::Relaxed);
    } else {
      count.FetchAdd(1, MemoryOrder::Relaxed);
    }
  }
  // Answers the count after the decrement.
  template <SharedHolderKind Kind>
  static int32_t Subtract(AtomicInt32& count) {
    if constexpr (Kind == SharedHolderKind::Fast) {
      const int32_t after = count.Load(MemoryOrder::Relaxed) - 1;
      count.Store(after, MemoryOrder::Relaxed);
      return after;
    } else {
      return count.FetchSub(1, MemoryOrder::AcqRel) - 1;
    }
  }

  AtomicInt32 strong_{1};
  AtomicInt32 weak_{1};
};
