#include "runtime/engine/EngineObject.h"

#include "runtime/engine/WorkerTickRule.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CommandLine.h"

#include <atomic>

EngineObject::EngineObject() {
  workerTickRule_ = CreateDefaultSubobject<WorkerTickRule>(NameValue("WorkerTickRule"));
}

void EngineObject::Init(FrameLoopTiming* loop) {
  if (loop) ApplyTimingLimitSwitches(*loop, GetRuntimeCommandLine());
  ResetDeltaClock();
  initialised_ = true;
}

void EngineObject::Start() { started_ = true; }

void EngineObject::PreExit() {
  if (preExited_) return;
  preExited_ = true;
}

void EngineObject::Exit() {
  if (exited_) return;
  exited_ = true;
  started_ = false;
}

void EngineObject::Tick(float, bool) { ++tickCount_; }

void EngineObject::UpdateTime() { UpdateDeltaSeconds(); }

namespace {
std::atomic<EngineObject*> gEngine{nullptr};
std::atomic<int> gIdleBlockers{0};
std::atomic<bool> gScreenMessagesEnabled{true};
}  // namespace

EngineObject* GetEngineObject() { return gEngine.load(std::memory_order_acquire); }
void SetEngineObject(EngineObject* engine) { gEngine.store(engine, std::memory_order_release); }

IdleBlocker::IdleBlocker() { gIdleBlockers.fetch_add(1, std::memory_order_relaxed); }
IdleBlocker::~IdleBlocker() { gIdleBlockers.fetch_sub(1, std::memory_order_relaxed); }
bool IsIdleBlocked() { return gIdleBlockers.load(std::memory_order_relaxed) > 0; }

bool AreScreenMessagesEnabled() { return gScreenMessagesEnabled.load(std::memory_order_relaxed); }
void SetScreenMessagesEnabled(bool enabled) { gScreenMessagesEnabled.store(enabled, std::memory_order_relaxed); }
