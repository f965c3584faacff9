// The NPC controller base's per-frame step on its own: 100 controllers, each possessing a
// character on one floor, with alertness decaying and (second case) a target tracked through
// the character's sensing, 600 steps of 1/60 s. The world itself is not ticked.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/characters/NpcControllerBase.h"
#include "game/characters/GameCharacter.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

void BM_NpcControllerBaseTick600Steps(benchmark::State& state) {
  constexpr int kControllers = 100;
  constexpr int kFrames = 600;
  const bool tracking = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<PhysicsTestLevel>();
    level->AddFloor(0.0f);
    level->BeginPlay();
    GameCharacter* target = level->Spawn<GameCharacter>(Transform(Vector3(0.0f, 0.0f, 97.0f)));
    std::vector<NpcControllerBase*> controllers;
    for (int i = 0; i < kControllers; ++i) {
      auto* character = level->Spawn<GameCharacter>(
          Transform(Vector3(-1800.0f + (i % 10) * 360.0f, -1800.0f + (i / 10) * 360.0f, 97.0f)));
      auto* controller = level->Spawn<NpcControllerBase>();
      controller->Possess(character);
      controller->SetAlertness(1.0f);
      if (tracking) controller->TryAcquireTarget(target, false);
      controllers.push_back(controller);
    }
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame)
      for (NpcControllerBase* controller : controllers) controller->Tick(1.0f / 60.0f);
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kControllers * kFrames);
}
BENCHMARK(BM_NpcControllerBaseTick600Steps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
