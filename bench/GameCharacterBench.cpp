// The game characters' per-frame cost: 200 live characters standing on one floor, regenerating
// with the damage overlay following their health, ticking 600 fixed steps of 1/60 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/characters/GameCharacter.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

void BM_GameCharactersTickAlive600Steps(benchmark::State& state) {
  constexpr int kCharacters = 200;
  constexpr int kFrames = 600;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<PhysicsTestLevel>();
    level->AddFloor(0.0f);
    level->BeginPlay();
    std::vector<GameCharacter*> characters;
    for (int i = 0; i < kCharacters; ++i) {
      auto* character = level->Spawn<GameCharacter>(
          Transform(Vector3(-1800.0f + (i % 15) * 250.0f, -1800.0f + (i / 15) * 250.0f, 97.0f)));
      character->Health = 600.0f;  // regenerating, the overlay moving
      character->MovementStatLimit = 1.0e6f;
      characters.push_back(character);
    }
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) level->Tick(1.0f / 60.0f);
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCharacters * kFrames);
}
BENCHMARK(BM_GameCharactersTickAlive600Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
