// One frame of player input (4 key events, key state included) through 8 stacked input
// components of 50 action bindings each, against two peers over the same stack: a hash map from
// key to callable per component, and a plain scan of each component's (key, callable) list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <functional>
#include <unordered_map>
#include <vector>

#include "runtime/world/InputComponent.h"
#include "runtime/world/InputDispatch.h"
#include "runtime/input/InputKeys.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/object/Objects.h"

namespace {

constexpr int kComponents = 8;
constexpr int kBindingsPerComponent = 50;
constexpr int kEventsPerFrame = 4;

int64_t sink = 0;

// 50 button keys, each mapped to its own action.
std::vector<NameValue> MapActions(std::vector<NameValue>& keys) {
  std::vector<NameValue> actions;
  for (const KeyRecord& key : InputKeys::All()) {
    if (key.IsAxis()) continue;
    keys.push_back(key.name);
    actions.push_back(NameValue(("Action" + std::to_string(actions.size())).c_str()));
    GetInputMappings().AddActionMapping(actions.back(), key.name);
    if (actions.size() == kBindingsPerComponent) break;
  }
  return actions;
}

void BM_InputStackDispatch(benchmark::State& state) {
  const bool consume = state.range(0) != 0;
  GetInputMappings().Clear();
  std::vector<NameValue> keys;
  const std::vector<NameValue> actions = MapActions(keys);
  auto* input = CreateObject<PlayerInput>(GetTemporaryPackage());
  std::vector<InputComponent*> stack;
  std::vector<WeakObjectRef> order;  // as the player control keeps its stack
  for (int c = 0; c < kComponents; ++c) {
    auto* component = CreateObject<InputComponent>(GetTemporaryPackage());
    component->priority = kComponents - c;
    for (NameValue action : actions) {
      InputActionBinding* binding = component->BindAction(action, InputEvent::Pressed, [] { ++sink; });
      if (!consume) binding->flags &= ~InputBindingFlag::kConsumeInput;
    }
    stack.push_back(component);
    order.emplace_back(component);
  }
  size_t next = 0;
  for (auto _ : state) {
    for (int e = 0; e < kEventsPerFrame; ++e) {
      const NameValue key = keys[(next + static_cast<size_t>(e) * 13) % keys.size()];
      input->InputKey(key, InputEvent::Released);
      input->InputKey(key, InputEvent::Pressed);
    }
    ++next;
    input->BeginFrame();
    DispatchInputFrame(std::span<const WeakObjectRef>(order), *input, GetInputMappings(), false);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEventsPerFrame);
  for (InputComponent* component : stack) Destroy(component);
  Destroy(input);
  CollectDestroyedObjects();
  GetInputMappings().Clear();
}
// 0: nothing consumes (every event visits all 8 components); 1: the top binding consumes.
BENCHMARK(BM_InputStackDispatch)->Arg(0)->Arg(1);

// The peers: each component holds its press bindings keyed by the key itself (no mappings); the
// same event stream as ours (each key let go, then pressed again: the release reaches every
// component, as no binding takes it) goes down the stack until a consuming binding has handled
// it. They keep no key state.
struct PeerBinding {
  NameValue key;
  InputEvent event = InputEvent::Pressed;
  std::function<void()> callable;
  bool consumes = true;
};

std::vector<NameValue> PeerKeys() {
  std::vector<NameValue> keys;
  for (const KeyRecord& key : InputKeys::All()) {
    if (!key.IsAxis()) keys.push_back(key.name);
    if (keys.size() == kBindingsPerComponent) break;
  }
  return keys;
}

void BM_StackedHashMapPeer(benchmark::State& state) {
  const bool consume = state.range(0) != 0;
  const std::vector<NameValue> keys = PeerKeys();
  std::vector<std::unordered_map<NameValue, PeerBinding>> stack(kComponents);
  for (auto& component : stack)
    for (NameValue key : keys) component.emplace(key, PeerBinding{key, InputEvent::Pressed, [] { ++sink; }, consume});
  size_t next = 0;
  for (auto _ : state) {
    for (int e = 0; e < kEventsPerFrame; ++e) {
      const NameValue key = keys[(next + static_cast<size_t>(e) * 13) % keys.size()];
      for (const InputEvent event : {InputEvent::Released, InputEvent::Pressed}) {
        for (auto& component : stack) {
          const auto found = component.find(key);
          if (found == component.end() || found->second.event != event) continue;
          found->second.callable();
          if (found->second.consumes) break;
        }
      }
    }
    ++next;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEventsPerFrame);
}
BENCHMARK(BM_StackedHashMapPeer)->Arg(0)->Arg(1);

void BM_LinearScanPeer(benchmark::State& state) {
  const bool consume = state.range(0) != 0;
  const std::vector<NameValue> keys = PeerKeys();
  std::vector<std::vector<PeerBinding>> stack(kComponents);
  for (auto& component : stack)
    for (NameValue key : keys) component.push_back(PeerBinding{key, InputEvent::Pressed, [] { ++sink; }, consume});
  size_t next = 0;
  for (auto _ : state) {
    for (int e = 0; e < kEventsPerFrame; ++e) {
      const NameValue key = keys[(next + static_cast<size_t>(e) * 13) % keys.size()];
      for (const InputEvent event : {InputEvent::Released, InputEvent::Pressed}) {
        for (auto& component : stack) {
          bool consumed = false;
          for (PeerBinding& binding : component) {
            if (binding.key != key || binding.event != event) continue;
            binding.callable();
            consumed = consumed || binding.consumes;
          }
          if (consumed) break;
        }
      }
    }
    ++next;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEventsPerFrame);
}
BENCHMARK(BM_LinearScanPeer)->Arg(0)->Arg(1);

}  // namespace
