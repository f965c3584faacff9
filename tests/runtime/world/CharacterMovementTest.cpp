/*
 * Runs a character through a physics level frame by frame and checks where it ends up and in which
 * movement mode: falling, walking, stepping, turning, jumping, crouching, riding, swimming and
 * being pushed. The fixture supplies a floor and starts play; a test then spawns its character,
 * adds input or calls an action, and ticks in fixed steps before it compares. Many calls take
 * effect only in the next tick, so the frames walked between a call and its check matter. One test
 * builds its own levels instead and requires two equal runs to match bit for bit.
 */
#include "runtime/world/CharacterMovementComponent.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/world/PhysicsVolume.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// A fixed step lets frame counts be read as time: 60 frames are one second.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfHeight = 96.0f;  // the capsule's default

// A movement class of its own, chosen through the construction record.
class SlowMovement : public CharacterMovementComponent {
  GW_CLASS(SlowMovement, CharacterMovementComponent)

 public:
  SlowMovement() { maxWalkSpeed = 100.0f; }
};

class SlowCharacter : public TestCharacter {
  GW_CLASS(SlowCharacter, TestCharacter)

 public:
  // The class has to be handed to the base constructor, which runs before anything in this body
  // could change the choice.
  SlowCharacter() : TestCharacter(UseCharacterMotionComponent(SlowMovement::StaticClass())) {}
};

// Records the ends out of the world it is told of, then lets the base hand them on.
class EndRecordingCharacter : public TestCharacter {
  GW_CLASS(EndRecordingCharacter, TestCharacter)

 public:
  // The entry is made before the base call, because the base passes the end on to the fall's
  // handler, which may act on the character.
  void OnOutOfWorld(ClassRecord* damageType) override {
    ends.push_back(damageType);
    Super::OnOutOfWorld(damageType);
  }
  std::vector<ClassRecord*> ends;
};

// A flat floor with its top at z = 0 and a character standing on it at the origin.
class Walking : public ::testing::Test {
 protected:
  Walking() {
    level.AddFloor(0.0f);
    level.BeginPlay();
  }
  // Takes the position of the feet, while the actor's location is the capsule's centre. Feet at z
  // = 0 give a centre at 96.1; the extra 0.1 keeps the capsule from starting in contact with the
  // floor.
  TestCharacter* AddCharacter(const Vector3& feet) {
    return level.Spawn<TestCharacter>(Transform(feet + Vector3(0, 0, kHalfHeight + 0.1f)));
  }
  // Frames of input in a direction (zero: none).
  void Walk(TestCharacter* character, const Vector3& direction, int frames) {
    // A tick uses up the input, so it has to be added again for each frame.
    for (int i = 0; i < frames; ++i) {
      if (!direction.IsNearlyZero()) character->AddMovementInput(direction);
      level.Tick(kFrame);
    }
  }
  PhysicsTestLevel level;
};

TEST_F(Walking, TheCharacterHasItsPartsAndDefaults) {
  TestCharacter* character = AddCharacter({0, 0, 0});
  RoundVolume* capsule = character->GetCapsuleComponent();
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(character->GetRootComponent(), capsule);
  EXPECT_EQ(capsule->capsuleRadius, 42.0f);
  ASSERT_NE(character->GetMesh(), nullptr);
  EXPECT_EQ(character->GetMesh()->GetAttachParent(), capsule);
  ASSERT_NE(character->GetCharacterMovement(), nullptr);
  EXPECT_EQ(character->GetCharacterMovement()->GetUpdatedComponent(), capsule);
  EXPECT_EQ(character->GetController(), nullptr);
  EXPECT_TRUE(character->CanStartRunAction()) << "any character may start a run";
  // Nothing has ticked yet, so the feet still hang at the spawn gap of 0.1.
  EXPECT_TRUE(character->GetFootLocation().Equals({0, 0, 0.1f}, 1e-3f));

  // The radius scales by the smallest axis.
  character->SetScale({2, 0.5f, 3});
  // The smallest axis is 0.5, which gives 42 * 0.5 = 21.
  EXPECT_FLOAT_EQ(capsule->GetScaledCapsuleRadius(), 21.0f);

  auto* slow = level.Spawn<SlowCharacter>(Transform(Vector3(500, 0, 200)));
  ASSERT_TRUE(slow->GetCharacterMovement()->IsA<SlowMovement>());
  EXPECT_EQ(slow->GetCharacterMovement()->GetMaxSpeed(), 100.0f);
}

