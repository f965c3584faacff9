// The creatures' steering on its own: 100 creatures in clusters tight enough for the separation
// to count neighbours, half of them held on a tall wall so the wall probes and the ledge walk
// run, each steering toward a goal and moving every frame for 600 fixed steps of 1/60 s (the
// decision logic is switched off); and a pack of 20 circling.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/CustomMotionCharacter.h"
#include "game/characters/NpcControllerVariantC.h"
#include "game/characters/NpcGroupActor.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/ai/LogicComponent.h"
#include "runtime/platform/Random.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

void BM_CreaturesSteerWithSeparationAndWallProbes600Steps(benchmark::State& state) {
  constexpr int kCreatures = 100;
  constexpr int kFrames = 600;
  for (auto _ : state) {
    state.PauseTiming();
    PlatformSrand(1);
    SeedRuntimeRandom(1);
    auto level = std::make_unique<PhysicsTestLevel>();
    level->AddFloor(0.0f);
    level->AddBox(Vector3(1200.0f, 0.0f, 1500.0f), Vector3(100.0f, 2000.0f, 1500.0f));  // the wall
    level->world().playerControlClass = LocalPlayerControl::StaticClass();
    level->world().CreateLocalPlayer(0);
    level->BeginPlay();
    std::vector<AiControlledCharacter*> creatures;
    for (int i = 0; i < kCreatures; ++i) {
      const bool onWall = i % 2 == 1;
      const Vector3 at = onWall ? Vector3(1000.0f, -1500.0f + (i / 2) * 60.0f, 300.0f + (i % 4) * 40.0f)
                                : Vector3(-1500.0f + (i % 10) * 90.0f, -1500.0f + (i / 10) * 90.0f, 100.0f);
      auto* creature = level->SpawnAt<AiControlledCharacter>(at, onWall ? Rotation(90, 0, 0) : Rotation());
      if (auto* controller = CastObject<CharacterAiController>(creature->GetController()))
        if (LogicComponent* logic = controller->GetLogic()) logic->SetDecisionDriver(nullptr);
      creatures.push_back(creature);
    }
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      for (size_t i = 0; i < creatures.size(); ++i) {
        const bool onWall = i % 2 == 1;
        creatures[i]->MoveToward(onWall ? Vector3(1100.0f, 0.0f, 300.0f) : Vector3(0.0f, 0.0f, 100.0f));
      }
      level->Tick(1.0f / 60.0f);
    }
    state.PauseTiming();
    creatures.clear();
    level.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCreatures * kFrames);
}
BENCHMARK(BM_CreaturesSteerWithSeparationAndWallProbes600Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

// A pack of 20 custom-motion members of one group, all circling the player's character (told
// of it every second so none forgets it), one of them attacking at a time, for 600 fixed steps.
void BM_PackOf20Circles600Steps(benchmark::State& state) {
  constexpr int kMembers = 20;
  constexpr int kFrames = 600;
  for (auto _ : state) {
    state.PauseTiming();
    PlatformSrand(1);
    SeedRuntimeRandom(1);
    auto level = std::make_unique<PhysicsTestLevel>();
    level->AddFloor(0.0f);
    level->world().playerControlClass = LocalPlayerControl::StaticClass();
    PlayerControl* control = level->world().CreateLocalPlayer(0)->GetPlayerControl();
    level->BeginPlay();
    auto* player = level->SpawnAt<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f));
    control->Possess(player);
    player->IgnoreDamage = true;
    auto* group = level->Spawn<NpcGroupActor>();
    group->EngageRange = 5000.0f;
    std::vector<NpcControllerVariantC*> members;
    for (int i = 0; i < kMembers; ++i) {
      auto* member = level->SpawnAt<CustomMotionCharacter>(
          Vector3(-1000.0f + (i % 5) * 500.0f, 1200.0f + (i / 5) * 300.0f, 150.0f));
      auto* controller = level->Spawn<NpcControllerVariantC>();
      controller->Possess(member);
      controller->SetGroup(group);
      group->MemberCharacters.emplace_back(member);
      members.push_back(controller);
    }
    level->Tick(1.0f / 60.0f, 40);  // past the start timers
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      if (frame % 60 == 0)
        for (NpcControllerVariantC* member : members) member->ReactToCharacter(player);
      level->Tick(1.0f / 60.0f);
    }
    state.PauseTiming();
    members.clear();
    level.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kMembers * kFrames);
}
BENCHMARK(BM_PackOf20Circles600Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
