#include "runtime/world/InputDispatch.h"

#include "runtime/input/InputMappingStore.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/world/InputComponent.h"

void DispatchInputFrame(std::span<const WeakObjectRef> stack, PlayerInput& input, const InputMappingStore& mappings,
                        bool paused) {
  // The stack holds input components only: the class test is left out of the hot walks.
  const auto boundEvents = [&] {
    uint32_t bound = 0;
    for (const WeakObjectRef& ref : stack)
      if (auto* component = static_cast<InputComponent*>(ref.Get())) bound |= component->BoundEvents(mappings);
    return bound;
  };
  // An event no binding of the stack takes (a release, mostly) goes nowhere; asked again once a
  // handler has changed bindings or the mappings.
  uint32_t bound = input.GetFrameEvents().empty() ? 0 : boundEvents();
  uint64_t changes = InputComponent::BindingChanges();
  uint64_t generation = mappings.Generation();
  // By index and by copy: a handler may add input, which must not move the event being sent.
  const std::vector<KeyEventRecord>& events = input.GetFrameEvents();
  for (size_t e = 0; e < events.size(); ++e) {
    const KeyEventRecord event = events[e];
    if (!(bound & (event.event == InputEvent::Pressed ? 1u : 2u))) continue;
    if (event.event == InputEvent::Pressed && input.AnyKeyConsumed() && input.IsConsumed(event.key)) continue;
    bool ran = false;
    for (const WeakObjectRef& ref : stack) {
      auto* component = static_cast<InputComponent*>(ref.Get());
      if (!component) continue;
      if (component->DispatchKeyEvent(event.key, event.event, mappings, paused, ran) || component->blockInput) break;
    }
    if (ran && (changes != InputComponent::BindingChanges() || generation != mappings.Generation())) {
      bound = boundEvents();
      changes = InputComponent::BindingChanges();
      generation = mappings.Generation();
    }
  }

  // The keys consuming axis bindings took this frame, in a buffer kept for the thread so a frame
  // allocates nothing once it has grown (a dispatch inside a handler finds none and makes its own).
  thread_local std::vector<NameValue> spare;
  std::vector<NameValue> ours;
  ours.swap(spare);
  ours.clear();
  bool blocked = false;
  for (const WeakObjectRef& ref : stack) {
    auto* component = static_cast<InputComponent*>(ref.Get());
    if (!component) continue;
    component->DispatchAxes(input, mappings, paused, blocked, ours);
    if (component->blockInput) blocked = true;
  }
  ours.clear();
  spare.swap(ours);
}

void DispatchInputFrame(const std::vector<InputComponent*>& stack, PlayerInput& input, const InputMappingStore& mappings,
                        bool paused) {
  std::vector<WeakObjectRef> refs;
  refs.reserve(stack.size());
  for (InputComponent* component : stack) refs.emplace_back(component);
  DispatchInputFrame(std::span<const WeakObjectRef>(refs), input, mappings, paused);
}
