/*
 * Keeps one process-wide manager pointer; release and acquire make writes done before setting it
 * visible to its readers.
 */
#include "core/TaskManagerInterface.h"

#include <atomic>

namespace {
std::atomic<TaskManagerInterface*> gActive{nullptr};
}  // namespace

TaskManagerInterface* GetActiveTaskManager() { return gActive.load(std::memory_order_acquire); }
void SetActiveTaskManager(TaskManagerInterface* manager) { gActive.store(manager, std::memory_order_release); }
