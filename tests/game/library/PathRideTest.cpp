// The path ride: boarding onto the path, riding along it on the ride's own axes, leaving past
// the far end, and letting go of an occupant that dies.
#include <gtest/gtest.h>

#include <cmath>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/library/PartsActorG.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PathPart.h"
#include "tests/support/LocalControlWorld.h"

namespace {

struct PathRideTest : testing::Test {
  LocalControlWorld w;
  PartsActorG* ride = nullptr;
  PlayerCharacterPlain* player = nullptr;

  // Lays a straight path along x from 0 to length, so a distance on the ride equals the player's
  // x. The points are added and the player possessed before play begins.
  void Make(float length, const Vector3& playerAt) {
    ride = w.test.SpawnAt<PartsActorG>(Vector3{0.0f, 0.0f, 0.0f});
    ride->Path->points.Add(Vector3(0, 0, 0));
    ride->Path->points.Add(Vector3(length, 0, 0));
    player = w.test.SpawnAt<PlayerCharacterPlain>(playerAt);
    w.control->Possess(player);
    w.BeginPlay();
  }
  // The occupant must be set first, because BeginRide takes the player from it. Make has to run
  // before this.
  void Board() {
    ride->Occupant = player;
    ride->BeginRide();
  }
  // True when an input component owned by the actor is on the control's input stack.
  bool Holds(const Actor* actor) const {
    for (InputComponent* input : w.control->GetInputStack())
      if (input->GetOwner() == actor) return true;
    return false;
  }
  bool EndsOn() const {
    return ride->FirstEnd->generateOverlapEvents && ride->SecondEnd->generateOverlapEvents &&
           ride->FirstEnd->collisionEnabled && ride->SecondEnd->collisionEnabled;
  }
  // True once the ride has given back what it took: no occupant, blend or interaction target, both
  // ends overlapping and colliding again, the character flag set and the placement bit cleared.
  bool Released() const {
    return !ride->Occupant && ride->Blending == 0 && !player->InteractionTarget && EndsOn() &&
           (player->CharacterFlagBits & 1u) && (player->GetRootComponent()->placementFlags & PathRideTuning::PlacementRideBit) == 0;
  }
};

TEST_F(PathRideTest, ARideBoardsRidesAlongAndLeavesPastTheFarEnd) {
  Make(1000.0f, Vector3(-50.0f, 0.0f, 90.0f));
  Board();
  EXPECT_EQ(ride->Distance, PathRideTuning::StartDistance);
  EXPECT_EQ(ride->Blending, 1);
  EXPECT_EQ(player->InteractionTarget.Get(), ride);
  EXPECT_EQ(player->GetCharacterMovement()->GetMovementMode(), MovementMode::Custom);
  EXPECT_FALSE(ride->FirstEnd->generateOverlapEvents);
  EXPECT_NE(player->GetRootComponent()->placementFlags & PathRideTuning::PlacementRideBit, 0);

  w.test.Tick(0.25f, 5);  // the one-second blend and the update after it
  EXPECT_EQ(ride->Blending, 0);
  EXPECT_TRUE(player->GetLocation().Equals(Vector3(10.0f, 0.0f, 0.0f), 1e-2f)) << "on the path at the ride distance";
  EXPECT_TRUE(Holds(ride)) << "the ride holds the player's input";

  // The third axis picks the step: behind (negative) a full one, ahead (positive) Ks of one.
  ride->OnDirectionAxis(-1.0f);
  ride->OnForwardAxis(1.0f);
  const float step = ride->Speed * PathRideTuning::StepFactor;
  EXPECT_NEAR(ride->Distance, 10.0f + step, 1e-3f);
  ride->OnDirectionAxis(1.0f);
  ride->OnForwardAxis(1.0f);
  EXPECT_NEAR(ride->Distance, 10.0f + step * (1.0f + PathRideTuning::AheadStepFactor), 1e-3f);
  // Going back takes a full step even with the direction ahead: 10 + step * (1 + AheadStepFactor)
  // less one step leaves 10 + step * AheadStepFactor. The forward call that follows adds nothing.
  ride->OnBackwardAxis(1.0f);
  ride->OnForwardAxis(1.0f);
  EXPECT_NEAR(ride->Distance, 10.0f + step * PathRideTuning::AheadStepFactor, 1e-3f) << "forward does nothing while going back";
  // Releases the backward axis, so that the next forward call is held back by Locked alone.
  ride->OnBackwardAxis(0.0f);
  ride->Locked = 1;
  ride->OnForwardAxis(1.0f);
  EXPECT_NEAR(ride->Distance, 10.0f + step * PathRideTuning::AheadStepFactor, 1e-3f) << "a locked ride stays";
  ride->Locked = 0;

  // Far outside the path, so the next forward step has to clamp it to the length of 1000. The
  // leaving itself starts in the tick, not in the axis call.
  ride->Distance = 5000.0f;
  ride->OnForwardAxis(1.0f);
  EXPECT_EQ(ride->Distance, 1000.0f) << "clamped to the path";
  w.test.Tick(0.1f);
  EXPECT_EQ(ride->Blending, 1) << "past the end: leaving";
  const Vector3 leftFrom = player->GetLocation();
  w.test.Tick(0.25f, 5);
  EXPECT_TRUE(Released());
  EXPECT_NE(player->GetCharacterMovement()->GetMovementMode(), MovementMode::Custom);
  EXPECT_NEAR(player->GetLocation().x - leftFrom.x, ride->LeaveDistance, 10.0f) << "carried on along the path";
  EXPECT_FALSE(Holds(ride));
}

// The player at (200, 300) is about 360.6 from both ends, since the path runs from x 0 to x 400.
// The tie goes to the far end, so the ride starts EndMargin before it and faces back towards zero.
TEST_F(PathRideTest, AnOccupantAsFarFromBothEndsStartsAtTheEndFacingBack) {
  Make(400.0f, Vector3(200.0f, 300.0f, 0.0f));
  Board();
  EXPECT_EQ(ride->Distance, 400.0f - PathRideTuning::EndMargin);
  // Yaw 180 and -180 are the same heading, so the sign is removed before comparing.
  EXPECT_NEAR(std::fabs(ride->TargetRotation.ToRotation().yaw), 180.0f, 1e-2f);
}

// The path is 8 long but the ride starts at distance 10, already past the end. The first five
// ticks finish the boarding blend and start the leaving one; the next five finish that.
TEST_F(PathRideTest, APathNoLongerThanTheStartDistanceEndsTheRideAfterBoarding) {
  Make(8.0f, Vector3(-30.0f, 0.0f, 0.0f));
  Board();
  w.test.Tick(0.25f, 5);
  EXPECT_EQ(ride->Blending, 1) << "the leaving blend runs on the first tick after boarding";
  w.test.Tick(0.25f, 5);
  EXPECT_TRUE(Released());
}

TEST_F(PathRideTest, AnOccupantThatDiesIsLetGoTheSameFrame) {
  Make(1000.0f, Vector3(-50.0f, 0.0f, 0.0f));
  Board();
  w.test.Tick(0.25f, 5);
  // Health reaches zero after boarding has finished. One tick must then release the player without
  // a leaving blend, since Released also demands that Blending is 0.
  player->Health = 0.0f;
  w.test.Tick(0.1f);
  EXPECT_TRUE(Released());
  EXPECT_EQ(player->LastInteraction.Get(), ride);
}

// The offset is the view yaw less the target yaw, brought back within half a turn either way: 170
// - (-170) = 340 becomes -20, and -170 - 170 = -340 becomes 20.
TEST_F(PathRideTest, TheViewOffsetsStayWithinOneTurnAroundZero) {
  Make(400.0f, Vector3(-50.0f, 0.0f, 0.0f));
  const struct {
    float view, target, expected;
  } cases[] = {{170.0f, -170.0f, -20.0f}, {-170.0f, 170.0f, 20.0f}, {90.0f, 0.0f, 90.0f}, {0.0f, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    // The two rotations are set directly, so no boarding is needed to test the offset.
    ride->TargetViewRotation = Rotation(0.0f, c.view, 0.0f);
    ride->TargetRotation = Rotation(0.0f, c.target, 0.0f).ToQuaternion();
    EXPECT_NEAR(ride->ViewYawOffset(), c.expected, 1e-2f) << c.view << " " << c.target;
  }
}

}  // namespace
