// One frame of player input through 8 stacked input components of 50 action bindings each,
// against a plain std::unordered_map from key name to callable.
#include <benchmark/benchmark.h>

#include <cstdint>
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
  for (int c = 0; c < kComponents; ++c) {
    auto* component = CreateObject<InputComponent>(GetTemporaryPackage());
    component->priority = kComponents - c;
    for (NameValue action : actions) {
      InputActionBinding* binding = component->BindAction(action, InputEvent::Pressed, [] { ++sink; });
      if (!consume) binding->flags &= ~InputBindingFlag::kConsumeInput;
    }
    stack.push_back(component);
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
    DispatchInputFrame(stack, *input, GetInputMappings(), false);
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

void BM_UnorderedMapDispatch(benchmark::State& state) {
  std::vector<NameValue> keys;
  for (const KeyRecord& key : InputKeys::All()) {
    if (!key.IsAxis()) keys.push_back(key.name);
    if (keys.size() == kBindingsPerComponent) break;
  }
  std::unordered_map<NameValue, std::function<void()>> handlers;
  for (NameValue key : keys) handlers.emplace(key, [] { ++sink; });
  size_t next = 0;
  for (auto _ : state) {
    for (int e = 0; e < kEventsPerFrame; ++e) {
      const NameValue key = keys[(next + static_cast<size_t>(e) * 13) % keys.size()];
      const auto found = handlers.find(key);
      if (found != handlers.end()) found->second();
    }
    ++next;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEventsPerFrame);
}
BENCHMARK(BM_UnorderedMapDispatch);

}  // namespace
