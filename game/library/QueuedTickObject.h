#pragma once
// QueuedTickObject: a plain object that runs queued calls one per frame, in order, each once its
// ready byte is set (a first entry not yet ready holds the queue); with nothing queued it runs its
// float callable with the frame time while it is in its own world. The world ticks only actors
// and components, so a placed QueuedTickOwner holds one and steps it from its own tick.
#include <cstdint>
#include <functional>

#include "core/DelegateBinding.h"
#include "core/DynamicArray.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class World;

struct QueuedCallEntry {
  int64_t Value = 0;
  uint8_t Ready = 0;
  // Held with the entry and released when it leaves the queue.
  std::function<void()> First;
  std::function<void()> Second;
  std::function<void()> Third;
};

class QueuedTickObject : public ObjectBase {
  GW_CLASS(QueuedTickObject, ObjectBase)

 public:
  uint8_t DebugLog = 0;
  uint8_t Paused = 0;
  DynamicArray<QueuedCallEntry> PendingCalls;
  WeakObjectPtr<World> OwnWorld;
  uint8_t RunTickDelegate = 0;
  DelegateBinding<void(float)> TickDelegate;
  float ElapsedTime = 0.0f;
  // The call operation a taken entry runs: our reading is a callable handed the entry's value.
  DelegateBinding<void(int64_t)> CallDelegate;

  // Its owner's world (null without an owner).
  World* GetWorld() const override;
  void Tick(float deltaSeconds);
  void RunQueuedCall(int64_t value);
};

class QueuedTickOwner : public Actor {
  GW_CLASS(QueuedTickOwner, Actor)

 public:
  QueuedTickOwner();

  // Made at the start of play, its own world set so the tick callable runs.
  WeakObjectPtr<QueuedTickObject> Queue;

  void OnStartPlay() override;
  void Tick(float deltaSeconds) override;
};
