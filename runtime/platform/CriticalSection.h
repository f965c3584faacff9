#pragma once
// A non-recursive lock within the process. TryEnter never blocks; Enter waits.
#include <mutex>

class CriticalSection {
 public:
  bool TryEnter() { return mutex_.try_lock(); }
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }

  // std::lock_guard / std::unique_lock support.
  void lock() { Enter(); }
  void unlock() { Leave(); }
  bool try_lock() { return TryEnter(); }

 private:
  std::mutex mutex_;
};
