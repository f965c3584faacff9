#pragma once
// The named single-instance mutex: an exclusive flock on <folder>/<name>.lock, where folder is
// $XDG_RUNTIME_DIR (when absolute), else the temp folder. The lock belongs to the open file, so
// a crashed holder leaves no stale lock; the file itself is left in place.
#include <filesystem>
#include <string_view>

enum class InstanceLockResult {
  Failed,         // the lock file could not be opened or locked
  AlreadyExists,  // another process holds the lock
  Created,        // this process holds it now
};

class SingleInstanceLock {
 public:
  SingleInstanceLock() = default;
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
  ~SingleInstanceLock() { Close(); }

  // Opens and locks without waiting. An open lock is closed first. name must be a plain file name.
  InstanceLockResult Create(std::string_view name);
  // Releases the lock; safe to call twice.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  static std::filesystem::path LockFolder();

 private:
  int fd_ = -1;
};