TEST_F(Walking, DroppedFrom500ItLandsOnceWithItsSpeedAndStands) {
  TestCharacter* character = AddCharacter({0, 0, 500});
  // The character has to tick once before it finds no floor below and starts falling.
  Walk(character, {}, 1);
  EXPECT_TRUE(character->GetCharacterMovement()->IsFalling());
  // The fall takes about sqrt(2 * 500 / 980) = 1.01 seconds, some 61 frames; the rest shows that
  // it stays down.
  Walk(character, {}, 120);
  // A second entry would mean that it left the ground again. The speed below has a margin of 25
  // because a single frame of gravity already adds 980 / 60, about 16.
  ASSERT_EQ(character->landingSpeeds.size(), 1u);
  // Falling 500 units under 980 gives about -990 at impact.
  EXPECT_NEAR(character->landingSpeeds[0], -std::sqrt(2.0f * 980.0f * 500.0f), 25.0f);
  EXPECT_TRUE(character->GetCharacterMovement()->IsMovingOnGround());
  EXPECT_NEAR(character->GetFootLocation().z, 0.0f, 0.5f);
  EXPECT_GE(character->GetFootLocation().z, 0.0f);
  EXPECT_EQ(character->GetCharacterMovement()->velocity.z, 0.0f);
  ASSERT_FALSE(character->previousModes.empty());
  EXPECT_EQ(character->previousModes.back(), MovementMode::Falling);
}

TEST_F(Walking, WalkingIntoAWallSlidesAlongItAndNeverThrough) {
  level.AddBox({300, 0, 100}, {10, 1000, 100});  // face at x = 290
  TestCharacter* character = AddCharacter({0, 0, 0});
  const Vector3 diagonal = Vector3(1, 1, 0).GetSafeNormal();
  // Checked after every frame, since a capsule that went into the wall and was pushed out later
  // would look right at the end.
  for (int i = 0; i < 100; ++i) {
    Walk(character, diagonal, 1);
    // Sweeps allow a sliver of overlap when grazing a surface; the next move pushes it out.
    ASSERT_LT(character->GetLocation().x, 290.0f - 42.0f + 0.5f) << "frame " << i;
  }
  // The centre stops one capsule radius before the wall's face, at 290 - 42 = 248.
  EXPECT_NEAR(character->GetLocation().x, 290.0f - 42.0f, 1.0f);
  EXPECT_GT(character->GetLocation().y, 400.0f);  // kept going along the wall
  EXPECT_GT(character->blockedCount, 0);
  EXPECT_TRUE(character->GetCharacterMovement()->IsMovingOnGround());
}

TEST_F(Walking, StepsUpToTheStepHeightAndNoHigher) {
  struct Case {
    float height;
    bool climbed;
  };
  // The step limit lies between 40 and 55, so the middle two cases enclose it.
  const Case cases[] = {{20.0f, true}, {40.0f, true}, {55.0f, false}, {80.0f, false}};
  float y = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    // The centre at half the height puts the bottom on the floor and the top at exactly the height
    // under test.
    level.AddBox({300, y, c.height / 2}, {100, 100, c.height / 2});  // front face at x = 200
    TestCharacter* character = AddCharacter({0, y, 0});
    Walk(character, {1, 0, 0}, 36);  // ends over the step
    if (c.climbed) {
      EXPECT_GT(character->GetLocation().x, 230.0f);
      EXPECT_NEAR(character->GetFootLocation().z, c.height, 1.0f);
    } else {
      // A blocked character stops with its capsule at the front face, so its centre stays near 200
      // - 42 = 158.
      EXPECT_LT(character->GetLocation().x, 200.0f - 42.0f + 0.01f);
      EXPECT_NEAR(character->GetFootLocation().z, 0.0f, 1.0f);
    }
    // All cases share one level, so each gets its own lane; boxes 200 wide and 500 apart do not
    // reach into each other's path.
    y += 500.0f;
  }
}

TEST_F(Walking, SlopesUpToTheWalkableAngleAreWalkedAndSteeperOnesStop) {
  struct Case {
    float degrees;
    bool walked;
  };
  const Case cases[] = {{30.0f, true}, {60.0f, false}};
  float y = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    // A plank tilted up toward +X whose top meets the floor near x = 480.
    TestBoxActor* ramp = level.AddBox({500, y, 0}, {300, 150, 10});
    ramp->SetRotation(Rotation(c.degrees, 0, 0));
    TestCharacter* character = AddCharacter({0, y, 0});
    Walk(character, {1, 0, 0}, 75);
    if (c.walked) {
      // On a 30 degree slope, feet above 60 mean more than 100 units walked past the foot of the
      // ramp, so brief contact is not enough to pass.
      EXPECT_GT(character->GetFootLocation().z, 60.0f);
      EXPECT_TRUE(character->GetCharacterMovement()->IsMovingOnGround());
    } else {
      EXPECT_LT(character->GetFootLocation().z, 25.0f);
      EXPECT_LT(character->GetLocation().x, 500.0f);
    }
    y += 600.0f;
  }
}

