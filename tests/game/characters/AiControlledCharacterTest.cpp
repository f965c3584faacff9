// The creature's charge, leaps, steering and attack steps on a flat floor with the local
// player's control.
#include "game/characters/AiControlledCharacter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/ai/AiControl.h"
#include "runtime/ai/LogicComponent.h"
#include "runtime/platform/Random.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SphereComponent.h"
#include "tests/game/characters/CreatureOnFloor.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Fixture with one creature on a floor, its movement component already cast so that tests can
// reach the surface mode and the step delay directly.
struct AiControlledCharacterTest : testing::Test, CreatureOnFloor {
  static constexpr float kStep = 1.0f / 60.0f;
  CharacterMotionComponent* motion = nullptr;
  void SetUp() override {
    SetUpCreature(11);
    // A fatal failure inside the helper returns from the helper alone, so without this check the
    // next line could use a creature that was never made.
    if (HasFatalFailure()) return;
    motion = CastObject<CharacterMotionComponent>(creature->GetCharacterMovement());
    ASSERT_NE(motion, nullptr);
  }
  // The creature ticked alone for a frame (the decision logic would start charges of its own).
  void TickCreatureOnly() {
    // Nothing in this fixture puts the driver back, so after the first call here plain ticks of
    // the same test run without it as well.
    if (LogicComponent* logic = controller->GetLogic()) logic->SetDecisionDriver(nullptr);
    test.Tick(kStep);
  }
};

TEST_F(AiControlledCharacterTest, StartsWithItsSphereSpeedsAndLeapFigures) {
  // The figures are read from a newly spawned creature well away from the fixture's own, so that
  // no other setup step can have altered them.
  auto* fresh = test.SpawnAt<AiControlledCharacter>({600, 600, 100});
  ASSERT_NE(fresh->SeparationSphere, nullptr);
  EXPECT_EQ(fresh->SeparationSphere->sphereRadius, 150.0f);
  EXPECT_EQ(fresh->LeapSpeed, 1200.0f);
  EXPECT_EQ(fresh->BaseSpeed, 350.0f);
  EXPECT_EQ(fresh->MaxLeapDistance, 1000.0f);
  EXPECT_EQ(fresh->LeashRadius, 2000.0f);
  const CharacterMovementComponent* m = fresh->GetCharacterMovement();
  EXPECT_EQ(m->maxSwimSpeed, 100.0f) << "speed value B";
  EXPECT_EQ(AiControlledCharacter::GetFirstSpeedLimit(*fresh), 80.0f);
  EXPECT_EQ(AiControlledCharacter::GetSecondSpeedLimit(*fresh), 80.0f);
  EXPECT_EQ(fresh->RestoreSpeed, 80.0f) << "taken from the second limit at start of play";
  // 130 / 80 makes the start factor 1.625.
  EXPECT_NEAR(m->maxCustomSpeed, 130.0f, 1e-3f) << "speed value A, 80 x the start factor";
  EXPECT_EQ(m->GetMovementMode(), MovementMode::Flying);
}

TEST_F(AiControlledCharacterTest, EachStateSetsItsSwitchesAndAnUnknownOneIsOnlyStored) {
  struct Case {
    uint8_t state;
    bool moving, turnInPlace;
  } cases[] = {{1, false, true}, {2, true, false}, {3, true, true}, {9, true, true}};
  for (const Case& c : cases) {
    // Both switches go on before each case, so a false in the table can come from SetAiState
    // alone, and state 9 shows itself by leaving both on.
    creature->IsMoving = true;
    creature->TurnInPlaceEnabled = true;
    creature->SetAiState(c.state);
    EXPECT_EQ(creature->AiState, c.state);
    EXPECT_EQ(creature->IsMoving, c.moving) << int(c.state);
    EXPECT_EQ(creature->TurnInPlaceEnabled, c.turnInPlace) << int(c.state);
  }
  creature->SetAiState(9);
  TickCreatureOnly();
  EXPECT_EQ(creature->AiState, 9) << "the update does nothing for a state it does not know";
}

