/*
 * Asks the kernel once per thread and keeps the answer in thread-local storage.
 */
#include "runtime/platform/ThreadId.h"

#include <sys/syscall.h>
#include <unistd.h>

uint32_t GetCurrentThreadId() {
  thread_local const uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
  return id;
}
