// The shipped stalker yard: the stalker patrols, chases the player's main character standing in
// the open, catches it three times and leaves the level; the same seed gives the same course.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/HidingSpotActor.h"
#include "game/characters/NpcControllerVariantA.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterVariantA.h"
#include "runtime/platform/Random.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

// Plays the level from a given seed and turns what happens into a record that can be compared.
// RunYard prepares the random sources, loads and starts the level, finds the stalker and its
// controller, then advances time in fixed steps and samples the controller after each one. The
// record is returned by value, so the test can hold several runs side by side and compare them
// field by field.
constexpr float kStep = 1.0f / 30.0f;

struct StalkerRun {
  bool loaded = false;
  bool playerIsMain = false;
  int spots = 0;
  std::set<int> states;
  std::vector<int> catchFrames;
  int leftFrame = -1;
  bool eliminated = false;
};

StalkerRun RunYard(unsigned seed, int frames) {
  StalkerRun run;
  // Both generators are seeded before the world is built, so draws made while loading or starting
  // play also repeat from the seed.
  PlatformSrand(seed);
  SeedRuntimeRandom(seed);
  LocalControlWorldIn<TestWorld> game{LocalPlayerControl::StaticClass(), u"StalkerYard"};
  run.loaded = game.test.loadedActors > 0;
  if (!run.loaded) return run;
  game.BeginPlay();
  auto* player = CastObject<GameCharacter>(game.control->GetPawn());
  run.playerIsMain = CastObject<PlayerCharacterMain>(player) != nullptr;
  PlayerCharacterVariantA* stalker = nullptr;
  game.test.world().ForEachActor([&](Actor* actor) {
    if (auto* s = CastObject<PlayerCharacterVariantA>(actor)) stalker = s;
    if (CastObject<HidingSpotActor>(actor)) ++run.spots;
  });
  if (!stalker) return run;
  // The stalker can be destroyed inside a tick; the weak pointer then reads as empty, which stops
  // the loop and is what eliminated reports.
  WeakObjectPtr<PlayerCharacterVariantA> watched(stalker);
  auto* controller = CastObject<NpcControllerVariantA>(stalker->GetController());
  if (!controller) return run;
  WeakObjectPtr<NpcControllerVariantA> control(controller);
  int catches = 0;
  for (int frame = 0; frame < frames && watched; ++frame) {
    game.test.Tick(kStep);
    if (!control) break;
    run.states.insert(NpcControllerVariantA::StateNumber(control->GetCurrentStateName()));
    // One frame is recorded per rise over the highest count so far: counts 0, 1, 1, 2 on frames 0
    // to 3 give the entries 1 and 3.
    if (control->CatchCount > catches) catches = control->CatchCount, run.catchFrames.push_back(frame);
    if (run.leftFrame < 0 && control->InState(13)) run.leftFrame = frame;
  }
  run.eliminated = !watched;
  return run;
}

TEST(StalkerYardWorldTest, TheStalkerPatrolsChasesCatchesThriceAndLeaves) {
  // 240 seconds at 30 steps a second is a limit of 7200 frames; the run ends sooner once the
  // stalker is gone.
  const StalkerRun run = RunYard(11, 30 * 240);
  ASSERT_TRUE(run.loaded);
  EXPECT_TRUE(run.playerIsMain);
  EXPECT_EQ(run.spots, 2);
  EXPECT_TRUE(run.states.count(4)) << "patrols";
  EXPECT_TRUE(run.states.count(7)) << "chases";
  EXPECT_EQ(run.catchFrames.size(), 3u);
  EXPECT_GE(run.leftFrame, 0);
  EXPECT_TRUE(run.eliminated);

  const StalkerRun again = RunYard(11, 30 * 240);
  const StalkerRun third = RunYard(11, 30 * 240);
  EXPECT_EQ(again.catchFrames, third.catchFrames);
  EXPECT_EQ(again.catchFrames, run.catchFrames);
  EXPECT_EQ(again.leftFrame, run.leftFrame);
}

}  // namespace