TEST_F(Walking, TurnsTowardTheMovementAtTheRotationRate) {
  TestCharacter* character = AddCharacter({0, 0, 0});
  character->GetCharacterMovement()->orientRotationToMovement = true;
  // Few enough frames that the turn is still under way, so its rate can be checked.
  Walk(character, {0, 1, 0}, 5);
  const float yaw = character->GetRotation().yaw;
  EXPECT_GT(yaw, 0.0f);
  // At 360 degrees a second, five frames allow at most 30 degrees; a body that snapped to 90 would
  // fail here.
  EXPECT_LE(yaw, 360.0f * 5 * kFrame + 1e-3f);
  // The full 90 degrees need at least 15 frames, so 40 more are plenty.
  Walk(character, {0, 1, 0}, 40);
  EXPECT_NEAR(character->GetRotation().yaw, 90.0f, 0.5f);
  // The input is used up: with none, the character brakes to a stop.
  Walk(character, {}, 60);
  EXPECT_EQ(character->GetCharacterMovement()->velocity, Vector3(0, 0, 0));
  EXPECT_EQ(character->GetPendingMovementInputVector(), Vector3(0, 0, 0));
}

TEST_F(Walking, UnderAPlayersControlTheBodyTakesTheControlYawAndUnderAnotherItKeepsItsOwn) {
  TestCharacter* character = AddCharacter({0, 0, 0});
  auto* player = level.Spawn<PlayerControl>();
  auto* other = level.Spawn<Controller>();
  ASSERT_TRUE(player->Possess(character));
  // The pitch of 10 is there to show that it does not reach the body.
  player->SetControlRotation(Rotation(10.0f, 70.0f, 0.0f));
  Walk(character, {}, 2);
  // The flag useControllerYaw is off by default, so the control rotation of 70 has no effect yet.
  EXPECT_EQ(character->GetRotation().yaw, 0.0f) << "off unless the pawn asks for it";
  character->useControllerYaw = true;
  Walk(character, {}, 1);
  EXPECT_NEAR(character->GetRotation().yaw, 70.0f, 1e-3f);
  EXPECT_EQ(character->GetRotation().pitch, 0.0f) << "only the yaw";
  player->Release();
  ASSERT_TRUE(other->Possess(character));
  other->SetControlRotation(Rotation(0.0f, -40.0f, 0.0f));
  // The flag is still on; the body stays at 70 and ignores -40 only because this controller is not
  // a player's.
  Walk(character, {}, 2);
  EXPECT_NEAR(character->GetRotation().yaw, 70.0f, 1e-3f) << "a computer controller turns its pawn itself";
}

TEST_F(Walking, JumpAndLaunchLeaveTheGroundAndLandAgain) {
  TestCharacter* character = AddCharacter({0, 0, 0});
  Walk(character, {}, 2);
  ASSERT_TRUE(character->CanJump());
  character->Jump();
  // A jump changes the mode at once, before any tick.
  EXPECT_TRUE(character->GetCharacterMovement()->IsFalling());
  Walk(character, {}, 10);
  EXPECT_GT(character->GetFootLocation().z, 20.0f);
  Walk(character, {}, 60);
  EXPECT_EQ(character->landingSpeeds.size(), 1u);

  // A launch replaces or adds to each part of the velocity, from the next tick.
  character->GetCharacterMovement()->velocity = {100, 0, 0};
  // The first flag covers x and y, the second z: false adds and true replaces. With a velocity of
  // (100, 0, 0) this gives (100, 50, 300).
  character->LaunchCharacter({0, 50, 300}, false, true);
  // Unlike a jump, the launch only waits here; the next tick applies it and changes the mode.
  EXPECT_TRUE(character->GetCharacterMovement()->IsMovingOnGround());
  Walk(character, {}, 1);
  EXPECT_TRUE(character->GetCharacterMovement()->IsFalling());
  EXPECT_NEAR(character->GetCharacterMovement()->velocity.y, 50.0f, 1.0f);
  EXPECT_GT(character->GetCharacterMovement()->velocity.x, 90.0f);
  // Gravity already acts in the frame of the launch: 300 - 980 / 60 is about 283.7.
  EXPECT_NEAR(character->GetCharacterMovement()->velocity.z, 300.0f - 980.0f * kFrame, 1.0f);
}