TEST_F(AiControlledCharacterTest, TheChargeTimeIsTheLengthOfThePointFromTheOriginOverTheSpeed) {
  auto* control = CastObject<AiControl>(creature->GetController());
  ASSERT_NE(control, nullptr);
  // Switched off first, so that finding it on afterwards proves that BeginCharge did it.
  control->SetMoveBlockDetection(false);
  creature->BeginCharge({300, 400, 0});
  EXPECT_TRUE(control->GetPathFollowing()->IsBlockDetectionOn()) << "the charge switches the movement's block test on";
  EXPECT_EQ(creature->AiState, 1);
  EXPECT_GT(creature->ChargeSpeed, 0.0f);
  // The point (300, 400, 0) has length 500, and the creature's own position does not enter:
  // measured from (0, 0, 100) it would be about 510. At a charge speed of 350 the charge would
  // last about 1.43 seconds.
  EXPECT_FLOAT_EQ(creature->ChargeTimeLeft, 500.0f / creature->ChargeSpeed);
  EXPECT_EQ(AiControlledCharacter::GetFirstSpeedLimit(*creature), creature->ChargeSpeed);
  EXPECT_TRUE(motion->SurfaceModeActive);
  EXPECT_FLOAT_EQ(creature->GetChargeSpeedRatio(), creature->ChargeSpeed / 350.0f);
}

// A charge without time (a point at the origin) or without a positive speed ends on its first
// charging frame when the probe finds nothing.
TEST_F(AiControlledCharacterTest, AChargeWithoutTimeOrSpeedEndsOnItsFirstChargingFrame) {
  struct Case {
    float baseSpeed;
    // A point at the origin has length 0 and so gives no time. With a base speed of 0 or -100 the
    // time must also come out as 0, not infinite or negative, and the speed limit must not drop
    // below zero.
    Vector3 point;
  } cases[] = {{350.0f, {0, 0, 0}}, {0.0f, {800, 0, 100}}, {-100.0f, {800, 0, 100}}};
  for (const Case& c : cases) {
    // The case before ended in state 6, so the state is put back before the next charge begins.
    creature->SetAiState(0);
    creature->BaseSpeed = c.baseSpeed;
    creature->BeginCharge(c.point);
    EXPECT_EQ(creature->ChargeTimeLeft, 0.0f);
    EXPECT_GE(AiControlledCharacter::GetFirstSpeedLimit(*creature), 0.0f);
    if (c.baseSpeed <= 0.0f) {
      EXPECT_EQ(creature->GetChargeSpeedRatio(), 0.0f);
    }
    // BeginCharge leaves the creature in state 1; the test moves it to the charging state 3 by
    // hand so that the next tick runs the charging step.
    creature->SetAiState(3);
    TickCreatureOnly();
    EXPECT_EQ(creature->AiState, 6) << c.baseSpeed;
  }
}

TEST_F(AiControlledCharacterTest, LeavingTheLeashWhileTheProbeHitsACharacterEndsInFive) {
  GameCharacter* player = PlayerCharacter({100, 0, 100});
  ASSERT_NE(player, nullptr);
  auto* anchor = test.SpawnAt<TestBoxActor>({5000, 0, 100});
  // With the anchor 5000 units away and a radius of 100, a creature near the origin is far outside
  // its leash.
  creature->Anchor = anchor;
  creature->LeashRadius = 100.0f;
  ASSERT_FALSE(creature->IsInsideLeash());
  creature->BeginCharge({100, 0, 100});
  creature->SetAiState(3);
  TickCreatureOnly();
  EXPECT_EQ(creature->AiState, 5);
  creature->Anchor = nullptr;
  // Moving the player 3000 units off leaves the probe nothing to hit. The new charge to the origin
  // also has no time left, so it ends on this frame, and the missing hit makes the result 6 where
  // the first half got 5.
  player->SetLocation({3000, 0, 100});
  creature->BeginCharge({0, 0, 0});
  creature->SetAiState(3);
  creature->Anchor = anchor;
  TickCreatureOnly();
  EXPECT_EQ(creature->AiState, 6) << "out of the leash with nothing ahead";
}

