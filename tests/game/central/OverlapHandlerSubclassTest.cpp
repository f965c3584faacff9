// The pursuer: only a player character starts the pursuit; 250 strict to attack, 1000 gives up;
// the attack timer lives only in state 3; the trail drops a marker at once and then every 200;
// reaching a waypoint of its route staggers it, and the stagger hands back to the pursuit.
#include "game/central/OverlapHandlerSubclass.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/central/WaypointActor.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/state/OutsideBaseActorS.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Starts each test with a pursuer standing at x 0 in state 1 and a player 600 away. The checks use
// the state numbers: 1 before any pursuit, 2 pursuing, 3 attacking, 4 given up and returning, 5
// staggered.
struct PursuerTest : testing::Test {
  PhysicsTestLevel test;
  OverlapHandlerSubclass* pursuer = nullptr;
  PlayerCharacterMain* player = nullptr;
  void SetUp() override {
    test.BeginPlay();
    pursuer = test.SpawnAt<OverlapHandlerSubclass>({0, 0, 100});
    pursuer->Mover.MoveSpeed = 0.0f;  // each test places it itself
    player = test.SpawnAt<PlayerCharacterMain>({600, 0, 100});
    player->autoPossessAi = 0;
  }
  void Touch(Actor* other) { pursuer->OnOverlapBegin(pursuer->RootShape, other, nullptr); }
  // Same height and line as the pursuer at x 0, so the x value is the distance itself.
  void PlaceTarget(float distance) { player->SetLocation({distance, 0, 100}, false, nullptr, true); }
  bool AttackTimerOn() { return test.world().GetTimerService().IsTimerActive(pursuer->AttackTimer); }
};

}  // namespace

TEST_F(PursuerTest, OnlyAPlayerCharacterStartsThePursuitAndATouchAgainReplacesTheTarget) {
  auto* other = test.SpawnAt<GameCharacter>({300, 300, 100});
  Touch(other);
  Touch(nullptr);
  EXPECT_EQ(pursuer->State, 1);
  Touch(player);
  EXPECT_EQ(pursuer->State, 2);
  EXPECT_EQ(pursuer->Target.Get(), player);
  auto* second = test.SpawnAt<PlayerCharacterMain>({700, 0, 100});
  second->autoPossessAi = 0;
  // A marker value: entering state 2 again would overwrite it.
  pursuer->TimeInState = 0.5f;
  Touch(second);
  EXPECT_EQ(pursuer->State, 2);
  EXPECT_EQ(pursuer->TimeInState, 0.5f) << "no state change, no entry action";
  EXPECT_EQ(pursuer->Target.Get(), second);
}

TEST_F(PursuerTest, TheRangesAreStrictToAttackAndInclusiveToGiveUp) {
  struct Case {
    float distance;
    int32_t from;
    int32_t to;
  };
  // Rows are distance, state before and state after. 249 starts the attack where 250 does not; 999
  // keeps an attack going although it is past 250; 1000 gives up from either state.
  const Case cases[] = {{250.0f, 2, 2}, {249.0f, 2, 3}, {999.0f, 3, 3}, {1000.0f, 3, 4}, {1000.0f, 2, 4}};
  for (const Case& c : cases) {
    pursuer->SetState(1);
    Touch(player);
    // State 3 is reached through a real frame at 100, not set by hand, so the transition itself
    // starts the attack timer.
    if (c.from == 3) {
      PlaceTarget(100.0f);
      test.Tick(0.02f);
      ASSERT_EQ(pursuer->State, 3);
      ASSERT_TRUE(AttackTimerOn());
    }
    PlaceTarget(c.distance);
    test.Tick(0.02f);
    EXPECT_EQ(pursuer->State, c.to) << c.distance << " from " << c.from;
    EXPECT_EQ(AttackTimerOn(), c.to == 3) << "the attack timer lives only in state 3";
  }
}

TEST_F(PursuerTest, TheAttackStrikesOnlyWhileNear) {
  Touch(player);
  PlaceTarget(100.0f);
  const float full = player->Health;
  float lowest = full;
  for (int frame = 0; frame < 20; ++frame) {
    test.Tick(0.05f);
    // Twenty frames of 0.05 s make one second; the lowest health is kept because regeneration
    // could hide a strike by the end.
    lowest = std::min(lowest, player->Health);
  }
  EXPECT_EQ(pursuer->State, 3);
  EXPECT_TRUE(AttackTimerOn());
  EXPECT_LE(lowest, full - OverlapHandlerSubclass::kAttackDamage + 1.0f) << "struck (the regeneration runs meanwhile)";
}

TEST_F(PursuerTest, ReturningDropsAMarkerAtOnceThenOneEvery200) {
  Touch(player);
  // The player stood at 600, inside the 1000 limit, so it is the lost target and not the distance
  // that ends the pursuit.
  player->Destroy();
  test.Tick(0.02f);
  EXPECT_EQ(pursuer->State, 4) << "no target: lost";
  EXPECT_EQ(pursuer->Mover.ChaseTarget.Get(), nullptr) << "an empty trail leaves no goal";
  test.Tick(0.02f);
  ASSERT_EQ(pursuer->Trail.Num(), 1);
  pursuer->SetLocation({150, 0, 100}, false, nullptr, true);
  test.Tick(0.02f);
  EXPECT_EQ(pursuer->Trail.Num(), 1) << "150 from the marker";
  pursuer->SetLocation({250, 0, 100}, false, nullptr, true);
  test.Tick(0.02f);
  ASSERT_EQ(pursuer->Trail.Num(), 2);
  EXPECT_EQ(pursuer->Trail[1]->PreviousMarker.Get(), pursuer->Trail[0].Get());
}

TEST_F(PursuerTest, TheStaggerEndsInThePursuitEvenWithoutATarget) {
  pursuer->OnWaypointReached(nullptr);
  EXPECT_EQ(pursuer->State, 5);
  test.Tick(0.25f, 3);
  EXPECT_EQ(pursuer->State, 5);
  // Three frames make 0.75 s and the fourth makes 1.0, so the stagger lasts longer than 0.75 s and
  // at most 1.0.
  test.Tick(0.25f);
  EXPECT_EQ(pursuer->State, 2) << "the stagger hands over to the pursuit";
  test.Tick(0.02f);
  EXPECT_EQ(pursuer->State, 4) << "and without a target the next frame gives up";
}

TEST_F(PursuerTest, WalkingItsRouteItIsStaggeredAtTheWaypointAndStepsOnPastIt) {
  auto* post = test.SpawnAt<WaypointActor>({300, 0, 100});
  auto* next = test.SpawnAt<WaypointActor>({300, 2000, 100});
  post->NextWaypoint = next;
  pursuer->Mover.MoveSpeed = 100.0f;
  pursuer->Mover.CurrentWaypoint = post;
  // Moved far behind, so no touch can start a pursuit on the way.
  player->SetLocation({-2000, 0, 100}, false, nullptr, true);
  int frames = 0;
  // The cap of 60 frames ends the loop if the waypoint is never reached. At 10 units a frame, ten
  // frames cover 100 of the 300.
  while (pursuer->State == 1 && frames < 60) {
    test.Tick(0.1f);
    ++frames;
  }
  EXPECT_EQ(pursuer->State, 5) << "staggered on arrival";
  EXPECT_GT(frames, 10) << "only once it came within the arrival radius";
  EXPECT_EQ(pursuer->Mover.CurrentWaypoint.Get(), next);
}
