/*
 * Calls a driver on each tick while running_ is set. RunLogicAsset stores the asset and restarts;
 * Stop, also reached through deactivation, clears the flag that the tick checks.
 */
#include "runtime/ai/LogicComponent.h"

#include "runtime/ai/AiMemory.h"
#include "runtime/world/Actor.h"

LogicComponent::LogicComponent() { componentTick.canEverTick = true; }

bool LogicComponent::RunLogicAsset(ObjectBase* asset) {
  if (IsBeingDestroyed()) return false;
  asset_.Set(asset);
  RestartLogic();
  return true;
}

// Only lets the driver calls go on; unlike RestartLogic it does not call the restart hook.
void LogicComponent::Resume() { running_ = true; }

void LogicComponent::Stop(int32_t mode) {
  running_ = false;
  stopMode_ = mode;
}

void LogicComponent::RestartLogic() {
  // Stopping first means the hook starts with running_ false; the flag is set after it returns.
  Stop(0);
  if (restartHook_) restartHook_(*this);
  running_ = true;
}

AiMemory* LogicComponent::GetAiMemory() const {
  Actor* owner = GetOwnerActor();
  return owner ? owner->FirstComponentOfClass<AiMemory>() : nullptr;
}

int32_t LogicComponent::ExecuteTask(LogicTask* task, uint8_t* nodeMemory) {
  // A null task counts as failed.
  return task ? task->Execute(*this, nodeMemory) : LogicTask::kFailed;
}

void LogicComponent::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  // A driver may stop the logic or destroy its controller; the flag is read again each frame.
  if (running_ && driver_) driver_(*this, deltaSeconds);
}

void LogicComponent::OnDeactivated() {
  Super::OnDeactivated();
  Stop(0);
}
