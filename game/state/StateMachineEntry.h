#pragma once
// StateMachineEntry: one named state of a controller's state machine, with its three member
// callables (tick, enter, exit). The controllers register every state with the flags 1 and 0 and
// the value 0; the state machine does not read them.
#include <cstdint>

#include "core/DelegateBinding.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/NameValue.h"

using StateTickCallable = DelegateBinding<void(float)>;
// Enter receives the state being left; exit receives the state being entered.
using StateNameCallable = DelegateBinding<void(NameValue)>;
using StateActionCallable = DelegateBinding<void()>;

struct StateMachineEntry {
  NameValue Name;
  uint8_t FirstFlag = 1;
  int64_t Value = 0;
  uint8_t SecondFlag = 0;
  StateTickCallable Tick;
  StateNameCallable Enter;
  StateNameCallable Exit;
};

// Copies name, flags, value and the three callables; the destination's old callables are freed.
void CopyStateMachineEntry(StateMachineEntry& destination, const StateMachineEntry& source);
// Destroys exit, enter and tick, in this order, and frees their heap blocks.
void DestroyTripleCallableRecord(StateMachineEntry& entry);

// The empty function, bound where a state has no enter or exit action.
void EmptyNameAction(NameValue);

// Bind a controller's member function into destination as a weak member callable, replacing (and
// freeing) what it held. A null method or a controller that is not a live object leaves it empty.
template <class T, class MethodPointer>
void BindTickCallable(StateTickCallable& destination, T* controller, MethodPointer method) {
  BindWeakMember(destination, controller, method);
}
template <class T, class MethodPointer>
void BindNameCallable(StateNameCallable& destination, T* controller, MethodPointer method) {
  BindWeakMember(destination, controller, method);
}
template <class T, class MethodPointer>
void BindActionCallable(StateActionCallable& destination, T* controller, MethodPointer method) {
  BindWeakMember(destination, controller, method);
}

// A state entry for controller: enter and exit may be null (the empty function is bound then).
template <class T>
StateMachineEntry MakeStateEntry(NameValue name, T* controller, void (T::*tick)(float),
                                 void (T::*enter)(NameValue) = nullptr,
                                 void (T::*exit)(NameValue) = nullptr) {
  StateMachineEntry entry;
  entry.Name = name;
  BindTickCallable(entry.Tick, controller, tick);
  if (enter) {
    BindNameCallable(entry.Enter, controller, enter);
  } else {
    entry.Enter.BindFunction(&EmptyNameAction);
  }
  if (exit) {
    BindNameCallable(entry.Exit, controller, exit);
  } else {
    entry.Exit.BindFunction(&EmptyNameAction);
  }
  return entry;
}
