// The watcher: its speeds per state, the alert when the player's character comes near, and the
// state it remembers.
#include "game/characters/GameCharacterVariantC.h"

#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "runtime/object/Objects.h"
#include "runtime/ai/AiControl.h"
#include "runtime/platform/Random.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Each test gets a fresh level with a floor, one local player and a watcher that an AiControl
// possesses. No player character is spawned here, so a test that needs one spawns and possesses it
// itself.
struct WatcherTest : testing::Test {
  static constexpr float kStep = 1.0f / 60.0f;
  PhysicsTestLevel test;
  GameCharacterVariantC* watcher = nullptr;
  void SetUp() override {
    test.AddFloor();
    // This has to precede CreateLocalPlayer, which makes the control: the holding test casts the
    // first local control to LocalPlayerControl and calls through the result without a null check.
    test.world().playerControlClass = LocalPlayerControl::StaticClass();
    test.world().CreateLocalPlayer(0);
    test.BeginPlay();
    watcher = test.SpawnAt<GameCharacterVariantC>({0, 0, 100});
    auto* controller = test.Spawn<AiControl>();
    controller->Possess(watcher);
  }
};

TEST_F(WatcherTest, StateSpeedsAreZeroButAHundredForTwoToFourAndThreeHundredForFive) {
  // The index is the state, so expected[5] = 300 is the speed of state 5. A new state needs an
  // entry here, a longer loop and a new Num().
  const float expected[] = {0, 0, 100, 100, 100, 300, 0, 0, 0};
  for (uint8_t key = 0; key <= 8; ++key) EXPECT_EQ(watcher->GetStateSpeed(key), expected[key]) << int(key);
  EXPECT_EQ(watcher->StateSpeeds.Num(), 9);
  EXPECT_EQ(watcher->GetStateSpeed(9), 0.0f) << "a key it does not hold";
  EXPECT_EQ(watcher->LastPlayerHoldTime, -100.0f);
}

TEST_F(WatcherTest, AnIdleWatcherAlertsWhenThePlayerComesWithinItsRadiusOrAtOnceWithoutOne) {
  auto* player = test.SpawnAt<PlayerCharacterMain>({3000, 0, 100});
  test.world().GetFirstLocalPlayerControl()->Possess(player);
  test.Tick(kStep, 3);
  EXPECT_EQ(watcher->BehaviourState, 0) << "far beyond 1500";
  player->SetLocation({1400, 0, 100});
  test.Tick(kStep);
  EXPECT_EQ(watcher->BehaviourState, 1);
  // Back to idle, so that the 1 expected below must come from a second alert and cannot be left
  // over from the first.
  watcher->SetBehaviourState(0);
  watcher->DetectRadius = 0.0f;
  player->SetLocation({30000, 0, 100});
  test.Tick(kStep);
  EXPECT_EQ(watcher->BehaviourState, 1) << "no radius: any player character alerts it";
}

TEST_F(WatcherTest, SettingTheSameStateStillRecordsItAsThePrevious) {
  watcher->SetBehaviourState(3);
  // The first call leaves 3 as the current state; the repeat copies that 3 into
  // PreviousBehaviourState. If equal states were skipped, the previous one would not become 3.
  watcher->SetBehaviourState(3);
  EXPECT_EQ(watcher->PreviousBehaviourState, 3);
  EXPECT_FALSE(watcher->IsPreviousStateOtherThan(3));
  EXPECT_TRUE(watcher->IsStateOtherThan(5));
}

TEST_F(WatcherTest, FacingAlongItsWayItWalksAtTheFullStateSpeed) {
  watcher->SetBehaviourState(5);
  test.Tick(kStep);
  EXPECT_EQ(watcher->FacingAngle, 0.0f);
  EXPECT_EQ(watcher->GetCharacterMovement()->maxWalkSpeed, 300.0f);
  watcher->SetBehaviourState(7);
  test.Tick(kStep);
  EXPECT_EQ(watcher->GetCharacterMovement()->maxWalkSpeed, 0.0f);
}

}  // namespace

TEST_F(WatcherTest, ItRemembersWhenThePlayersCharacterWasLastSeenHolding) {
  auto* player = test.SpawnAt<PlayerCharacterMain>({3000, 0, 100});
  player->autoPossessAi = 0;
  test.world().GetFirstLocalPlayerControl()->Possess(player);
  auto* parts = CastObject<HeldObjectComponent>(player->HeldObjects);
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(watcher->LastPlayerHoldTime, -100.0f);
  EXPECT_FALSE(GameCharacterVariantC::IsCharacterHoldingObject(nullptr));
  watcher->NotePlayerHolding(player);
  EXPECT_EQ(watcher->LastPlayerHoldTime, 0.0f) << "not holding: 0";
  // The clock has barely started, so a recorded 0 lies well within 100 seconds, yet the answer is
  // false: the elapsed time alone does not decide it.
  EXPECT_FALSE(watcher->WasPlayerHoldingWithin(100.0f));
  parts->Held = test.SpawnAt<HoldableActor>({3000, 0, 300});
  // Moves the clock off 0, so that the time recorded for a real hold differs from the 0 recorded
  // for empty hands.
  test.Tick(1.0f);
  const float seen = test.world().GetTimeSeconds();
  // The control's character-state announcement makes the watcher look again.
  CastObject<LocalPlayerControl>(test.world().GetFirstLocalPlayerControl())->BroadcastCharacterState(1);
  EXPECT_EQ(watcher->LastPlayerHoldTime, seen);
  EXPECT_TRUE(watcher->WasPlayerHoldingWithin(0.5f));
  test.Tick(1.0f);
  EXPECT_FALSE(watcher->WasPlayerHoldingWithin(0.5f)) << "strictly less than the seconds ago";
  EXPECT_TRUE(watcher->WasPlayerHoldingWithin(2.0f));
  EXPECT_NEAR(watcher->GetTimeSincePlayerHold(), 1.0f, 1e-4f);
  player->IsCaught = true;
  EXPECT_FALSE(GameCharacterVariantC::IsCharacterHoldingObject(player)) << "a caught character holds nothing";
  // The recorded hold is still about 1 s old and the same query was true above. Only IsCaught has
  // changed, so the query also depends on the character's present state.
  EXPECT_FALSE(watcher->WasPlayerHoldingWithin(2.0f));
}