TEST_F(Walking, CrouchingShrinksTheCapsuleAndStandsOnlyWithRoom) {
  // A low roof from x = 400 on: room for a crouched capsule, not for a standing one.
  level.AddBox({600, 0, 210}, {200, 200, 80});  // underside at z = 130
  TestCharacter* character = AddCharacter({0, 0, 0});
  Walk(character, {}, 2);
  character->Crouch();
  ASSERT_TRUE(character->IsCrouched());
  // The half height goes from 96 to 60. The feet stay on the floor, so the centre has to sink by
  // the same 36.
  EXPECT_FLOAT_EQ(character->GetCapsuleComponent()->capsuleHalfHeight, 60.0f);
  EXPECT_NEAR(character->GetFootLocation().z, 0.0f, 0.5f);
  // At 300 units a second, 150 frames cover at most 750, which ends under the roof that spans x =
  // 400 to 800.
  Walk(character, {1, 0, 0}, 150);  // crouched speed 300: under the roof
  EXPECT_GT(character->GetLocation().x, 500.0f);
  EXPECT_LT(character->GetLocation().x, 800.0f);
  character->UnCrouch();
  // Standing needs 2 * 96 = 192 units but the roof leaves 130, while the crouched capsule's 120
  // fit. The request is refused and the character stays crouched.
  EXPECT_TRUE(character->IsCrouched());
  character->GetCharacterMovement()->StopMovementImmediately();
  // Back in the open, with the centre at the crouched half height of 60 plus a gap of 0.1.
  character->SetLocation({0, 0, 60.1f});
  character->UnCrouch();
  EXPECT_FALSE(character->IsCrouched());
  EXPECT_NEAR(character->GetFootLocation().z, 0.0f, 0.5f);
}

TEST_F(Walking, AFallOutOfTheWorldIsReportedOnce) {
  level.scene().killHeight = -500.0f;
  TestCharacter* character = AddCharacter({5000, 0, 0});  // beyond the floor
  // About 600 units down to the kill height take some 1.1 seconds, well within 120 frames.
  Walk(character, {}, 120);
  EXPECT_EQ(character->fellOutCount, 1);
  // The mode None ends the fall, so the later frames do not report it again.
  EXPECT_EQ(character->GetCharacterMovement()->GetMovementMode(), MovementMode::None);
  Walk(character, {}, 30);
  EXPECT_EQ(character->fellOutCount, 1);

  // The base character is destroyed when it falls out.
  const WeakObjectRef plain(level.Spawn<Character>(Transform(Vector3(5000, 500, 0))));
  ASSERT_TRUE(plain.IsValid());
  // The first character only serves to tick the level here; it gets no input.
  Walk(character, {}, 120);
  EXPECT_FALSE(plain.IsValid());
}

TEST_F(Walking, AnEndOutOfTheWorldCarriesItsDamageTypeAndReachesTheFallsHandler) {
  level.scene().killHeight = -500.0f;
  auto* character = level.Spawn<EndRecordingCharacter>(Transform(Vector3(5000, 0, kHalfHeight + 0.1f)));
  Walk(character, {}, 120);
  ASSERT_EQ(character->ends.size(), 1u);
  EXPECT_EQ(character->ends[0], nullptr) << "the fall has no damage type";
  // A direct call with some class; it only has to arrive unchanged, so it need not be a real
  // damage type.
  character->OnOutOfWorld(Character::StaticClass());
  ASSERT_EQ(character->ends.size(), 2u);
  EXPECT_EQ(character->ends[1], Character::StaticClass());
  // One for the fall and one for the direct call, both passed on by the base.
  EXPECT_EQ(character->fellOutCount, 2) << "the base hands every end to the fall's handler";
}

TEST_F(Walking, ACarrierTakesTheCharacterAlong) {
  TestBoxActor* platform = level.AddBox({0, 0, 25}, {150, 150, 25}, "BlockAllDynamic");
  TestCharacter* character = AddCharacter({0, 0, 50});
  // Lets the character settle, so that it has found the platform as its base before the platform
  // moves.
  Walk(character, {}, 2);
  ASSERT_EQ(character->GetCharacterMovement()->GetMovementBase(), platform->box);
  for (int i = 0; i < 30; ++i) {
    // The platform moves before the character ticks. Thirty steps of 2 make 60, and the margin of
    // 2.5 below leaves room for one step of lag.
    platform->AddOffset({2, 0, 0});
    Walk(character, {}, 1);
  }
  EXPECT_NEAR(character->GetLocation().x, 60.0f, 2.5f);
  EXPECT_NEAR(character->GetFootLocation().z, 50.0f, 1.0f);
}

