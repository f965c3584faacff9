/*
 * Makes bindings through the input component and adjusts their flags afterwards, on the returned
 * binding. Action bindings share WithLibraryBindingFlags, while axis bindings are set in place.
 */
#include "game/library/InputBindingHelpers.h"

InputActionBinding* WithLibraryBindingFlags(InputActionBinding* binding) {
  if (binding) {
    binding->flags |= InputBindingFlag::kConsumeInput;
    binding->flags &= ~InputBindingFlag::kExecuteWhenPaused;
  }
  return binding;
}

InputActionBinding* BindActionByFunctionName(InputComponent* component, NameValue action, InputEvent event,
                                             ObjectBase* object, NameValue function) {
  if (!component) return nullptr;
  return WithLibraryBindingFlags(component->BindActionByFunctionName(action, event, object, function));
}

InputAxisBinding* BindAxisByFunctionName(InputComponent* component, NameValue axis, ObjectBase* object,
                                         NameValue function) {
  if (!component) return nullptr;
  InputAxisBinding* binding = component->BindAxisByFunctionName(axis, object, function);
  if (binding) {
    // Plain assignment, unlike the bitwise edits for actions: flags the component had set are
    // dropped, so the paused one needs no separate clearing.
    binding->flags = InputBindingFlag::kConsumeInput;
    binding->value = 0.0f;
  }
  return binding;
}
