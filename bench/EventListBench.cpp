// EventList broadcasts and DelegateBinding calls against the standard library's nearest forms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/DelegateBinding.h"
#include "core/EventList.h"

namespace {

int64_t sink = 0;

// Kept out of line so that every form pays for a real call; the write to the global gives that
// call a visible effect.
[[gnu::noinline]] void Handler(int value) { sink += value; }

void BM_EventListBroadcast(benchmark::State& state) {
  EventList<int> list;
  for (int64_t i = 0; i < state.range(0); ++i) list.AddFunction(&Handler);
  int value = 0;
  for (auto _ : state) {
    list.Broadcast(++value);
    benchmark::ClobberMemory();
  }
  // Items are handler calls, not broadcasts: 1000 iterations with 16 handlers count as 16000, so
  // rates compare across list sizes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventListBroadcast)->Arg(1)->Arg(4)->Arg(16);

void BM_StdFunctionVectorBroadcast(benchmark::State& state) {
  std::vector<std::function<void(int)>> list;
  for (int64_t i = 0; i < state.range(0); ++i) list.emplace_back(&Handler);
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)(value);  // same order as the list
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdFunctionVectorBroadcast)->Arg(1)->Arg(4)->Arg(16);

void BM_DelegateBindingCall(benchmark::State& state) {
  auto binding = DelegateBinding<void(int)>::BindPlainFunction(&Handler);
  // Hides the binding's contents from the optimiser, which could otherwise see the target and call
  // it directly.
  benchmark::DoNotOptimize(binding);
  int value = 0;
  for (auto _ : state) {
    binding.ExecuteIfBound(++value);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DelegateBindingCall);

void BM_StdFunctionCall(benchmark::State& state) {
  std::function<void(int)> function(&Handler);
  benchmark::DoNotOptimize(function);
  int value = 0;
  for (auto _ : state) {
    // The test matches the bound check in ExecuteIfBound; calling an empty std::function would
    // throw.
    if (function) function(++value);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StdFunctionCall);

// Adding a handler and removing it again: the list's compaction threshold amortises the clean-up.
void BM_EventListAddRemove(benchmark::State& state) {
  // These handlers stay for the whole run, so the timed pair works on a list already holding 1 or
  // 16.
  EventList<int> list;
  for (int64_t i = 0; i < state.range(0); ++i) list.AddFunction(&Handler);
  for (auto _ : state) {
    // The resident entries bind the same function, so the handle is what tells this one apart.
    const BindingHandle handle = list.AddFunction(&Handler);
    // Removing in the same iteration brings the number of bound handlers back to the starting
    // count, so the work does not grow with the iterations.
    list.Remove(handle);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EventListAddRemove)->Arg(1)->Arg(16);

}  // namespace
