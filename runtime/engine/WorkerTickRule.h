#pragma once
// The rule behind the frame's worker task: the engine's WorkerTickRule sub-object names a target;
// when the target wants it, the frame loop ticks it on a worker thread beside the engine tick and
// waits for it before the frame ends. The target's WorkerTick must touch nothing the game thread
// uses during the engine tick.
#include "runtime/object/ObjectBase.h"

class WorkerTickTarget {
 public:
  virtual ~WorkerTickTarget() = default;
  // Asked on the game thread each frame.
  virtual bool WantsWorkerTick() const = 0;
  // Runs on a worker thread.
  virtual void WorkerTick(float deltaSeconds) = 0;
};

class WorkerTickRule : public ObjectBase {
  GW_CLASS(WorkerTickRule, ObjectBase)

 public:
  // Not owned; the target's owner clears it before the target goes away.
  void SetTarget(WorkerTickTarget* target) { target_ = target; }
  WorkerTickTarget* GetTarget() const { return target_; }

 private:
  WorkerTickTarget* target_ = nullptr;
};
