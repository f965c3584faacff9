#pragma once
// NamedStateMachine: the state component of a helper host (the wandering actor). States are the
// shared StateMachineEntry records (name, three values, per-frame, enter and exit callables) that
// the NPC controllers' ControllerStateMachine also keeps.
//
// A change asked for while the machine is not running (before its start of play, or from inside
// another change's enter or exit, where Running is cleared) is queued in PendingStates and
// answers false; the queue is applied, in order, at the start of play and at the next per-frame
// step. Each callable runs from a copy of its record, so a callable may add states or change
// state. Callables whose object is gone are not run.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/state/StateMachineEntry.h"
#include "runtime/world/ActorComponent.h"

class NamedStateMachine : public ActorComponent {
  GW_CLASS(NamedStateMachine, ActorComponent)

 public:
  NamedStateMachine();

  uint8_t DebugMessages = 0;  // show a short text on every state change
  DynamicArray<StateMachineEntry> PendingStates;
  DynamicArray<StateMachineEntry> States;
  StateMachineEntry Current;
  uint8_t Running = 0;
  StateMachineEntry Previous;
  float StateTime = 0.0f;

  // Appends a state; a name already registered replaces that record.
  void AddState(const StateMachineEntry& entry);
  // See the header comment. A none name, or (running) a name not registered, answers false.
  bool GoToState(NameValue name);
  NameValue GetCurrentStateName() const { return Current.Name; }
  bool IsInState(NameValue name) const { return !name.IsNone() && Current.Name == name; }
  float GetStateTime() const { return StateTime; }

  // Applies the queued changes, then advances the time in state and runs its per-frame callable.
  void TickComponent(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  int32_t FindState(NameValue name) const;
  void RunPending();
  void RunCallableStopped(const StateNameCallable& callable, NameValue argument);
};
