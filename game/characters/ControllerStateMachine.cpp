/*
 * Keeps the current state as a name and looks it up in the list again for each exit, enter or
 * tick, since a callable may add states and so move the entries.
 */
#include "game/characters/ControllerStateMachine.h"

int32_t ControllerStateMachine::FindState(NameValue name) const {
  for (int32_t i = 0; i < states_.Num(); ++i) {
    if (states_[i].Name == name) return i;
  }
  return -1;
}

void ControllerStateMachine::AddState(const StateMachineEntry& entry) {
  const int32_t at = FindState(entry.Name);
  if (at >= 0) {
    CopyStateMachineEntry(states_[at], entry);
    return;
  }
  states_.AddDefaulted();
  CopyStateMachineEntry(states_.Last(), entry);
}

bool ControllerStateMachine::GoToState(NameValue name) {
  const int32_t target = FindState(name);
  // The outermost change sees depth 0 and the fourth nested level sees 3; a fifth sees 4 and is
  // refused.
  if (target < 0 || changeDepth_ >= kMaxNestedChanges) return false;
  struct DepthGuard {
    int32_t& depth;
    explicit DepthGuard(int32_t& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  } guard(changeDepth_);
  const NameValue old = current_;
  if (hasCurrent_) {
    const int32_t from = FindState(old);
    if (from >= 0) {
      const StateNameCallable exit = states_[from].Exit;
      exit.ExecuteIfBound(name);
    }
  }
  previous_ = old;
  // The first change has no state to leave, so ReturnToPreviousState still fails after it.
  hasPrevious_ = hasCurrent_;
  current_ = name;
  hasCurrent_ = true;
  timeInState_ = 0.0f;
  const int32_t to = FindState(name);
  if (to >= 0) {
    const StateNameCallable enter = states_[to].Enter;
    enter.ExecuteIfBound(old);
  }
  return true;
}

bool ControllerStateMachine::ReturnToPreviousState() {
  if (!hasPrevious_) return false;
  // This change swaps the two names: after A to B, one call gives A and the next gives B.
  return GoToState(previous_);
}

void ControllerStateMachine::Tick(float deltaSeconds) {
  if (!hasCurrent_) return;
  timeInState_ += deltaSeconds;
  const int32_t at = FindState(current_);
  if (at < 0) return;
  const StateTickCallable tick = states_[at].Tick;
  tick.ExecuteIfBound(deltaSeconds);
}
