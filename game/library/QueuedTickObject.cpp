#include "game/library/QueuedTickObject.h"

#include <utility>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

World* QueuedTickObject::GetWorld() const { return GetOwner() ? GetOwner()->GetWorld() : nullptr; }

void QueuedTickObject::Tick(float deltaSeconds) {
  if (Paused) return;
  if (PendingCalls.Num() > 0) {
    // One call a frame, in order: a first entry that is not ready holds the rest back.
    if (!PendingCalls[0].Ready) return;
    const int64_t value = PendingCalls[0].Value;
    PendingCalls.RemoveAt(0);  // releases the entry's callables
    RunQueuedCall(value);
    return;
  }
  World* world = GetWorld();
  if (!OwnWorld || OwnWorld.Get() != world) return;
  // DebugLog's two lines go to a log call that has no effect in this program, so it changes nothing.
  if (RunTickDelegate) {
    TickDelegate.ExecuteIfBound(deltaSeconds);
    ElapsedTime += deltaSeconds;
  }
}

void QueuedTickObject::RunQueuedCall(int64_t value) { CallDelegate.ExecuteIfBound(value); }

QueuedTickOwner::QueuedTickOwner() { primaryTick.canEverTick = true; }

void QueuedTickOwner::OnStartPlay() {
  Actor::OnStartPlay();
  if (!Queue) {
    auto* queue = CreateObject<QueuedTickObject>(this);
    queue->OwnWorld = GetWorld();
    queue->RunTickDelegate = 1;
    Queue = queue;
  }
}

void QueuedTickOwner::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  if (QueuedTickObject* queue = Queue.Get()) queue->Tick(deltaSeconds);
}

GW_DESCRIBE_CLASS(QueuedTickObject, d) {
  d.Member("DebugLog", &QueuedTickObject::DebugLog)
      .Member("Paused", &QueuedTickObject::Paused)
      .Member("RunTickDelegate", &QueuedTickObject::RunTickDelegate)
      .Member("ElapsedTime", &QueuedTickObject::ElapsedTime);
}

GW_DESCRIBE_CLASS(QueuedTickOwner, d) { (void)d; }
