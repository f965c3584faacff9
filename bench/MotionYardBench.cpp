// The moving actors of the motion yard at scale: 20 watchers with their rings of five wanderers
// while a character walks through their areas, the path graph's A* over 200 nodes, and 100
// steered figures seeking with their feelers among boxes; 600 fixed steps of 1/20 s or 1/60 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/CustomMotionComponent.h"
#include "game/characters/CustomMotionFigure.h"
#include "game/characters/GameCharacter.h"
#include "game/state/TargetWatcherActor.h"
#include "game/state/TwoNameActor.h"
#include "runtime/platform/Random.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// A tagged node: an actor whose root (no shape) stands at the point.
void AddNode(PhysicsTestLevel& level, const Vector3& at) {
  auto* node = level.SpawnAt<Actor>(at);
  auto* root = node->CreateComponent<PlacedComponent>(NameValue("NodeRoot"));
  node->AssignRootComponent(root);
  root->RegisterComponent();
  node->SetLocation(at, false, nullptr, true);
  node->tags.Add(NameValue("PathNode"));
}

void BM_TwentyWatchersWithFiveWanderers600Steps(benchmark::State& state) {
  constexpr int kWatchers = 20;
  constexpr int kFrames = 600;
  for (auto _ : state) {
    state.PauseTiming();
    PlatformSrand(1);
    SeedRuntimeRandom(1);
    auto level = std::make_unique<PhysicsTestLevel>();
    level->AddFloor(0.0f);
    level->world().playerControlClass = LocalPlayerControl::StaticClass();
    PlayerControl* control = level->world().CreateLocalPlayer(0)->GetPlayerControl();
    for (int i = 0; i < kWatchers; ++i) {
      auto* watcher = level->SpawnAt<TargetWatcherActor>(Vector3((i % 5) * 3000.0f, (i / 5) * 3000.0f, 150.0f));
      watcher->RingRadius = 300.0f;
    }
    auto* walker = level->SpawnAt<GameCharacter>(Vector3(-1500.0f, 0.0f, 100.0f));
    walker->MaxHealth = walker->Health = 1.0e9f;
    control->Possess(walker);
    level->BeginPlay();
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      // Through one row of areas and back, a watcher's area every 30 frames.
      const float x = -1500.0f + static_cast<float>(frame % 300) * 50.0f;
      walker->SetLocation(Vector3(x, static_cast<float>(frame / 300) * 3000.0f, 100.0f), false, nullptr, true);
      level->Tick(1.0f / 20.0f);
    }
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kWatchers * 5 * kFrames);
}
BENCHMARK(BM_TwentyWatchersWithFiveWanderers600Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

// The graph of 200 nodes (20 by 10, 300 apart, a few walls between) is built once; each
// iteration then runs 100 searches between fixed pairs of points.
void BM_PathSearchOver200Nodes(benchmark::State& state) {
  PlatformSrand(1);
  PhysicsTestLevel level;
  level.AddFloor(0.0f);
  for (int i = 0; i < 200; ++i) AddNode(level, Vector3((i % 20) * 300.0f, (i / 20) * 300.0f, 100.0f));
  for (int w = 0; w < 4; ++w) level.AddBox(Vector3(750.0f + w * 1200.0f, 1200.0f, 150.0f), Vector3(20.0f, 700.0f, 150.0f));
  auto* graph = level.SpawnAt<TwoNameActor>(Vector3());
  level.BeginPlay();
  graph->BuildRequested = 1;
  level.Tick(0.05f);
  if (graph->Nodes.Num() != 200) state.SkipWithError("the graph was not built");
  DynamicArray<Vector3> path;
  int64_t found = 0;
  int64_t points = 0;
  for (auto _ : state) {
    for (int q = 0; q < 100; ++q) {
      const Vector3 from(static_cast<float>(q % 7) * 250.0f, static_cast<float>(q % 5) * 500.0f, 100.0f);
      const Vector3 to(5700.0f - static_cast<float>(q % 11) * 300.0f, 2700.0f - static_cast<float>(q % 3) * 600.0f, 100.0f);
      path.Reset();
      found += graph->FindPath(path, from, to, true) ? 1 : 0;
      points += path.Num();
    }
  }
  benchmark::DoNotOptimize(found);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.counters["points"] = static_cast<double>(points) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PathSearchOver200Nodes)->Unit(benchmark::kMillisecond);

// The build itself: sight tests between every pair and the thinning.
void BM_PathGraphBuildOf200Nodes(benchmark::State& state) {
  PhysicsTestLevel level;
  level.AddFloor(0.0f);
  for (int i = 0; i < 200; ++i) AddNode(level, Vector3((i % 20) * 300.0f, (i / 20) * 300.0f, 100.0f));
  auto* graph = level.SpawnAt<TwoNameActor>(Vector3());
  level.BeginPlay();
  for (auto _ : state) {
    graph->BuildRequested = 1;  // the actor collects its tagged nodes and builds once
    level.Tick(0.05f);
  }
  if (graph->Nodes.Num() != 200) state.SkipWithError("the graph was not built");
}
BENCHMARK(BM_PathGraphBuildOf200Nodes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HundredFiguresSteerWithFeelers600Steps(benchmark::State& state) {
  constexpr int kFigures = 100;
  constexpr int kFrames = 600;
  for (auto _ : state) {
    state.PauseTiming();
    PlatformSrand(1);
    auto level = std::make_unique<PhysicsTestLevel>();
    level->AddFloor(0.0f);
    for (int b = 0; b < 10; ++b) level->AddBox(Vector3(b * 400.0f - 2000.0f, 0.0f, 150.0f), Vector3(60.0f, 60.0f, 150.0f));
    auto* goal = level->SpawnAt<Actor>(Vector3(0.0f, 3000.0f, 150.0f));
    level->BeginPlay();
    std::vector<CustomMotionFigure*> figures;
    for (int i = 0; i < kFigures; ++i) {
      auto* figure = level->SpawnAt<CustomMotionFigure>(Vector3((i % 20) * 200.0f - 2000.0f, -1500.0f - (i / 20) * 200.0f, 150.0f));
      CustomMotionComponent* motion = figure->GetMotionComponent();
      motion->SeekEnabled = 1;
      motion->TermDEnabled = 1;
      motion->SeekTarget = goal;
      motion->SpeedScale = 1.0f;
      motion->maxFlySpeed = 300.0f;
      figures.push_back(figure);
    }
    state.ResumeTiming();
    level->Tick(1.0f / 60.0f, kFrames);
    state.PauseTiming();
    figures.clear();
    level.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFigures * kFrames);
}
BENCHMARK(BM_HundredFiguresSteerWithFeelers600Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
