#include "runtime/engine/EngineObject.h"

#include "runtime/engine/WorkerTickRule.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

#include <atomic>

EngineObject::EngineObject() {
  workerTickRule_ = CreateDefaultSubobject<WorkerTickRule>(NameValue("WorkerTickRule"));
}

void EngineObject::Init(FrameLoopTiming* loop) {
  if (loop) ApplyTimingLimitSwitches(*loop, GetRuntimeCommandLine());
  ResetDeltaClock();
  initialised_ = true;
}

void EngineObject::Start() {
  started_ = true;
  if (worldContexts_.IsEmpty()) {
    if (World* world = CreateWorldInEngine(this, NameValue("GameWorld"))) world->BeginPlay();
  }
}

void EngineObject::PreExit() {
  if (preExited_) return;
  preExited_ = true;
  for (const WorldContext& context : worldContexts_)
    if (World* world = context.world.GetAs<World>()) world->EndPlay(EndPlayReason::Quit);
}

World* EngineObject::GetWorldFromContext(const ObjectBase* context, int32_t mode) const {
  (void)mode;
  return FindWorldOfContext(context);
}

World* EngineObject::GetGameWorld() const {
  return worldContexts_.IsEmpty() ? nullptr : worldContexts_[0].world.GetAs<World>();
}

void EngineObject::Exit() {
  if (exited_) return;
  exited_ = true;
  started_ = false;
}

void EngineObject::Tick(float deltaSeconds, bool idle) {
  (void)idle;  // idle frames tick the worlds as well; the frame loop already slept
  ++tickCount_;
  // By index: a world's tick may add or remove contexts.
  for (int32_t i = 0; i < worldContexts_.Num(); ++i)
    if (World* world = worldContexts_[i].world.GetAs<World>()) world->Tick(deltaSeconds);
}

void EngineObject::UpdateTime() { UpdateDeltaSeconds(); }

namespace {
std::atomic<EngineObject*> gEngine{nullptr};
std::atomic<int> gIdleBlockers{0};
}  // namespace

EngineObject* GetEngineObject() { return gEngine.load(std::memory_order_acquire); }
void SetEngineObject(EngineObject* engine) { gEngine.store(engine, std::memory_order_release); }

IdleBlocker::IdleBlocker() { gIdleBlockers.fetch_add(1, std::memory_order_relaxed); }
IdleBlocker::~IdleBlocker() { gIdleBlockers.fetch_sub(1, std::memory_order_relaxed); }
bool IsIdleBlocked() { return gIdleBlockers.load(std::memory_order_relaxed) > 0; }
