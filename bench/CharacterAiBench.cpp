// The computer-controlled creatures' per-frame cost: 100 creatures with sensing, the decision
// driver and path following around pillars in one level, hunting one player character that takes
// no damage, for 600 fixed steps of 1/60 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/platform/Random.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

void BM_CreaturesSensePathAndMove600Steps(benchmark::State& state) {
  constexpr int kCreatures = 100;
  constexpr int kFrames = 600;
  for (auto _ : state) {
    state.PauseTiming();
    PlatformSrand(1);
    SeedRuntimeRandom(1);
    auto level = std::make_unique<PhysicsTestLevel>();
    level->AddFloor(0.0f);
    for (int i = 0; i < 16; ++i)  // pillars for the paths to go around
      level->AddBox(Vector3(-1500.0f + (i % 4) * 1000.0f, -1500.0f + (i / 4) * 1000.0f, 100.0f), Vector3(80, 80, 100));
    level->world().playerControlClass = LocalPlayerControl::StaticClass();
    PlayerControl* control = level->world().CreateLocalPlayer(0)->GetPlayerControl();
    level->BeginPlay();
    auto* player = level->SpawnAt<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f));
    control->Possess(player);
    player->IgnoreDamage = true;  // it stays the quarry for the whole run
    for (int i = 0; i < kCreatures; ++i) {
      auto* creature = level->SpawnAt<AiControlledCharacter>(
          Vector3(-1800.0f + (i % 10) * 360.0f + 50.0f, -1800.0f + (i / 10) * 360.0f + 50.0f, 100.0f));
      creature->SensingComponent->OptionBits |= SensingComponent::kOnlyPlayers;  // as the shipped class
    }
    GetWorldNavigation(&level->world());  // the navigation build is not what is measured
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) level->Tick(1.0f / 60.0f);
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCreatures * kFrames);
}
BENCHMARK(BM_CreaturesSensePathAndMove600Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
