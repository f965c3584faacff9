#pragma once
// WorldPendingActions: the world's list of latent actions. Each waits for something (a delay, a
// number of frames, a condition), then resumes its waiting caller once and is dropped. An action
// whose target or whose resume target is gone is dropped without resuming. One action per
// (target, id): adding a second while the first waits is refused, so a caller that asks again
// keeps its first wait. The list is updated once per unpaused world frame with the scaled delta.
#include <cstdint>
#include <vector>

#include "core/StdFunction.h"
#include "core/StdUniquePtr.h"
#include "runtime/object/WeakObjectRef.h"

class ObjectBase;

// How an action resumes its caller.
struct PendingActionResume {
  std::function<void()> resume;  // called once when the action completes
  int32_t link = 0;              // the caller's resume point, for the caller
  WeakObjectRef target;          // the waiting object; gone -> dropped without resuming
};

class PendingAction {
 public:
  virtual ~PendingAction() = default;
  // Called once per world frame; true when done (then it resumes and is dropped).
  virtual bool Update(float deltaSeconds) = 0;

  PendingActionResume resume;
};

// An action that completes once a condition called each frame answers true.
class ConditionPendingAction : public PendingAction {
 public:
  explicit ConditionPendingAction(std::function<bool(float deltaSeconds)> condition) : condition_(std::move(condition)) {}
  bool Update(float deltaSeconds) override { return !condition_ || condition_(deltaSeconds); }

 private:
  std::function<bool(float)> condition_;
};

// An action that completes once the scaled time has run out.
class DelayPendingAction : public PendingAction {
 public:
  explicit DelayPendingAction(float seconds) : remaining_(seconds) {}
  bool Update(float deltaSeconds) override { return (remaining_ -= deltaSeconds) <= 0.0f; }
  float GetRemaining() const { return remaining_; }

 private:
  float remaining_;
};

class WorldPendingActions {
 public:
  // False (and the action is dropped) for a null target or action, or when (target, id) waits already.
  bool Add(ObjectBase* target, int32_t id, std::unique_ptr<PendingAction> action);
  PendingAction* Find(const ObjectBase* target, int32_t id) const;
  // Drops without resuming.
  bool Remove(const ObjectBase* target, int32_t id);
  void RemoveAllFor(const ObjectBase* target);
  void Clear();
  int32_t Num() const;

  // Actions added during an update first update on the next one.
  void Tick(float deltaSeconds);

 private:
  struct Entry {
    WeakObjectRef target;
    int32_t id = 0;
    std::unique_ptr<PendingAction> action;  // null: removed, compacted after the update
  };
  std::vector<Entry> entries_;
  bool ticking_ = false;
};
