#include "core/TaskFatalError.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<TaskFatalHandler> gHandler{nullptr};
}  // namespace

void SetTaskFatalHandler(TaskFatalHandler handler) { gHandler.store(handler, std::memory_order_release); }

void TaskFatalError(const char* message) {
  if (TaskFatalHandler handler = gHandler.load(std::memory_order_acquire)) handler(message);
  std::fprintf(stderr, "Fatal task-system error: %s\n", message);
  std::fflush(stderr);
  // _Exit: other threads may still run; no static destructors, no core dump.
  std::_Exit(1);
}
