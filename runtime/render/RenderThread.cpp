/*
 * Starts, queries and stops the render thread purely through the task manager, keeping no state of
 * its own.
 */
#include "runtime/render/RenderThread.h"

#include "core/TaskThreadWord.h"
#include "runtime/log/Log.h"
#include "runtime/tasks/TaskManager.h"

bool StartRenderThread() {
  TaskManager& manager = GetTaskManager();
  // Without a started task system nothing is launched, and the caller gets false after the logged
  // error.
  if (!manager.IsStarted()) {
    GW_LOG(LogRender, Error, "the render thread needs the task system; render work stays on the game thread");
    return false;
  }
  return manager.StartNamedThread(kRenderThreadIndex);
}

bool IsRenderThreadRunning() {
  TaskManager& manager = GetTaskManager();
  return manager.IsStarted() && manager.IsNamedThreadRunning(kRenderThreadIndex);
}

void StopRenderThread() { GetTaskManager().StopNamedThread(kRenderThreadIndex); }
