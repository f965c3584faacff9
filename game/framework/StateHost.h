#pragma once
// StateHost: a companion object with named states. Each state has enter, update and leave
// callbacks on a member of its owner, held weakly: once the owner is gone nothing runs. Switching
// leaves the current state and enters the new one; Update runs the current state's update.
// Game thread only.
#include <functional>
#include <type_traits>
#include <vector>

#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"

class StateHost : public ObjectBase {
  GW_CLASS(StateHost, ObjectBase)

 public:
  // Registers (or replaces) a state; a null member pointer is a step that does nothing.
  template <class T>
  void AddState(NameValue name, T* owner, std::type_identity_t<void (T::*)()> enter,
                std::type_identity_t<void (T::*)(float)> update, std::type_identity_t<void (T::*)()> leave) {
    WeakObjectPtr<T> weak(owner);
    State state{name, {}, {}, {}};
    if (enter) state.Enter = [weak, enter] { if (T* o = weak.Get()) (o->*enter)(); };
    if (update) state.Update = [weak, update](float dt) { if (T* o = weak.Get()) (o->*update)(dt); };
    if (leave) state.Leave = [weak, leave] { if (T* o = weak.Get()) (o->*leave)(); };
    for (State& existing : states_)
      if (existing.Name == name) {
        existing = std::move(state);
        return;
      }
    states_.push_back(std::move(state));
  }
  // Leaves the current state (when there is one) and enters the named one; false, and nothing
  // changed, for a name without a state.
  bool SwitchTo(NameValue name);
  void Update(float deltaSeconds);
  NameValue GetCurrentState() const { return current_; }
  bool HasState(NameValue name) const { return Find(name) != nullptr; }

 private:
  struct State {
    NameValue Name;
    std::function<void()> Enter;
    std::function<void(float)> Update;
    std::function<void()> Leave;
  };
  const State* Find(NameValue name) const;
  std::vector<State> states_;
  NameValue current_;
};
