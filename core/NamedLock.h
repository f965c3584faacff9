#pragma once
// NamedLock: a lock of the process known by its name. While a NamedLock object lives, its name is
// held; IsNamedLockHeld answers whether any lock of the name is held now (a name may be held more
// than once). A name nobody made is absent. Thread-safe.
#include <string>
#include <string_view>

class NamedLock {
 public:
  explicit NamedLock(std::string name);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

bool IsNamedLockHeld(std::string_view name);
