/*
 * Drives the controller of one possessed character with direct calls and short frames, then reads
 * back its target, alert mode, alertness and AI memory. Taking a target also turns alert mode on
 * and fills the target keys; the frames run down the timers, drop dead targets and carry a visit
 * forward. Checks that depend on elapsed time or on a lost target must tick before they read.
 */
#include "game/central/NpcControllerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/characters/GameCharacter.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/physics/CharacterMovementComponent.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

struct NpcControllerBaseTest : testing::Test {
  static constexpr float kStep = 1.0f / 60.0f;
  PhysicsTestLevel test;
  NpcControllerBase* controller = nullptr;
  GameCharacter* npc = nullptr;
  void SetUp() override {
    test.AddFloor();
    test.BeginPlay();
    npc = test.SpawnAt<GameCharacter>({0, 0, 100});
    controller = test.Spawn<NpcControllerBase>();
    ASSERT_TRUE(controller->Possess(npc));
  }
  GameCharacter* Other(const Vector3& at) { return test.SpawnAt<GameCharacter>(at); }
  void MakeStealthy(GameCharacter* c) { c->SetCharacterFlagBit(NpcTuning::StealthFlagBit); }
};

TEST_F(NpcControllerBaseTest, StartsWithTheDefaultsAndNoSuspension) {
  NpcControllerBase& fresh = *test.Spawn<NpcControllerBase>();
  EXPECT_EQ(fresh.PairSearchRadius, 10000.0f);
  EXPECT_EQ(fresh.FlaggedSightRange, 200.0f);
  EXPECT_EQ(fresh.RangeSettingB, 1500.0f);
  EXPECT_EQ(fresh.HearingReactRange, 300.0f);
  EXPECT_FLOAT_EQ(fresh.SightScale, 0.8f);
  EXPECT_EQ(fresh.GetSuspensionTime(), -1.0f);
  EXPECT_TRUE(fresh.IsLogicActive());
  EXPECT_FALSE(fresh.IsAlertMode());
  EXPECT_EQ(fresh.GetAlertness(), 0.0f);
  EXPECT_EQ(fresh.TargetCooldown, 0.0f);
}

TEST_F(NpcControllerBaseTest, ANegativeOrNonFiniteSuspensionMeansNone) {
  // NaN compares unequal to everything, so reading back exactly -1 shows the bad value was
  // replaced, not stored.
  for (float bad : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    controller->SetSuspensionTime(bad);
    EXPECT_EQ(controller->GetSuspensionTime(), -1.0f) << bad;
    test.Tick(kStep);
    EXPECT_TRUE(controller->IsLogicActive()) << bad;
  }
  controller->SetSuspensionTime(0.1f);
  // Of the 0.1 s, one frame uses about 0.017, so the logic stays off; after eleven frames about
  // 0.18 s has passed and it is on again.
  test.Tick(kStep);
  EXPECT_FALSE(controller->IsLogicActive());
  test.Tick(kStep, 10);
  EXPECT_TRUE(controller->IsLogicActive());
}

TEST_F(NpcControllerBaseTest, ARepeatedAlertModeRaisesNothing) {
  controller->SetAlertMode(true);
  controller->SetAlertMode(true);
  EXPECT_EQ(controller->GetAlertChangeCount(), 1);
  controller->SetAlertMode(false);
  controller->SetAlertMode(false);
  EXPECT_EQ(controller->GetAlertChangeCount(), 2);
}

TEST_F(NpcControllerBaseTest, ACooldownAboveZeroBlocksEveryTarget) {
  GameCharacter* other = Other({100, 0, 100});
  controller->TargetCooldown = 0.5f;
  EXPECT_FALSE(controller->TryAcquireTarget(other, true));
  controller->ReactToCharacter(other);
  EXPECT_EQ(controller->GetTarget(), nullptr);
  test.Tick(kStep, 40);  // the cool-down runs out while the logic is active
  // Forty frames are about 0.67 s against 0.5, so an exact 0 also shows the timer stops there and
  // does not run on to about -0.17.
  EXPECT_EQ(controller->TargetCooldown, 0.0f);
  EXPECT_TRUE(controller->TryAcquireTarget(other, false));
  EXPECT_EQ(controller->GetTarget(), other);
  EXPECT_TRUE(controller->IsAlertMode());
  AiMemory* memory = controller->GetAiMemory();
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->GetObjectValue(NpcControllerBase::TargetKey()), other);
  EXPECT_TRUE(memory->HasValue(NpcControllerBase::TargetLocationKey()));
}

TEST_F(NpcControllerBaseTest, AStealthyStillCharacterWithinTheFlaggedRangeIsNotTaken) {
  GameCharacter* still = Other({150, 0, 100});
  MakeStealthy(still);
  // At 150 it is inside the default flagged range of 200 and it has no speed, so both conditions
  // for ignoring it hold.
  controller->ReactToCharacter(still);
  EXPECT_EQ(controller->GetTarget(), nullptr);
  // Moving fast enough within the range gets it noticed.
  still->GetCharacterMovement()->velocity = Vector3(300, 0, 0);
  controller->ReactToCharacter(still);
  EXPECT_EQ(controller->GetTarget(), still);
  // The current target is never filtered this way.
  still->GetCharacterMovement()->velocity = Vector3();
  controller->ReactToCharacter(still);
  EXPECT_EQ(controller->GetTarget(), still);
}

