// A character with the motion component walks up a ramp built in the test: its animation logic
// reports the speed and direction of its movement, and the tagged ramp switches the surface mode
// on and off after two checks each way.
#include <cmath>

#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/PerObjectEntryList.h"
#include "runtime/math/MathConstants.h"
#include "runtime/world/LocalPlayer.h"

#include "tests/game/characters/MotionTestCharacter.h"

namespace {

using RampWalk = MotionLevel;

TEST_F(RampWalk, TheSurfaceModeFollowsTheTaggedRampAndTheLogicFollowsTheWalk) {
  // A ramp rising 15 degrees toward +x, its foot at about x = 308 on the floor.
  TestBoxActor* ramp = level.AddBox({600, 0, 70}, {300, 300, 10});
  ramp->SetRotation(Rotation(15, 0, 0));
  ramp->box->componentTags.Add(CharacterMotionComponent::SurfaceTag());
  // The local player's control keeps the list that turns a character upright again.
  level.world().playerControlClass = LocalPlayerControl::StaticClass();
  ASSERT_NE(level.world().CreateLocalPlayer(0), nullptr);
  MotionTestCharacter* character = AddCharacter({0, 0, 0}, true);
  CharacterAnimationLogic* logic = character->UseAnimationLogic();
  ASSERT_NE(logic, nullptr);
  level.BeginPlay();
  CharacterMotionComponent* motion = character->Motion();
  motion->PlayerSurfaceMode = true;
  motion->StepDelay = 1000.0f;  // the check alone decides the mode here

  // Up the ramp with the checks off.
  int frames = 0;
  while (character->GetLocation().z < 96.0f + 50.0f && frames < 600) {
    character->AddMovementInput({1, 0, 0});
    level.Tick(kFrame);
    ++frames;
    if (frames == 20) {  // on the flat, at full speed
      EXPECT_NEAR(logic->GetMoveSpeed(), motion->velocity.Length2D(), 1e-3f);
      EXPECT_GT(logic->GetMoveSpeed(), 300.0f);
      EXPECT_EQ(logic->GetMoveDirectionAngle(), 0.0f);
    }
  }
  ASSERT_LT(frames, 600) << "the character did not climb the ramp";
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Walking);
  EXPECT_GT(logic->GetMoveSpeed(), 100.0f);
  EXPECT_EQ(logic->GetMoveDirectionAngle(), 0.0f) << "the climb is straight ahead";

  // Two positive checks switch the mode on.
  motion->SurfaceChecksEnabled = true;
  const int checksBefore = motion->GetSurfaceChecksRun();
  while (!motion->SurfaceModeActive && motion->GetSurfaceChecksRun() < checksBefore + 5) {
    character->AddMovementInput({1, 0, 0});
    level.Tick(kFrame);
  }
  EXPECT_TRUE(motion->SurfaceModeActive);
  EXPECT_EQ(motion->GetSurfaceChecksRun(), checksBefore + 2);
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Custom);

  // Back on the untagged floor, leaning as on the ramp: two negative checks switch it off, then
  // it turns upright over the turn's time and walks again.
  character->SetLocation({-500, 0, 96.1f});
  character->SetRotation(Rotation(15, 0, 0));
  const int checksOn = motion->GetSurfaceChecksRun();
  while (motion->SurfaceModeActive && motion->GetSurfaceChecksRun() < checksOn + 5) level.Tick(kFrame);
  EXPECT_FALSE(motion->SurfaceModeActive);
  EXPECT_EQ(motion->GetSurfaceChecksRun(), checksOn + 2);
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Custom) << "still turning upright";
  EXPECT_EQ(GetPerObjectEntryList(character)->CountLiveEntries(), 1);
  int turnFrames = 0;
  while (character->leftCount == 0 && turnFrames < 120) {
    level.Tick(kFrame);
    ++turnFrames;
  }
  EXPECT_NEAR(turnFrames * kFrame, CharacterMotionComponent::kLeaveTurnSeconds, 2.5f * kFrame);
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Walking);
  EXPECT_NEAR(Vector3::Dot(character->GetUpVector(), Vector3::Up()), 1.0f, 1e-4f);

  // Walking to the character's right (facing +x): the angle is that of the movement, about a
  // quarter turn to the right once what was left of the forward speed is braked away.
  for (int i = 0; i < 30; ++i) {
    character->AddMovementInput({0, 1, 0});
    level.Tick(kFrame);
  }
  const Vector3 v = motion->velocity;
  EXPECT_NEAR(logic->GetMoveDirectionAngle(), std::atan2(v.y, v.x) * kRadiansToDegrees, 1.0f);
  EXPECT_NEAR(logic->GetMoveDirectionAngle(), 90.0f, 2.0f);
  EXPECT_NEAR(logic->GetMoveSpeed(), motion->velocity.Length2D(), 1e-3f);
}

}  // namespace
