// One level of 40 pieces: the layout walk alone, and the walk with the streaming set-up of its
// pieces (open sides, level-file names from the pieces folder, the spawn queue).
#include <benchmark/benchmark.h>

#include "game/central/RunRules.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"

namespace {

void LayOut40(benchmark::State& state, bool streamingSetUp) {
  RunRules* rules = CreateObject<RunRules>();
  RulesTableRow* row = rules->FindRow(1);
  if (!row) {
    state.SkipWithError("the rules table did not load");
    return;
  }
  row->LimitBase = 40;
  rules->SelectRow(1);
  rules->Grid->LayoutOnly = !streamingSetUp;
  uint32_t seed = 0;
  int64_t pieces = 0;
  for (auto _ : state) {
    PlatformSrand(seed++ % 16);
    rules->Grid->LayoutBusy = 0;
    rules->LayOutLevel();
    pieces += rules->Grid->LayoutRequests.Num();
    benchmark::DoNotOptimize(rules->Grid->SpawnQueue.Num());
  }
  state.counters["pieces"] = benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
  Destroy(rules);
  CollectDestroyedObjects();
}

void BM_LayoutWalk40(benchmark::State& state) { LayOut40(state, false); }
BENCHMARK(BM_LayoutWalk40)->Unit(benchmark::kMicrosecond);

void BM_LayoutWalk40WithStreamingSetUp(benchmark::State& state) { LayOut40(state, true); }
BENCHMARK(BM_LayoutWalk40WithStreamingSetUp)->Unit(benchmark::kMicrosecond);

}  // namespace
