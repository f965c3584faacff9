// Gameplay actors at scale: 50 counter pieces placed side by side activating in one frame (their
// start of play), and 200 characters walking across 20 damage zones for 600 fixed steps.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/characters/GameCharacter.h"
#include "game/library/BaseForCounterPartActor.h"
#include "game/library/PartsActorC.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/platform/Random.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Each pass builds a fresh level, because a level starts play once and that start is the thing
// measured. The clock is stopped while the floor and pieces are set up.
void BM_FiftyCounterPiecesActivateInOneFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<PhysicsTestLevel>();
    level->AddFloor(-220.0f);
    // Ten columns 150 apart and five rows 300 apart: piece 13 stands at x = 450, y = 300 and,
    // being odd, is turned by 180.
    for (int i = 0; i < 50; ++i)  // pairs facing each other, every other pair turned
      level->SpawnAt<BaseForCounterPartActor>(Vector3((i % 10) * 150.0f, (i / 10) * 300.0f, 0.0f),
                                              Rotation(0.0f, (i % 2) ? 180.0f : 0.0f, 0.0f));
    state.ResumeTiming();
    // All 50 pieces were spawned before this call, so their start of play falls inside it.
    level->BeginPlay();
    benchmark::DoNotOptimize(level->world().GetActorCount());
  }
}
BENCHMARK(BM_FiftyCounterPiecesActivateInOneFrame)->Unit(benchmark::kMillisecond);

void BM_TwoHundredCharactersCrossTwentyZones600Steps(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Reseeding on every pass makes draws from this generator repeat.
    PlatformSrand(1);
    auto level = std::make_unique<PhysicsTestLevel>();
    level->AddFloor(0.0f);
    for (int i = 0; i < 20; ++i) {
      ActorSpawnParameters params;
      // The cast is unchecked and holds only because the class passed below is PartsActorC.
      params.prepare = [](Actor& actor) { static_cast<PartsActorC&>(actor).AcceptAll = 1; };
      level->world().CreateActorAt(PartsActorC::StaticClass(), Vector3(-2000.0f + i * 200.0f, 0.0f, 200.0f), Rotation(),
                                   params);
    }
    // Weak pointers let the loop skip a walker that has been destroyed.
    std::vector<WeakObjectPtr<GameCharacter>> walkers;
    for (int i = 0; i < 200; ++i)
      walkers.push_back(level->SpawnAt<GameCharacter>(Vector3(-2200.0f, -1000.0f + i * 10.0f, 100.0f)));
    level->BeginPlay();
    state.ResumeTiming();
    // The pushes add up to 600 * 7 = 4200 units, enough to go from x = -2200 to 2000, past the
    // last zone's centre at -2000 + 19 * 200 = 1800.
    for (int frame = 0; frame < 600; ++frame) {
      for (const WeakObjectPtr<GameCharacter>& walker : walkers)
        if (walker) walker->AddOffset(Vector3(7.0f, 0.0f, 0.0f), false, nullptr, true);
      level->Tick(1.0f / 60.0f);
    }
  }
}
BENCHMARK(BM_TwoHundredCharactersCrossTwentyZones600Steps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
