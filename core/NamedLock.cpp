/*
 * Counts the live locks of each name in one mutex-guarded map shared by the process.
 */
#include "core/NamedLock.h"

#include <map>
#include <mutex>

namespace {
struct HeldNames {
  std::mutex mutex;
  std::map<std::string, int, std::less<>> counts;
};
HeldNames& Held() {
  static HeldNames held;
  return held;
}
}  // namespace

NamedLock::NamedLock(std::string name) : name_(std::move(name)) {
  HeldNames& held = Held();
  std::lock_guard lock(held.mutex);
  ++held.counts[name_];
}

NamedLock::~NamedLock() {
  HeldNames& held = Held();
  std::lock_guard lock(held.mutex);
  auto it = held.counts.find(name_);
  // Erasing at zero lets presence alone mean held: with two locks of one name, the count goes 2,
  // 1, then the entry goes.
  if (it != held.counts.end() && --it->second <= 0) held.counts.erase(it);
}

bool IsNamedLockHeld(std::string_view name) {
  HeldNames& held = Held();
  std::lock_guard lock(held.mutex);
  return held.counts.find(name) != held.counts.end();
}
