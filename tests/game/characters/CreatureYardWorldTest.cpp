// The shipped creature yard: the player's main character in the open, the creature of the
// shipped class aiming, poising, charging and reaching it, and its attack dealing the blow
// through the character's damage intake; the same seed gives the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/CustomMotionCharacter.h"
#include "game/characters/NpcControllerVariantC.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/platform/Random.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

// A fixed step, not measured time, so that a seed alone decides the course of a run.
constexpr float kStep = 1.0f / 60.0f;

// The recorded course of one run of the yard.
struct YardRun {
  bool loaded = false;
  bool playerIsMain = false;
  std::set<int> creatureStates;
  // Stays at -1 when it never happens, like hitFrame below, so the tests can tell "never" from
  // frame 0.
  int reachedFrame = -1;  // the first frame in state 5
  int hitFrame = -1;      // the frame the player's health fell
  float healthAfter = -1.0f;
  float cooldownAfter = 0.0f;
};

// The visit covers all actors and is not stopped early, so the check on found keeps the first
// creature in visiting order. Returns null when the world has none.
AiControlledCharacter* FindCreature(World& world) {
  AiControlledCharacter* found = nullptr;
  world.ForEachActor([&](Actor* actor) {
    if (!found) found = CastObject<AiControlledCharacter>(actor);
  });
  return found;
}

// Runs the yard until the player's health first falls or the frames run out. An early return
// leaves the defaults in place, so a level that failed to load shows as loaded being false.
YardRun RunYard(unsigned seed, int frames) {
  YardRun run;
  // Both random streams are seeded before the world is made, so draws during loading and the start
  // of play repeat as well.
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
    // Only the first frame in state 5 is kept; the creature may remain in it for many frames
    // before the blow.
    if (creature->AiState == 5 && run.reachedFrame < 0) run.reachedFrame = frame;
    if (player->Health < start) run.hitFrame = frame;
  }
  run.healthAfter = player->Health;
  // Read in the same frame as the hit, because the loop ends there, so the cooldown has had almost
  // no time to run down.
  if (auto* controller = CastObject<CharacterAiController>(creature->GetController()))
    run.cooldownAfter = controller->ActionCooldown;
  return run;
}

// The pack's course with the player standing near it (the creature taken out of the yard).
struct PackRun {
  int members = 0;
  // The highest number seen in any single frame, not a total over the run, which is what "one at a
  // time" has to be measured by.
  int mostAttackingAtOnce = 0;
  int mostCircling = 0;
  // Filled together with hitDamages, so the same index in both describes the same hit.
  std::vector<int> hitFrames;
  std::vector<float> hitDamages;
};

PackRun RunPack(unsigned seed, int frames) {
  PackRun run;
  PlatformSrand(seed);
  SeedRuntimeRandom(seed);
  LocalControlWorldIn<TestWorld> game{LocalPlayerControl::StaticClass(), u"CreatureYard"};
  if (game.test.loadedActors <= 0) return run;
  game.BeginPlay();
  auto* player = CastObject<GameCharacter>(game.control->GetPawn());
  // Without the creature, its lethal blow cannot end the run or be counted as one of the pack's
  // hits.
  if (AiControlledCharacter* creature = FindCreature(game.test.world())) game.test.world().RemoveActor(creature);
  if (!player) return run;
  player->SetLocation({1500, 800, 100});
  // Gathered once before the loop, so members is the size of the pack as play begins.
  std::vector<NpcControllerVariantC*> controllers;
  game.test.world().ForEachActor([&](Actor* actor) {
    if (auto* member = CastObject<CustomMotionCharacter>(actor))
      if (auto* controller = CastObject<NpcControllerVariantC>(member->GetController())) controllers.push_back(controller);
  });
  run.members = static_cast<int>(controllers.size());
  float health = player->Health;
  for (int frame = 0; frame < frames; ++frame) {
    game.test.Tick(kStep);
    int attacking = 0, circling = 0;
    for (NpcControllerVariantC* c : controllers) {
      // A controller without a state machine counts as 0; otherwise the true or false of the
      // comparison adds 1 or 0.
      attacking += c->StateMachine && c->StateMachine->IsInState(NpcControllerVariantC::AttackState());
      circling += c->StateMachine && c->StateMachine->IsInState(NpcControllerVariantC::CircleState());
    }
    run.mostAttackingAtOnce = std::max(run.mostAttackingAtOnce, attacking);
    run.mostCircling = std::max(run.mostCircling, circling);
    if (player->Health < health) {
      run.hitFrames.push_back(frame);
      run.hitDamages.push_back(health - player->Health);
    }
    // Updated after every frame, not only after a hit, so each fall is measured from the frame
    // before. If health went from 50 back up to 60 and then to 0, the hit would count as 60.
    health = player->Health;
  }
  return run;
}

TEST(CreatureYardWorldTest, ThePackCirclesThePlayerAndOneMemberAtATimeDashesThroughIt) {
  // 60 steps a second for 40 seconds, which makes 2400 frames.
  const PackRun run = RunPack(5, 60 * 40);
  EXPECT_EQ(run.members, 3);
  EXPECT_GE(run.mostCircling, 2) << "the pack circles together";
  EXPECT_EQ(run.mostAttackingAtOnce, 1) << "one member at a time";
  // Fatal on failure because the checks below index the first damage.
  ASSERT_GE(run.hitFrames.size(), 2u) << "dashes that went through the player";
  // The player's regeneration runs in the same frames, so the figures are within a frame's worth.
  EXPECT_NEAR(run.hitDamages[0], 50.0f, 1.0f) << "a member's first hit";
  // Looked for anywhere in the list, as other members' hits may come between one member's first
  // and second.
  EXPECT_TRUE(std::any_of(run.hitDamages.begin(), run.hitDamages.end(), [](float d) { return std::fabs(d - 100.0f) < 1.0f; }))
      << "a member's second hit deals 100";
}

TEST(CreatureYardWorldTest, TheCreatureAimsChargesReachesThePlayerAndStrikesThroughItsIntake) {
  const YardRun run = RunYard(5, 60 * 40);
  ASSERT_TRUE(run.loaded);
  EXPECT_TRUE(run.playerIsMain) << "the level's rules give the player its main character";
  // Only the visit to each state is checked; the set does not keep their order or how long they
  // lasted.
  for (int state : {1, 2, 3, 5}) EXPECT_TRUE(run.creatureStates.count(state)) << "state " << state;
  EXPECT_GE(run.reachedFrame, 0);
  EXPECT_GT(run.hitFrame, run.reachedFrame) << "the blow lands at the end of the attack";
  EXPECT_EQ(run.healthAfter, 0.0f) << "a lethal blow through the damage intake";
  // The tolerance of 0.05 covers three steps of 1/60 s, room for the little time that may pass
  // between the start of the cooldown and the reading.
  EXPECT_NEAR(run.cooldownAfter, 5.0f, 0.05f);
}

TEST(CreatureYardWorldTest, TheSameSeedGivesTheSameHitFrames) {
  const YardRun first = RunYard(9, 60 * 40);
  const YardRun second = RunYard(9, 60 * 40);
  // Two runs without a hit would both read -1 and compare equal, so one real hit is required
  // first.
  ASSERT_GE(first.hitFrame, 0);
  EXPECT_EQ(first.reachedFrame, second.reachedFrame);
  EXPECT_EQ(first.hitFrame, second.hitFrame);
}

}  // namespace
