// One level of 40 pieces: the layout walk alone, and the walk with the streaming set-up of its
// pieces in a world (open sides, level-file names from the pieces folder, the spawn queue and
// the first sub-level instance handed to the world).
#include <benchmark/benchmark.h>

#include "game/central/RunRules.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "tests/support/TestWorld.h"

namespace {

void LayOut40(benchmark::State& state, RunRules* rules, bool streamingSetUp) {
  RulesTableRow* row = rules ? rules->FindRow(1) : nullptr;
  if (!row) {
    state.SkipWithError("the rules table did not load");
    return;
  }
  row->LimitBase = 40;
  rules->SelectRow(1);
  LevelCellGrid& grid = *rules->Grid;
  grid.LayoutOnly = !streamingSetUp;
  uint32_t seed = 0;
  int64_t pieces = 0;
  for (auto _ : state) {
    PlatformSrand(seed++ % 16);
    grid.LayoutBusy = 0;
    rules->LayOutLevel();
    pieces += grid.LayoutRequests.Num();
    benchmark::DoNotOptimize(grid.SpawnQueue.Num());
    // The next level starts from an empty grid (the streaming of this one is not measured).
    state.PauseTiming();
    grid.ResetSpawnedPools(true, false);
    grid.Released.Empty();
    state.ResumeTiming();
  }
  state.counters["pieces"] = benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
}

void BM_LayoutWalk40(benchmark::State& state) {
  RunRules* rules = CreateObject<RunRules>();
  LayOut40(state, rules, false);
  Destroy(rules);
  CollectDestroyedObjects();
}
BENCHMARK(BM_LayoutWalk40)->Unit(benchmark::kMicrosecond);

void BM_LayoutWalk40WithStreamingSetUp(benchmark::State& state) {
  TestWorld test;
  test.BeginPlay();
  LayOut40(state, test.Spawn<RunRules>(), true);
}
BENCHMARK(BM_LayoutWalk40WithStreamingSetUp)->Unit(benchmark::kMicrosecond);

}  // namespace
