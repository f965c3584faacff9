// The shipped creature yard: the player's main character in the open, the creature of the
// shipped class aiming, poising, charging and reaching it, and its attack dealing the blow
// through the character's damage intake; the same seed gives the same frames.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/platform/Random.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The recorded course of one run of the yard.
struct YardRun {
  bool loaded = false;
  bool playerIsMain = false;
  std::set<int> creatureStates;
  int reachedFrame = -1;  // the first frame in state 5
  int hitFrame = -1;      // the frame the player's health fell
  float healthAfter = -1.0f;
  float cooldownAfter = 0.0f;
};

AiControlledCharacter* FindCreature(World& world) {
  AiControlledCharacter* found = nullptr;
  world.ForEachActor([&](Actor* actor) {
    if (!found) found = CastObject<AiControlledCharacter>(actor);
  });
  return found;
}

YardRun RunYard(unsigned seed, int frames) {
  YardRun run;
  PlatformSrand(seed);
  SeedRuntimeRandom(seed);
  LocalControlWorldIn<TestWorld> game{LocalPlayerControl::StaticClass(), u"CreatureYard"};
  run.loaded = game.test.loadedActors > 0;
  if (!run.loaded) return run;
  game.BeginPlay();
  auto* player = CastObject<GameCharacter>(game.control->GetPawn());
  run.playerIsMain = CastObject<PlayerCharacterMain>(player) != nullptr;
  AiControlledCharacter* creature = FindCreature(game.test.world());
  if (!player || !creature) return run;
  const float start = player->Health;
  for (int frame = 0; frame < frames && run.hitFrame < 0; ++frame) {
    game.test.Tick(kStep);
    run.creatureStates.insert(creature->AiState);
    if (creature->AiState == 5 && run.reachedFrame < 0) run.reachedFrame = frame;
    if (player->Health < start) run.hitFrame = frame;
  }
  run.healthAfter = player->Health;
  if (auto* controller = CastObject<CharacterAiController>(creature->GetController()))
    run.cooldownAfter = controller->ActionCooldown;
  return run;
}

TEST(CreatureYardWorldTest, TheCreatureAimsChargesReachesThePlayerAndStrikesThroughItsIntake) {
  const YardRun run = RunYard(5, 60 * 40);
  ASSERT_TRUE(run.loaded);
  EXPECT_TRUE(run.playerIsMain) << "the level's rules give the player its main character";
  for (int state : {1, 2, 3, 5}) EXPECT_TRUE(run.creatureStates.count(state)) << "state " << state;
  EXPECT_GE(run.reachedFrame, 0);
  EXPECT_GT(run.hitFrame, run.reachedFrame) << "the blow lands at the end of the attack";
  EXPECT_EQ(run.healthAfter, 0.0f) << "a lethal blow through the damage intake";
  EXPECT_NEAR(run.cooldownAfter, 5.0f, 0.05f);
}

TEST(CreatureYardWorldTest, TheSameSeedGivesTheSameHitFrames) {
  const YardRun first = RunYard(9, 60 * 40);
  const YardRun second = RunYard(9, 60 * 40);
  ASSERT_GE(first.hitFrame, 0);
  EXPECT_EQ(first.reachedFrame, second.reachedFrame);
  EXPECT_EQ(first.hitFrame, second.hitFrame);
}

}  // namespace