TEST_F(AiControlledCharacterTest, TheAttackKillsAndCoolsDownOnlyWhenItsWindowClosedAfterOpening) {
  GameCharacter* player = PlayerCharacter({150, 0, 100});
  controller->FindTarget();
  // Step 6 finishes the attack, but it kills and sets the cool-down only when step 4 has followed
  // step 3. This first run leaves out 4, so health and cool-down must stay untouched.
  for (uint8_t step : {1, 3, 6}) creature->ApplySequenceStep(step);
  EXPECT_EQ(player->Health, player->MaxHealth) << "step 4 never came after 3";
  EXPECT_EQ(controller->ActionCooldown, -10.0f);
  EXPECT_FALSE(controller->IsAttacking);
  for (uint8_t step : {1, 3, 4}) creature->ApplySequenceStep(step);
  EXPECT_TRUE(controller->IsAttacking);
  EXPECT_FALSE(creature->SurfaceModeOn) << "off while the attack plays";
  creature->ApplySequenceStep(6);
  EXPECT_EQ(player->Health, 0.0f) << "killed through the damage intake";
  EXPECT_EQ(controller->ActionCooldown, 5.0f);
  // Finishing the attack also gives back what it had taken away: the surface mode and the movement
  // are on again.
  EXPECT_TRUE(creature->SurfaceModeOn);
  EXPECT_TRUE(creature->IsMoving);
}

TEST_F(AiControlledCharacterTest, ASurfaceLeapEndsExactlyAtItsTargetWithFractionOne) {
  motion->StepDelay = 1000.0f;  // the surface hold does not pull it down meanwhile
  Transform target = Transform::Identity();
  target.translation = {600, 0, 300};
  target.rotation = Rotation(0, 90, 0).ToQuaternion();
  // The way from (0, 0, 100) to (600, 0, 300) is 600 along and 200 up, hence the factor sqrt(1 +
  // 4/36) and a length of about 632.5. At speed 1200 that takes about 0.53 seconds, or 32 frames,
  // well inside the loop's 120. A speed of zero or less gives duration 0, yet the leap still
  // starts and is finished by a tick.
  for (float speed : {1200.0f, 0.0f, -5.0f}) {
    creature->SetLocation({0, 0, 100});
    creature->LeapSpeed = speed;
    const float duration = creature->LeapTo(target);
    EXPECT_FLOAT_EQ(duration, speed > 0.0f ? 600.0f / speed * std::sqrt(1.0f + 4.0f / 36.0f) : 0.0f);
    EXPECT_TRUE(creature->IsLeaping);
    for (int frame = 0; frame < 120 && creature->IsLeaping; ++frame) TickCreatureOnly();
    EXPECT_FALSE(creature->IsLeaping) << speed;
    EXPECT_EQ(creature->LeapTimeLeft, -1.0f);
    // The comparison is exact, so the end of the leap has to place the creature on the target;
    // adding up frame steps would leave a rounding error.
    EXPECT_EQ(creature->GetLocation(), target.translation) << speed;
  }
}

TEST_F(AiControlledCharacterTest, SteeringWithTheScriptFlagAnswersOneAndZeroesTheAngle) {
  creature->TurnAngle = 45.0f;
  creature->ScriptFlagD = true;
  // The goal is passed by reference and SteerToward can rewrite it, so the test also checks that
  // this early answer leaves it as it was.
  Vector3 goal(0, 500, 100);
  EXPECT_EQ(creature->SteerToward(goal, false), 1.0f);
  EXPECT_EQ(creature->TurnAngle, 0.0f);
  EXPECT_EQ(goal, Vector3(0, 500, 100));
}

TEST_F(AiControlledCharacterTest, AGoalBehindTurnsByHalfACircleSignedByTheRightAxis) {
  creature->TurnInPlaceEnabled = false;
  struct Case {
    Vector3 goal;
    // The creature faces +x, so the goal's y decides the sign. One unit to the side at 500 behind
    // is atan(1/500), about 0.115 degrees, which gives 179.885 with the sign of y. A goal exactly
    // behind counts as +180.
    float angle;
  } cases[] = {{{-500, 0, 100}, 180.0f}, {{-500, -1, 100}, -179.885f}, {{-500, 1, 100}, 179.885f},
               {{0, 500, 100}, 90.0f}, {{500, 0, 100}, 0.0f}};
  for (const Case& c : cases) {
    Vector3 goal = c.goal;
    creature->SteerToward(goal, false);
    EXPECT_NEAR(creature->TurnAngle, c.angle, 1e-2f) << c.goal.y;
  }
  // The last case left the angle at 0, while this goal behind the creature would give 180, so an
  // unchanged value shows that the flag worked.
  const float kept = creature->TurnAngle;
  Vector3 goal(-500, 0, 100);
  creature->SteerToward(goal, true);
  EXPECT_EQ(creature->TurnAngle, kept) << "keepAngle leaves it";
}

