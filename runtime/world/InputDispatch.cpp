#include "runtime/world/InputDispatch.h"

#include <algorithm>

#include "runtime/world/InputComponent.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/reflect/ProcessEvent.h"

namespace {

// The bound object, or null with the binding marked dropped when it is gone.
template <class Binding>
ObjectBase* ResolveTarget(Binding& binding) {
  if (!binding.boundToObject) return nullptr;
  ObjectBase* target = binding.object.Get();
  if (!target) binding.dropped = true;
  return target;
}

bool MatchesKey(const InputActionBinding& binding, NameValue key, const std::vector<NameValue>& actionsOfKey) {
  return binding.action == key || std::find(actionsOfKey.begin(), actionsOfKey.end(), binding.action) != actionsOfKey.end();
}

// Runs the action bindings of one component for the event; true when one of them consumed it.
bool DispatchKeyEvent(InputComponent& component, const KeyEventRecord& event, const std::vector<NameValue>& actionsOfKey,
                      bool paused) {
  std::vector<InputActionBinding>& bindings = component.ActionBindings();
  const size_t count = bindings.size();
  bool consumed = false;
  for (size_t i = 0; i < count && i < bindings.size(); ++i) {
    if (bindings[i].dropped || bindings[i].event != event.event || !MatchesKey(bindings[i], event.key, actionsOfKey))
      continue;
    if (paused && !bindings[i].RunsWhilePaused()) continue;
    const bool consumes = bindings[i].Consumes();
    if (bindings[i].boundToObject) {
      ObjectBase* target = ResolveTarget(bindings[i]);
      if (!target) continue;
      if (!bindings[i].function.IsNone()) {
        const NameValue function = bindings[i].function;
        CallFunctionByName(target, function);
      } else {
        const std::function<void()> callable = bindings[i].callable;
        callable();
      }
    } else {
      const std::function<void()> callable = bindings[i].callable;
      callable();
    }
    consumed = consumed || consumes;
  }
  return consumed;
}

}  // namespace

void DispatchInputFrame(const std::vector<InputComponent*>& stack, PlayerInput& input, const InputMappingStore& mappings,
                        bool paused) {
  std::vector<WeakObjectRef> components;
  components.reserve(stack.size());
  for (InputComponent* component : stack) components.emplace_back(component);

  for (const KeyEventRecord& event : input.GetFrameEvents()) {
    if (event.event == InputEvent::Pressed && input.IsConsumed(event.key)) continue;
    const std::vector<NameValue>& actionsOfKey = mappings.ActionsOfKey(event.key);
    for (const WeakObjectRef& ref : components) {
      auto* component = ref.GetAs<InputComponent>();
      if (!component) continue;
      if (DispatchKeyEvent(*component, event, actionsOfKey, paused) || component->blockInput) break;
    }
  }

  std::vector<NameValue> takenKeys;
  std::vector<AxisKeyMapping> keys;
  bool blocked = false;
  for (const WeakObjectRef& ref : components) {
    auto* component = ref.GetAs<InputComponent>();
    if (!component) continue;
    std::vector<InputAxisBinding>& bindings = component->AxisBindings();
    const size_t count = bindings.size();
    for (size_t i = 0; i < count && i < bindings.size(); ++i) {
      if (bindings[i].dropped) continue;
      if (blocked || (paused && !bindings[i].RunsWhilePaused())) {
        bindings[i].value = 0.0f;
        continue;
      }
      keys.clear();
      mappings.CollectAxisKeys(bindings[i].axis, keys);
      float value = 0.0f;
      for (const AxisKeyMapping& key : keys)
        if (std::find(takenKeys.begin(), takenKeys.end(), key.key) == takenKeys.end())
          value += input.GetKeyValue(key.key) * key.scale;
      bindings[i].value = value;
      if (bindings[i].Consumes())
        for (const AxisKeyMapping& key : keys) takenKeys.push_back(key.key);
      if (bindings[i].boundToObject) {
        ObjectBase* target = ResolveTarget(bindings[i]);
        if (!target) continue;
        if (!bindings[i].function.IsNone()) {
          const NameValue function = bindings[i].function;
          CallFunctionByName(target, function, value);
          continue;
        }
      }
      if (bindings[i].handler) {
        const std::function<void(float)> handler = bindings[i].handler;
        handler(value);
      }
    }
    if (component->blockInput) blocked = true;
  }

  for (const WeakObjectRef& ref : components)
    if (auto* component = ref.GetAs<InputComponent>()) component->RemoveDropped();
}
