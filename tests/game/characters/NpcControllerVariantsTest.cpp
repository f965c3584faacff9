/*
 * Spawns the three NPC controller variants in a physics level, checks the values they start with,
 * then checks how variant B tells the player's character from others. The fixture lays a floor and
 * begins play before a test body runs, so controllers are spawned into a level already in play.
 * The first two tests only read freshly spawned controllers. The last one possesses characters,
 * hands sightings and noises to the controller by direct calls, and reads back its target, marker,
 * alertness and AI memory.
 */
#include <gtest/gtest.h>

#include "game/characters/NpcControllerVariantA.h"
#include "game/characters/NpcControllerVariantB.h"
#include "game/characters/NpcControllerVariantC.h"
#include "game/characters/GameCharacter.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "tests/game/characters/NpcTestLevel.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

struct NpcControllerVariantsTest : testing::Test {
  PhysicsTestLevel test;
  void SetUp() override {
    test.AddFloor();
    test.BeginPlay();
  }
};

TEST_F(NpcControllerVariantsTest, EachVariantChangesOnlyItsOwnBaseDefaults) {
  const NpcControllerVariantA& a = *test.Spawn<NpcControllerVariantA>();
  const NpcControllerVariantB& b = *test.Spawn<NpcControllerVariantB>();
  const NpcControllerVariantC& c = *test.Spawn<NpcControllerVariantC>();
  // The reference is to the base class, so one loop can read the same base fields of three
  // different types. Variant A alone raises hearing, 400 against 300, and variant B alone raises
  // flagged sight, 400 against 200.
  struct Row {
    const NpcControllerBase& controller;
    bool subclassFlag, keepSpeeds;
    float hearing, flaggedSight;
  } rows[] = {{a, true, true, 400.0f, 200.0f}, {b, true, false, 300.0f, 400.0f}, {c, false, false, 300.0f, 200.0f}};
  int index = 0;
  for (const Row& row : rows) {
    // The index names the failing row: 0 is variant A, 1 is B and 2 is C.
    SCOPED_TRACE(index++);
    EXPECT_EQ(row.controller.SubclassFlag, row.subclassFlag);
    EXPECT_EQ(row.controller.KeepSpeeds, row.keepSpeeds);
    EXPECT_EQ(row.controller.HearingReactRange, row.hearing);
    EXPECT_EQ(row.controller.FlaggedSightRange, row.flaggedSight);
    EXPECT_EQ(row.controller.PairSearchRadius, 10000.0f);
    EXPECT_EQ(row.controller.GetSuspensionTime(), -1.0f);
  }
  EXPECT_EQ(c.LogicAsset, nullptr);
}

TEST_F(NpcControllerVariantsTest, VariantMembersStartAtTheirFigures) {
  const NpcControllerVariantA& a = *test.Spawn<NpcControllerVariantA>();
  EXPECT_EQ(a.SpotOffset, 130.0f);
  EXPECT_EQ(a.CloseSpotOffset, 80.0f);
  EXPECT_EQ(a.MinimumSearchDistance, 400.0f);
  EXPECT_EQ(a.SearchRadius, 1800.0f);
  EXPECT_EQ(a.GiveUpTime, 5.0f);
  EXPECT_EQ(a.NoticeDistance, 1000.0f);
  // 0.02 and 0.2 have no exact binary form, so they are compared with a small tolerance; the whole
  // numbers around them are compared exactly.
  EXPECT_FLOAT_EQ(a.RareStrikeChance, 0.02f);
  EXPECT_EQ(a.SpotReactionChance, 1.0f);
  EXPECT_FLOAT_EQ(a.SpeedBoostFactor, 0.2f);
  EXPECT_EQ(a.BoostTimePerCatch, 35.0f);
  EXPECT_EQ(a.WaitTime, 3.0f);
  EXPECT_EQ(a.WalkSpeed, 80.0f);
  EXPECT_EQ(a.AttackRange, 250.0f);
  EXPECT_EQ(a.CatchCount, 0);
  EXPECT_NE(a.StateMachine, nullptr);  // its start of play builds the machine

  const NpcControllerVariantC& c = *test.Spawn<NpcControllerVariantC>();
  EXPECT_EQ(c.WindUpExtraTime, 2.0f);
  EXPECT_EQ(c.RecoveryTime, 1.0f);
  EXPECT_EQ(c.EngageMemory, 10.0f);
  EXPECT_EQ(c.AttemptsLeft, 5);
  EXPECT_EQ(c.CircleSide, 1.0f);
  EXPECT_EQ(c.HitCount, 0);
  EXPECT_FALSE(c.StartTimer.IsValid());
  EXPECT_EQ(c.PathPoints.Num(), 0);
  EXPECT_EQ(c.SweepIgnoreList.Num(), 0);
}

// Variant B reacts to the player's character only; others seen are remembered, others heard
// are ignored.
TEST_F(NpcControllerVariantsTest, ThePlayerOnlyVariantIgnoresOtherNoisesButRemembersOthersSeen) {
  GameCharacter* self = test.SpawnAt<GameCharacter>({0, 0, 100});
  auto* controller = test.Spawn<NpcControllerVariantB>();
  ASSERT_TRUE(controller->Possess(self));
  GameCharacter* npc = test.SpawnAt<GameCharacter>({1000, 0, 100});
  test.Spawn<NpcControllerBase>()->Possess(npc);
  // Read after possession and before the noises, so a difference can only come from the two calls
  // below.
  const Vector3 markerAt = controller->GetMarkerLocation();

  controller->ReactToCharacterAtPoint(npc, {1000, 0, 100}, 1.0f);  // far: would move the marker
  controller->ReactToCharacterAtPoint(npc, {100, 0, 100}, 1.0f);   // near: would take the target
  EXPECT_EQ(controller->GetTarget(), nullptr);
  EXPECT_EQ(controller->GetMarkerLocation(), markerAt);
  EXPECT_EQ(controller->GetAlertness(), 0.0f);

  AiMemory* memory = controller->GetAiMemory();
  controller->ReactToCharacter(npc);
  EXPECT_EQ(controller->GetTarget(), nullptr);
  EXPECT_EQ(memory->GetObjectValue(NpcControllerBase::NoticedCharacterKey()), npc);

  GameCharacter* player = test.SpawnAt<GameCharacter>({200, 0, 100});
  // Possession through the local player's control is what makes this character the player's; the
  // steps above run without it.
  ASSERT_TRUE(LocalPlayerOf(test)->GetPlayerControl()->Possess(player));
  controller->ReactToCharacterAtPoint(player, player->GetLocation(), 1.0f);
  EXPECT_EQ(controller->GetTarget(), player);
  // Without this the next check would pass on the target left by the noise and prove nothing about
  // sight.
  controller->ForgetTarget(true);
  controller->ReactToCharacter(player);
  EXPECT_EQ(controller->GetTarget(), player);
}

}  // namespace
