/*
 * Claims a name by keeping a locked file open: Create stores the descriptor only once the lock is
 * taken, and Close gives it up.
 */
#include "runtime/platform/SingleInstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::filesystem::path SingleInstanceLock::LockFolder() {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir && *runtimeDir == '/') return runtimeDir;
  std::error_code error;
  auto temp = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : temp;
}

InstanceLockResult SingleInstanceLock::Create(std::string_view name) {
  // A lock already held is given up even when the new attempt then fails.
  Close();
  // The name must form a single path component, or the lock file could land outside the lock
  // folder.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
    return InstanceLockResult::Failed;
  const auto path = LockFolder() / (std::string(name) + ".lock");
  // O_CLOEXEC: a child process must not inherit (and so keep) the lock.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return InstanceLockResult::Failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may change errno.
    const int error = errno;
    ::close(fd);
    // EWOULDBLOCK means another open file holds the lock, which may also be a second
    // SingleInstanceLock in this process.
    return error == EWOULDBLOCK ? InstanceLockResult::AlreadyExists : InstanceLockResult::Failed;
  }
  fd_ = fd;
  return InstanceLockResult::Created;
}

void SingleInstanceLock::Close() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor releases the flock
  fd_ = -1;
}
