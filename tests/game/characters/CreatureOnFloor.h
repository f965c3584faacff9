#pragma once
// What the creature controller tests share: a floor, the local player with the game's control,
// play begun, one creature with its controller, both random streams seeded by the suite (each
// suite keeps the seed its figures were found with), handed back as they were when the set-up goes.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/platform/Random.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/PhysicsTestLevel.h"
#include "tests/support/ScopedRandomSeeds.h"

struct CreatureOnFloor {
  const ScopedRandomSeeds seeds_;  // first made, last gone
  PhysicsTestLevel test;
  AiControlledCharacter* creature = nullptr;
  CharacterAiController* controller = nullptr;

  void SetUpCreature(uint32_t seed) {
    PlatformSrand(seed);
    SeedRuntimeRandom(seed);
    test.AddFloor();
    test.world().playerControlClass = LocalPlayerControl::StaticClass();
    test.world().CreateLocalPlayer(0);
    test.BeginPlay();
    creature = test.SpawnAt<AiControlledCharacter>({0, 0, 100});
    controller = CastObject<CharacterAiController>(creature->GetController());
    ASSERT_NE(controller, nullptr);
  }
  // A character held by the local player's control.
  GameCharacter* PlayerCharacter(const Vector3& at) {
    auto* character = test.SpawnAt<PlayerCharacterMain>(at, Rotation(0, 180, 0));
    test.world().GetFirstLocalPlayerControl()->Possess(character);
    return character;
  }
};