// On a wall (its up axis horizontal), a goal into the wall starts the ledge walk up the wall: a
// step that finds no wall under it becomes the goal, but only within the first 60 steps.
TEST_F(AiControlledCharacterTest, TheLedgeWalkStopsAfterSixtySteps) {
  creature->SetRotation(Rotation(90, 0, 0));
  ASSERT_NEAR(creature->GetUpVector().x, -1.0f, 1e-4f);
  const Vector3 at = creature->GetLocation();
  // Step k (from 0) probes at the height at + 200 + 100 k.
  struct Case {
    // Step 59, the sixtieth, probes at 200 + 5900 = 6100. A wall 6050 high is cleared there and
    // the goal moves to that height. A wall of 6150 would first be cleared at 6200, by step 60,
    // which is never taken, so the goal stays.
    float wallTop;  // above the creature
    bool changed;
  } cases[] = {{6050.0f, true}, {6150.0f, false}, {9000.0f, false}};
  for (const Case& c : cases) {
    // The sizes are half extents: the wall runs from 60 to 540 units ahead and from 200 below the
    // creature up to wallTop above it, so the goal 200 ahead lies inside it.
    TestBoxActor* wall = test.AddBox({at.x + 300, 0, at.z + (c.wallTop - 200) / 2}, {240, 400, (c.wallTop + 200) / 2});
    Vector3 goal = at + Vector3(200, 0, 0);
    creature->SteerToward(goal, false);
    if (c.changed) {
      EXPECT_NEAR(goal.z, at.z + 6100.0f, 1.0f) << c.wallTop;
    } else {
      EXPECT_EQ(goal, at + Vector3(200, 0, 0)) << c.wallTop;
    }
    // Left standing, this wall would also be hit by the probes of the next case.
    test.world().RemoveActor(wall);
    CollectDestroyedObjects();
  }
}

TEST_F(AiControlledCharacterTest, APoisedCreatureWithAWallBetweenStaysPoised) {
  GameCharacter* player = PlayerCharacter({90, 0, 100});
  controller->ReactToCharacter(player);
  controller->ActionCooldown = -1.0f;
  test.Tick(kStep, 90);  // past the act delay after the control's link
  // A wall 4 units thick halfway between creature and player blocks the sight; the player stays as
  // near as before.
  TestBoxActor* wall = test.AddBox({45, 0, 100}, {2, 200, 200});
  creature->SetAiState(2);
  TickCreatureOnly();
  EXPECT_EQ(creature->AiState, 2);
  test.world().RemoveActor(wall);
  CollectDestroyedObjects();
  // The player is reported again after the wall has gone, and the same tick that kept state 2 now
  // takes the creature to 5.
  controller->ReactToCharacter(player);
  TickCreatureOnly();
  EXPECT_EQ(creature->AiState, 5);
}

}  // namespace

// The player driving the creature: the look action leaps it to a wall it looks at; the same
// action under its own controller does nothing.
TEST_F(AiControlledCharacterTest, TheLookActionOfThePlayerDrivingItLeapsToTheSurfaceAhead) {
  // The box's near face stands at x = 150 and reaches from 0 to 600 in height, which leaves room
  // for a landing point above 200.
  test.AddBox({300, 0, 300}, {150, 500, 300});
  auto* control = CastObject<LocalPlayerControl>(test.world().GetFirstLocalPlayerControl());
  ASSERT_NE(control, nullptr);
  creature->TryMoveToTargetPoint();
  EXPECT_FALSE(creature->IsLeaping) << "not while its own controller drives it";
  ASSERT_TRUE(control->Possess(creature));
  control->OnLookActionPressed();
  EXPECT_TRUE(creature->IsLeaping);
  EXPECT_GT(creature->LeapTimeLeft, 0.0f);
  EXPECT_GT(creature->LeapTargetTransform.translation.z, 200.0f) << "a point up the wall, not the floor";
}
