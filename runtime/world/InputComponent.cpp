#include "runtime/world/InputComponent.h"

#include "runtime/reflect/Describe.h"

#include <algorithm>

#include "core/TextEncoding.h"
#include "runtime/input/InputKeys.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/world/Actor.h"

GW_DESCRIBE_CLASS(InputComponent, d) { d.Member("Priority", &InputComponent::priority); }

std::string InputComponent::SourceText() const {
  std::string source = "input component " + Utf16ToUtf8(GetName().ToString());
  if (const Actor* actor = GetOwnerActor()) source += " of " + Utf16ToUtf8(actor->GetName().ToString());
  return source;
}

bool InputComponent::CheckName(NameValue name, bool axis) const {
  InputMappingStore& mappings = GetInputMappings();
  mappings.EnsureLoaded();
  const KeyRecord* key = InputKeys::Find(name);
  const bool known = axis ? (mappings.IsAxis(name) || (key && key->IsAxis()))
                          : (mappings.IsAction(name) || (key && !key->IsAxis()));
  if (!known) ReportUnknownInputName(SourceText(), name, axis ? "axis" : "action");
  return known;
}

bool InputComponent::CheckFunction(const ObjectBase* object, NameValue function) const {
  if (!object) return false;
  if (FindFunctionByName(object, function)) return true;
  ReportUnknownInputName(SourceText(), function, "function");
  return false;
}

InputActionBinding* InputComponent::BindActionByFunctionName(NameValue action, InputEvent event, ObjectBase* object,
                                                             NameValue function) {
  if (!CheckFunction(object, function) || !CheckName(action, false)) return nullptr;
  InputActionBinding& binding = actions_.emplace_back();
  binding.action = action;
  binding.event = event;
  binding.boundToObject = true;
  binding.object.Set(object);
  binding.function = function;
  return &binding;
}

InputActionBinding* InputComponent::BindAction(NameValue action, InputEvent event, std::function<void()> callable) {
  if (!callable || !CheckName(action, false)) return nullptr;
  InputActionBinding& binding = actions_.emplace_back();
  binding.action = action;
  binding.event = event;
  binding.callable = std::move(callable);
  return &binding;
}

InputActionBinding* InputComponent::BindActionForObject(NameValue action, InputEvent event, ObjectBase* object,
                                                        std::function<void()> callable) {
  if (!object) return nullptr;
  InputActionBinding* binding = BindAction(action, event, std::move(callable));
  if (binding) {
    binding->boundToObject = true;
    binding->object.Set(object);
  }
  return binding;
}

InputAxisBinding* InputComponent::BindAxisByFunctionName(NameValue axis, ObjectBase* object, NameValue function) {
  if (!CheckFunction(object, function) || !CheckName(axis, true)) return nullptr;
  InputAxisBinding& binding = axes_.emplace_back();
  binding.axis = axis;
  binding.boundToObject = true;
  binding.object.Set(object);
  binding.function = function;
  return &binding;
}

InputAxisBinding* InputComponent::BindAxis(NameValue axis, std::function<void(float)> handler) {
  if (!CheckName(axis, true)) return nullptr;
  InputAxisBinding& binding = axes_.emplace_back();
  binding.axis = axis;
  binding.handler = std::move(handler);
  return &binding;
}

InputAxisBinding* InputComponent::BindAxisForObject(NameValue axis, ObjectBase* object,
                                                    std::function<void(float)> handler) {
  if (!object) return nullptr;
  InputAxisBinding* binding = BindAxis(axis, std::move(handler));
  if (binding) {
    binding->boundToObject = true;
    binding->object.Set(object);
  }
  return binding;
}

void InputComponent::RemoveActionBindings(NameValue action) {
  std::erase_if(actions_, [action](const InputActionBinding& b) { return b.action == action; });
}

void InputComponent::RemoveBindingsOfObject(const ObjectBase* object) {
  const WeakObjectRef ref(object);
  std::erase_if(actions_, [&](const InputActionBinding& b) { return b.boundToObject && b.object == ref; });
  std::erase_if(axes_, [&](const InputAxisBinding& b) { return b.boundToObject && b.object == ref; });
}

void InputComponent::ClearBindings() {
  actions_.clear();
  axes_.clear();
}

float InputComponent::GetAxisValue(NameValue axis) const {
  for (const InputAxisBinding& binding : axes_)
    if (binding.axis == axis && !binding.dropped) return binding.value;
  return 0.0f;
}

void InputComponent::RemoveDropped() {
  std::erase_if(actions_, [](const InputActionBinding& b) { return b.dropped || (b.boundToObject && !b.object.Get()); });
  std::erase_if(axes_, [](const InputAxisBinding& b) { return b.dropped || (b.boundToObject && !b.object.Get()); });
}
