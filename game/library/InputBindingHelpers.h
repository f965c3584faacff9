#pragma once
// The library's input-binding helpers: thin forms of the input component's bindings that every
// game caller uses, so each binding they make has the same flags: it consumes its input and does
// not run while the world is paused. Null component, unknown action or axis, or a function the
// object does not have: null, and nothing is bound (the component reports the last two).
#include "runtime/world/InputComponent.h"

// An action binding that calls the object's reflected function of that name.
InputActionBinding* BindActionByFunctionName(InputComponent* component, NameValue action, InputEvent event,
                                             ObjectBase* object, NameValue function);
// An axis binding that calls the object's reflected function of that name with the axis value.
InputAxisBinding* BindAxisByFunctionName(InputComponent* component, NameValue axis, ObjectBase* object,
                                         NameValue function);

// Gives a new action binding the helpers' flags; null stays null.
InputActionBinding* WithLibraryBindingFlags(InputActionBinding* binding);

// An action binding that calls a member function of the object; dropped once the object is gone.
template <class T>
InputActionBinding* BindActionToMemberFunction(InputComponent* component, NameValue action, InputEvent event,
                                               T* object, void (T::*method)()) {
  if (!component || !object || !method) return nullptr;
  // The component never calls a binding whose object is gone, so the plain pointer is safe.
  return WithLibraryBindingFlags(
      component->BindActionForObject(action, event, object, [object, method] { (object->*method)(); }));
}

// The same binding, under the name a second group of callers uses.
template <class T>
InputActionBinding* BindActionToMemberFunctionB(InputComponent* component, NameValue action, InputEvent event,
                                                T* object, void (T::*method)()) {
  return BindActionToMemberFunction(component, action, event, object, method);
}
