#pragma once
// ControllerStateMachine: the named-state machine an NPC controller hosts. The controller fills
// the state list at start of play and changes state with ClearTransitionFlag + GoToState.
//
// A state change runs the old state's exit (with the new name), then makes the new state current
// with its time reset to 0, then runs its enter (with the old name). Going to the current state's
// own name leaves it and enters it again. Callables whose object is gone are not run. Callables
// may change state or add states while they run: each one runs from a copy of its binding.
//
// A state change made from inside another change's enter or exit nests; nesting is bounded
// (kMaxNestedChanges): a change asked for deeper than that is refused, so a machine whose states
// keep sending it on settles in the state it reached.
#include "core/DynamicArray.h"
#include "game/state/StateMachineEntry.h"

class ControllerStateMachine {
 public:
  DynamicArray<StateMachineEntry>& GetStates() { return states_; }
  const DynamicArray<StateMachineEntry>& GetStates() const { return states_; }
  // Appends a state; a name already listed replaces that entry (its old callables are freed).
  void AddState(const StateMachineEntry& entry);

  // Ours: how many state changes may run inside one another.
  static constexpr int32_t kMaxNestedChanges = 4;

  // False, and nothing changes, when no state of that name is listed, or when the change is asked
  // for deeper than kMaxNestedChanges inside other changes.
  bool GoToState(NameValue name);
  // Goes back to the state the current one was entered from; false when there is none.
  bool ReturnToPreviousState();
  // Advances the time in state by deltaSeconds, then runs the current state's tick.
  void Tick(float deltaSeconds);

  bool IsInState(NameValue name) const { return hasCurrent_ && current_ == name; }
  // The none name before the first state change.
  NameValue GetCurrentStateName() const { return current_; }
  NameValue GetPreviousStateName() const { return previous_; }
  float GetTimeInState() const { return timeInState_; }

  bool Started = false;
  bool TransitionFlag = false;
  void ClearTransitionFlag() { TransitionFlag = false; }

 private:
  int32_t FindState(NameValue name) const;

  DynamicArray<StateMachineEntry> states_;
  NameValue current_;
  NameValue previous_;
  bool hasCurrent_ = false;
  bool hasPrevious_ = false;
  float timeInState_ = 0.0f;
  int32_t changeDepth_ = 0;
};