TEST_F(NpcControllerBaseTest, ANoiseWithinHearingRangeTriesTheTargetAndKeepsTheMarker) {
  ASSERT_NE(controller->GetMarker(), nullptr);
  const Vector3 markerAt = controller->GetMarker()->GetLocation();
  GameCharacter* near = Other({200, 0, 100});
  // 200 away is inside the default hearing range of 300: the character becomes the target, so
  // neither the marker nor the alertness changes.
  controller->ReactToCharacterAtPoint(near, near->GetLocation(), 1.0f);
  EXPECT_EQ(controller->GetTarget(), near);
  EXPECT_EQ(controller->GetMarker()->GetLocation(), markerAt);
  EXPECT_EQ(controller->GetAlertness(), 0.0f);

  // A farther noise moves the marker and raises alertness instead.
  controller->ForgetTarget(true);
  GameCharacter* far = Other({1000, 0, 100});
  // The noise is 1000 away, past the 300, so no target is taken; the old one was forgotten first,
  // or the null check below would still see it.
  controller->ReactToCharacterAtPoint(far, Vector3(1000, 0, 0), 1.0f);
  EXPECT_EQ(controller->GetTarget(), nullptr);
  EXPECT_EQ(controller->GetMarker()->GetLocation(), Vector3(1000, 0, 0));
  EXPECT_GT(controller->GetAlertness(), 0.0f);
}

TEST_F(NpcControllerBaseTest, AlertnessDecaysAndTheAlertHoldKeyKeepsAlertMode) {
  controller->SetAlertness(NpcTuning::AlertnessCap);
  test.Tick(kStep);
  EXPECT_TRUE(controller->IsAlertMode());
  // The key holds alert mode as long as it names an object; the NPC itself serves here.
  controller->GetAiMemory()->SetObjectValue(NpcControllerBase::AlertHoldKey(), npc);
  // Starting exactly at the threshold, one frame of decay is enough to go below it, so only the
  // hold key can explain the alert mode that remains.
  controller->SetAlertness(NpcTuning::CalmThreshold);
  test.Tick(kStep);
  EXPECT_TRUE(controller->IsAlertMode());
  controller->GetAiMemory()->SetObjectValue(NpcControllerBase::AlertHoldKey(), nullptr);
  test.Tick(kStep);
  EXPECT_FALSE(controller->IsAlertMode());
  EXPECT_LT(controller->GetAlertness(), NpcTuning::CalmThreshold);
}

TEST_F(NpcControllerBaseTest, ADeadOrDestroyedTargetIsDroppedOnTheNextFrameWithAlertnessZero) {
  // The second round acquires a new target right after the first was dropped, so a drop must not
  // leave a cool-down that blocks it.
  for (bool destroy : {false, true}) {
    GameCharacter* other = Other({100, 0, 100});
    ASSERT_TRUE(controller->TryAcquireTarget(other, false));
    controller->SetAlertness(0.7f);
    if (destroy)
      test.world().RemoveActor(other);
    else
      other->Health = 0.0f;
    test.Tick(kStep);
    EXPECT_EQ(controller->GetTarget(), nullptr) << destroy;
    EXPECT_EQ(controller->GetAlertness(), 0.0f) << destroy;
    EXPECT_FALSE(controller->IsAlertMode()) << destroy;
    EXPECT_EQ(controller->GetAiMemory()->GetObjectValue(NpcControllerBase::TargetKey()), nullptr) << destroy;
    EXPECT_FALSE(controller->GetAiMemory()->HasValue(NpcControllerBase::TargetLocationKey())) << destroy;
  }
}

TEST_F(NpcControllerBaseTest, AVisitWaitsAtThePointThenClearsItsKeys) {
  Actor* point = test.SpawnAt<GameCharacter>({500, 0, 100});
  AiMemory* memory = controller->GetAiMemory();
  controller->StartVisit(point, 100.0f, 0.1f);
  test.Tick(kStep);
  EXPECT_TRUE(controller->HeadingToPoint);  // still far from the point
  EXPECT_FALSE(controller->Waiting);
  // Widening the radius to 1000 brings the point at 500 inside it without walking there; this
  // works because the radius is read from memory again during the visit, not kept from StartVisit.
  memory->SetFloatValue(NpcControllerBase::VisitRadiusKey(), 1000.0f);
  test.Tick(kStep);
  EXPECT_FALSE(controller->HeadingToPoint);
  EXPECT_TRUE(controller->Waiting);
  EXPECT_TRUE(controller->WaitingAtPoint);
  // Ten frames are about 0.17 s, longer than the 0.1 s wait, so the wait ends and the visit clears
  // its own flags and keys.
  test.Tick(kStep, 10);
  EXPECT_FALSE(controller->Waiting);
  EXPECT_FALSE(controller->WaitingAtPoint);
  EXPECT_EQ(controller->WaitTimeLeft, 0.0f);
  EXPECT_EQ(memory->GetObjectValue(NpcControllerBase::VisitPointKey()), nullptr);
  EXPECT_EQ(memory->GetFloatValue(NpcControllerBase::VisitRadiusKey()), 0.0f);
}

}  // namespace
