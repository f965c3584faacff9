#pragma once
// InputComponent: a holder of action and axis bindings. A player control keeps a stack of them
// (PlayerControl::PushInputComponent); each frame the player's key events go down the stack from
// the highest priority, and a binding that consumes (InputBindingFlags.h) stops the components
// below from seeing that event; a component with blockInput stops everything below it.
//
// A binding names an action or axis of the mappings (InputMappingStore.h) or a key directly. A
// name that is neither, or a function the object does not have, is reported once with the
// component as its source and the binding is not made. A binding bound to an object (by function name, or a callable with a weak object) is
// skipped and dropped once that object is gone; it is never called after.
#include <string>
#include <vector>

#include "core/StdFunction.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/ActorComponent.h"

struct InputActionBinding {
  NameValue action;
  InputEvent event = InputEvent::Pressed;
  uint32_t flags = InputBindingFlag::kDefault;
  bool boundToObject = false;
  WeakObjectRef object;
  NameValue function;              // called by name on the object when set
  std::function<void()> callable;  // else this
  bool dropped = false;

  bool Consumes() const { return (flags & InputBindingFlag::kConsumeInput) != 0; }
  bool RunsWhilePaused() const { return (flags & InputBindingFlag::kExecuteWhenPaused) != 0; }
};

struct InputAxisBinding {
  NameValue axis;
  uint32_t flags = InputBindingFlag::kDefault;
  bool boundToObject = false;
  WeakObjectRef object;
  NameValue function;                   // called by name with the value (one float parameter)
  std::function<void(float)> handler;   // else this (may be empty: the value is still kept)
  float value = 0.0f;                   // this frame's value
  bool dropped = false;

  bool Consumes() const { return (flags & InputBindingFlag::kConsumeInput) != 0; }
  bool RunsWhilePaused() const { return (flags & InputBindingFlag::kExecuteWhenPaused) != 0; }
};

class InputComponent : public ActorComponent {
  GW_CLASS(InputComponent, ActorComponent)

 public:
  // Higher first; equal priorities: the one pushed last first.
  int32_t priority = 0;
  bool blockInput = false;

  // Each answers the new binding (its flags may be changed), valid until the next change of this
  // component's bindings; null when the name is not known.
  InputActionBinding* BindActionByFunctionName(NameValue action, InputEvent event, ObjectBase* object,
                                               NameValue function);
  InputActionBinding* BindAction(NameValue action, InputEvent event, std::function<void()> callable);
  // A callable that belongs to an object: dropped once the object is gone.
  InputActionBinding* BindActionForObject(NameValue action, InputEvent event, ObjectBase* object,
                                          std::function<void()> callable);
  InputAxisBinding* BindAxisByFunctionName(NameValue axis, ObjectBase* object, NameValue function);
  InputAxisBinding* BindAxis(NameValue axis, std::function<void(float)> handler = {});
  InputAxisBinding* BindAxisForObject(NameValue axis, ObjectBase* object, std::function<void(float)> handler);

  void RemoveActionBindings(NameValue action);
  void RemoveBindingsOfObject(const ObjectBase* object);
  void ClearBindings();

  // This frame's value of the first binding of the axis; 0 when unbound.
  float GetAxisValue(NameValue axis) const;
  bool HasBindings() const { return !actions_.empty() || !axes_.empty(); }

  std::vector<InputActionBinding>& ActionBindings() { return actions_; }
  std::vector<InputAxisBinding>& AxisBindings() { return axes_; }
  // Removes the bindings marked dropped and those whose object is gone.
  void RemoveDropped();

 private:
  bool CheckName(NameValue name, bool axis) const;
  bool CheckFunction(const ObjectBase* object, NameValue function) const;
  std::string SourceText() const;

  std::vector<InputActionBinding> actions_;
  std::vector<InputAxisBinding> axes_;
};