TEST_F(Walking, AFluidVolumeSwitchesToTheVolumeModeAndBack) {
  auto* water = level.Spawn<PhysicsVolume>(Transform(Vector3(0, 0, 300)));
  // Centred at z = 300, the volume reaches from 100 to 500; the character spawns inside it and is
  // later put at 900, above it.
  water->GetVolumeBox()->SetBoxExtent({500, 500, 200});
  water->volumeFlags = PhysicsVolume::kFluidFlag;
  TestCharacter* character = AddCharacter({0, 0, 200});
  Walk(character, {}, 1);
  EXPECT_TRUE(character->GetCharacterMovement()->IsSwimming());
  EXPECT_EQ(character->GetCharacterMovement()->GetPhysicsVolume(), water);
  character->SetLocation({0, 0, 900});
  Walk(character, {}, 1);
  EXPECT_TRUE(character->GetCharacterMovement()->IsFalling());
  // The volume must be forgotten on leaving, or the character would keep pointing at water it is
  // no longer in.
  EXPECT_EQ(character->GetCharacterMovement()->GetPhysicsVolume(), nullptr);
}

// The same script twice: walk, turn, jump, walk into a box; every frame's position is the same.
TEST(MovementDeterminism, TwoRunsOfOneScriptMatchBitForBit) {
  // Each call builds its own level, so nothing can carry over from the first run to the second.
  auto run = [] {
    PhysicsTestLevel level;
    level.AddFloor(0.0f);
    level.AddBox({400, 200, 50}, {50, 50, 50});
    level.AddBox({-200, 300, 15}, {80, 80, 15});
    level.BeginPlay();
    std::vector<Vector3> trail;
    std::vector<TestCharacter*> characters;
    for (int i = 0; i < 3; ++i)
      characters.push_back(level.Spawn<TestCharacter>(Transform(Vector3(i * 150.0f, 0, 300))));
    for (int frame = 0; frame < 240; ++frame) {
      for (size_t i = 0; i < characters.size(); ++i) {
        // Adding the index gives each character a different heading in the same frame, so their
        // paths differ.
        const float angle = frame * 0.02f + static_cast<float>(i);
        characters[i]->AddMovementInput({std::cos(angle), std::sin(angle), 0});
        // True at frames 10, 80, 150 and 220, for all three characters at once.
        if (frame % 70 == 10) characters[i]->Jump();
      }
      level.Tick(kFrame);
      for (TestCharacter* character : characters) trail.push_back(character->GetLocation());
    }
    return trail;
  };
  const std::vector<Vector3> first = run();
  const std::vector<Vector3> second = run();
  // The sizes must match first, because the comparison below reads the first run's length from
  // both buffers.
  ASSERT_EQ(first.size(), second.size());
  // Compares the raw bytes, with no tolerance, so a difference in the last bit of any coordinate
  // fails.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vector3)), 0);
  EXPECT_NE(first.front(), first.back());
}

}  // namespace

TEST_F(Walking, ARadialPushAddsToTheVelocityByDistanceAndMissesBodiesBeyondItsRadius) {
  TestCharacter* character = AddCharacter({0, 0, 0});
  Walk(character, {}, 2);
  CharacterMovementComponent* motion = character->GetCharacterMovement();
  const Vector3 at = motion->GetUpdatedComponent()->GetWorldLocation();
  // The source is 500 away and the radius is 100, so nothing of this push may arrive.
  motion->AddRadialPush(400.0f, at + Vector3{500.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 100.0f);
  // Pushes are applied in the next tick, so clearing the velocity here removes old motion without
  // hiding a push still to come.
  motion->velocity = {};
  Walk(character, {}, 1);
  EXPECT_NEAR(motion->velocity.x, 0.0f, 1.0f) << "beyond the radius";
  // Half the radius away: half the strength, along the (normalised) direction, added to a launch.
  character->LaunchCharacter({0, 0, 300}, false, true);
  // At 50 of 100 units half the strength is left: 400 * 0.5 = 200 toward -X. The direction has
  // length 2 and would double that if it were not normalised.
  motion->AddRadialPush(400.0f, at + Vector3{50.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}, 100.0f);
  Walk(character, {}, 1);
  // The range from -201 to -150 accepts the expected -200 and some loss of speed during the tick,
  // but not the full strength of 400.
  EXPECT_LT(motion->velocity.x, -150.0f);
  EXPECT_GT(motion->velocity.x, -201.0f);
  EXPECT_TRUE(motion->IsFalling());
}
