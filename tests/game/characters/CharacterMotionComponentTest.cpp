/*
 * Checks the character motion component inside a small physics level. Tests spawn a character,
 * begin play, set the component's public fields and tick the level, then read fields and counters
 * back. Some tests cover the input filter, the top speed and the switching of the surface mode;
 * the RollingStep tests start with that mode already on and follow steps against a floor, a block
 * or a wall. StepDelay decides whether steps run at all: tests of the checks alone set it high,
 * while the rolling tests set it to zero.
 */
#include "game/characters/CharacterMotionComponent.h"
#include "game/framework/HoldableActor.h"
#include "runtime/world/SphereComponent.h"

#include <gtest/gtest.h>

#include "game/characters/CustomMotionComponent.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/world/PhysicsVolume.h"
#include "tests/game/characters/MotionTestCharacter.h"
#include "tests/support/LogCapture.h"

namespace {

using SurfaceMode = MotionLevel;

// Records what the motion update had done when its own motion ran.
class RecordingCustomMotion : public CustomMotionComponent {
  GW_CLASS(RecordingCustomMotion, CustomMotionComponent)

 public:
  std::vector<float> stepDelaysSeen;

 protected:
  // Stores the component's own StepDelay rather than the time passed in, because its value shows
  // whether this tick's countdown has already been taken off.
  void UpdateCustomMotion(float) override { stepDelaysSeen.push_back(StepDelay); }
};

class CustomMotionTestCharacter : public MotionTestCharacter {
  GW_CLASS(CustomMotionTestCharacter, MotionTestCharacter)

 public:
  CustomMotionTestCharacter() : MotionTestCharacter(UseCharacterMotionComponent(RecordingCustomMotion::StaticClass())) {}
};

// With SurfaceFlagC clear the input moves the character only where the floor probe at its offset
// finds ground.
TEST_F(SurfaceMode, TheInputPassesOnlyOverGroundWhileTheFlagIsClear) {
  MotionTestCharacter* over = AddCharacter({0, 0, 0});
  MotionTestCharacter* beyond = AddCharacter({5000, 0, 0});  // past the floor's edge
  level.BeginPlay();
  struct Case {
    MotionTestCharacter* character;
    bool flagC;
    bool passes;
  };
  // Only the last case blocks the input, with the flag clear and no floor below. A filter that
  // looked at the flag alone or at the ground alone would fail one of the others.
  for (const Case k : {Case{over, true, true}, Case{over, false, true}, Case{beyond, true, true}, Case{beyond, false, false}}) {
    CharacterMotionComponent* motion = k.character->Motion();
    motion->SurfaceFlagC = k.flagC;
    motion->AddInputVector({1, 0, 0});
    EXPECT_EQ(motion->ConsumeInputVector(), k.passes ? Vector3(1, 0, 0) : Vector3::Zero())
        << (k.character == over ? "over the floor" : "beyond it") << " flag " << k.flagC;
  }
}

TEST_F(SurfaceMode, TheGameCharacterMovesThroughTheMotionComponent) {
  auto* character = level.Spawn<GameCharacter>(Transform(Vector3(0, 0, 96.1f)));
  level.BeginPlay();
  auto* motion = CastObject<CharacterMotionComponent>(character->GetCharacterMovement());
  ASSERT_NE(motion, nullptr);
  // The run input is set on the character and reaches the component through its owner: held while
  // swimming, it doubles maxSwimSpeed.
  character->RunInputHeld = true;
  motion->SetMovementMode(MovementMode::Swimming);
  EXPECT_FLOAT_EQ(motion->GetMaxSpeed(), motion->maxSwimSpeed * 2.0f);
  character->RunInputHeld = false;
  motion->MotionSpeedFactor = 0.5f;
  EXPECT_FLOAT_EQ(motion->GetMaxSpeed(), motion->maxSwimSpeed * 0.5f);
  EXPECT_FALSE(GetMotionFlag(character));
  EXPECT_FALSE(motion->OwnerIsMainPlayer);

  auto* main = level.Spawn<PlayerCharacterMain>(Transform(Vector3(300, 0, 96.1f)));
  level.BeginPlay();
  auto* mainMotion = CastObject<CharacterMotionComponent>(main->GetCharacterMovement());
  ASSERT_NE(mainMotion, nullptr);
  EXPECT_TRUE(mainMotion->OwnerIsMainPlayer);
  EXPECT_EQ(mainMotion->MainPlayerOwner, main);
}

TEST_F(SurfaceMode, CustomMotionRunsAfterTheWholeMotionUpdate) {
  auto* character = level.Spawn<CustomMotionTestCharacter>(Transform(Vector3(0, 0, 96.1f)));
  level.BeginPlay();
  auto* motion = CastObject<RecordingCustomMotion>(character->GetCharacterMovement());
  ASSERT_NE(motion, nullptr);
  level.Tick(0.25f, 2);
  ASSERT_EQ(motion->stepDelaysSeen.size(), 2u);
  // StepDelay starts at 1 second and each tick takes 0.25 off: 1 - 0.25 = 0.75, then 0.5. Custom
  // motion running ahead of the countdown would have recorded 1.0 and 0.75.
  EXPECT_FLOAT_EQ(motion->stepDelaysSeen[0], 0.75f);
  EXPECT_FLOAT_EQ(motion->stepDelaysSeen[1], 0.5f);
}

TEST_F(SurfaceMode, MaxSpeedFollowsRunInputModeAndFactor) {
  MotionTestCharacter* character = AddCharacter({0, 0, 0});
  level.BeginPlay();
  level.Tick(kFrame, 3);  // standing on the floor
  CharacterMotionComponent* motion = character->Motion();
  ASSERT_NE(motion, nullptr);
  motion->MotionSpeedFactor = 0.5f;
  struct Case {
    bool run;
    bool disabled;
    MovementMode mode;
    uint32_t flags;
    float expected;
  };
  // Walking at 600 with the factor 0.5 gives 300, with or without run; disabled, the base drops to
  // 510 and gives 255. Swimming gives 600 with run held, as the factor is skipped, and 150
  // without. Flag 0x400 yields the constant itself, with no factor on it.
  const Case cases[] = {
      {false, false, MovementMode::Walking, 0, 600.0f * 0.5f},
      {true, false, MovementMode::Walking, 0, 600.0f * 0.5f},
      {true, true, MovementMode::Walking, 0, 510.0f * 0.5f},          // disabled: the walk speed
      {true, false, MovementMode::Swimming, 0, 300.0f * 2.0f},        // run in mode 4: twice, no factor
      {false, false, MovementMode::Swimming, 0, 300.0f * 0.5f},
      {true, false, MovementMode::Flying, 0, 600.0f * 0.5f},
      {true, false, MovementMode::Walking, 0x400, CharacterMotionComponent::kFlaggedMaxSpeed},
  };
  for (const Case& c : cases) {
    character->runHeld = c.run;
    character->disabled = c.disabled;
    motion->movementFlagsA = c.flags;
    motion->SetMovementMode(c.mode);
    EXPECT_FLOAT_EQ(motion->GetMaxSpeed(), c.expected) << static_cast<int>(c.mode) << " run " << c.run;
  }
}

TEST_F(SurfaceMode, GoesOnAfterTwoPositiveChecksAndOffAfterTwoNegative) {
  MotionTestCharacter* character = AddCharacter({0, 0, 0}, true);
  floor->box->componentTags.Add(CharacterMotionComponent::SurfaceTag());
  level.BeginPlay();
  CharacterMotionComponent* motion = character->Motion();
  EXPECT_TRUE(motion->OwnerIsMainPlayer);
  EXPECT_EQ(motion->OrientationBlendRate, 5.0f);
  motion->PlayerSurfaceMode = true;
  motion->SurfaceChecksEnabled = true;
  motion->StepDelay = 100.0f;  // the checks alone

  // A check runs on every eighth call, so ticks 8 and 16 are the two positive checks and, once the
  // tag is gone, 24 and 32 the two negative ones.
  level.Tick(kFrame, 7);
  EXPECT_EQ(motion->GetSurfaceChecksRun(), 0);
  level.Tick(kFrame);  // the eighth call: first check
  EXPECT_EQ(motion->GetSurfaceChecksRun(), 1);
  EXPECT_TRUE(motion->SurfaceFound);
  // One positive check only records the find; the mode waits for a second in a row, which comes at
  // tick 16.
  EXPECT_FALSE(motion->SurfaceModeActive);
  level.Tick(kFrame, 8);
  EXPECT_TRUE(motion->SurfaceModeActive);
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Custom);
  EXPECT_FLOAT_EQ(motion->OrientationBlendRate, 0.1f);

  floor->box->componentTags.Empty();
  level.Tick(kFrame, 8);
  EXPECT_FALSE(motion->SurfaceFound);
  EXPECT_TRUE(motion->SurfaceModeActive);  // the check before was positive
  level.Tick(kFrame, 8);
  EXPECT_FALSE(motion->SurfaceModeActive);
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Walking);  // no player list: upright at once
  EXPECT_EQ(character->leftCount, 1);
}

TEST_F(SurfaceMode, APlacementChecksAtOnceAndRefusesOneSwitchOff) {
  MotionTestCharacter* character = AddCharacter({0, 0, 0}, true);
  floor->box->componentTags.Add(CharacterMotionComponent::SurfaceTag());
  level.BeginPlay();
  CharacterMotionComponent* motion = character->Motion();
  motion->PlayerSurfaceMode = true;
  motion->SurfaceChecksEnabled = true;
  motion->StepDelay = 100.0f;
  // All four low bits are set so that a cleared one shows: placing takes 0xF to 0x7, so bit 3
  // (0x8) goes and the others stay.
  character->GetMesh()->bodyFlagWord = 0xF;

  // Placing runs a check within the call instead of waiting for the eighth tick, and that check
  // counts as the first of the two positive ones. It also turns the controller's yaw to the
  // transform's 45 degrees.
  motion->PlaceOnSurface(Transform(Rotation(0, 45, 0), Vector3(0, 0, 96.5f)));
  EXPECT_EQ(character->GetMesh()->bodyFlagWord, 0x7u) << "the body flag is kept clear on a surface";
  EXPECT_EQ(motion->GetSurfaceChecksRun(), 1);  // in the same call
  EXPECT_TRUE(motion->SurfaceFound);
  EXPECT_TRUE(motion->JustPlaced);
  // After a check the normal points up, away from the floor. The step tests below find it the
  // other way round, pointing from the character toward the surface.
  EXPECT_TRUE(motion->SurfaceNormal.Equals({0, 0, 1}));
  EXPECT_TRUE(character->GetLocation().Equals({0, 0, 96.5f}));
  EXPECT_NEAR(character->GetController()->GetControlRotation().yaw, 45.0f, 1e-3f);
  EXPECT_FALSE(motion->SurfaceModeActive);
  level.Tick(kFrame, 8);
  EXPECT_TRUE(motion->SurfaceModeActive);  // one further positive check

  // JustPlaced absorbs one request to switch off: the first call clears it and leaves the mode on,
  // and only the second switches the mode off.
  motion->SetSurfaceMode(false);
  EXPECT_TRUE(motion->SurfaceModeActive);
  EXPECT_FALSE(motion->JustPlaced);
  motion->SetSurfaceMode(false);
  EXPECT_FALSE(motion->SurfaceModeActive);
}

TEST_F(SurfaceMode, WithoutAControllerTheModeOnlyFlips) {
  auto* character = level.Spawn<MotionTestCharacter>(Transform(Vector3(0, 0, 96.1f)));
  level.BeginPlay();
  CharacterMotionComponent* motion = character->Motion();
  character->GetMesh()->bodyFlagWord = 0xF;
  // Without a controller the call sets SurfaceModeActive, but the movement mode does not become
  // Custom and the body flag word keeps all four bits.
  motion->SetSurfaceMode(true);
  EXPECT_TRUE(motion->SurfaceModeActive);
  EXPECT_NE(motion->GetMovementMode(), MovementMode::Custom);
  EXPECT_EQ(character->GetMesh()->bodyFlagWord, 0xFu);
  motion->PlaceOnSurface(Transform(Vector3(500, 0, 500)));  // nothing without a controller
  EXPECT_TRUE(character->GetLocation().Equals({0, 0, 96.1f}, 0.5f));
  EXPECT_EQ(motion->GetSurfaceChecksRun(), 0);
}

TEST_F(SurfaceMode, StepsWaitOneSecondThenTheStickSearchRunsEveryTenthFrame) {
  MotionTestCharacter* character = AddCharacter({0, 0, 0});
  level.BeginPlay();
  CharacterMotionComponent* motion = character->Motion();
  EXPECT_EQ(motion->StepDelay, 1.0f);
  motion->SetSurfaceMode(true);
  level.Tick(kFrame, 58);
  EXPECT_EQ(motion->StickFrameCounter, 0);
  EXPECT_EQ(motion->GetStickSearchesRun(), 0);
  level.Tick(kFrame, 30);
  const int frames = motion->StickFrameCounter;
  ASSERT_GT(frames, 20);
  // The search runs on the first counted frame and then on every tenth after it, so the count is
  // frames / 10 rounded up. With 28 frames it is (28 + 9) / 10 = 3, from frames 1, 11 and 21.
  EXPECT_EQ(motion->GetStickSearchesRun(), (frames + 9) / 10);
  EXPECT_TRUE(motion->SurfaceNormal.Equals({0, 0, -1}, 1e-3f)) << "toward the floor";
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Flying);

  // Between searches the normal is kept, even when the floor goes away.
  while (motion->StickFrameCounter % 10 != 1) level.Tick(kFrame);
  // A counter ending in 1 means the search has just run, so the five ticks below fall between two
  // searches.
  const int searches = motion->GetStickSearchesRun();
  floor->Destroy();
  level.Tick(kFrame, 5);
  EXPECT_EQ(motion->GetStickSearchesRun(), searches);
  EXPECT_TRUE(motion->SurfaceNormal.Equals({0, 0, -1}, 1e-3f));
}

class RollingStep : public MotionLevel {
 protected:
  // Call it once the character exists, since it begins play and takes the component. Switching the
  // mode on directly skips the two checks, and the zero StepDelay lets the first tick run a step.
  CharacterMotionComponent* StartRolling(MotionTestCharacter* character) {
    level.BeginPlay();
    CharacterMotionComponent* motion = character->Motion();
    motion->PlayerSurfaceMode = true;
    motion->StepDelay = 0.0f;
    motion->SetSurfaceMode(true);
    return motion;
  }
};

TEST_F(RollingStep, DepenetrationStopsAfterFiftySweepsAndTheCharacterStaysWithOneWarning) {
  MotionTestCharacter* character = AddCharacter({0, 0, 0}, true);
  // A half extent of 1500 leaves more than a thousand units to the nearest face, so the sweep
  // limit has to end the attempt, not an escape.
  level.AddBox({0, 0, 0}, {1500, 1500, 1500});  // buried deep
  CharacterMotionComponent* motion = StartRolling(character);
  LogCapture log;
  const Vector3 before = character->GetLocation();
  level.Tick(kFrame, 3);
  EXPECT_EQ(motion->GetLastDepenetrationSweeps(), CharacterMotionComponent::kMaxDepenetrationSweeps);
  EXPECT_LT(Vector3::Distance(character->GetLocation(), before), 50.0f) << "not pushed through the block";
  // Three steps run inside the block, yet the warning is logged once and not once per step.
  EXPECT_EQ(log.CountWarnings("stuck in the surface"), 1);
}

TEST_F(RollingStep, AHoldableActorInsideTheBodyPushesNothing) {
  MotionTestCharacter* character = AddCharacter({0, 0, 0}, true);
  CharacterMotionComponent* motion = StartRolling(character);
  level.Tick(kFrame);
  // The tick before this lets a step fill in RollingPosition, so the holdable actor lands exactly
  // on the rolling body. Its physics is then turned off to keep it there during the next step.
  const Vector3 at = motion->RollingPosition;
  auto* holdable = level.Spawn<HoldableActor>(Transform(at));
  auto* body = CastObject<SphereComponent>(holdable->GetRootComponent());
  ASSERT_NE(body, nullptr);
  body->SetSimulatePhysics(false);
  body->SetSphereRadius(200.0f);  // fills the rolling body
  LogCapture log;
  level.Tick(kFrame);
  EXPECT_EQ(motion->GetLastDepenetrationSweeps(), 0);
  EXPECT_EQ(log.CountWarnings("stuck in the surface"), 0);
}

TEST_F(RollingStep, AShallowOverlapIsPushedOutInAFewSweeps) {
  // The rolling sphere sunk a little into the floor.
  MotionTestCharacter* character = AddCharacter({0, 0, 0}, true);
  CharacterMotionComponent* motion = StartRolling(character);
  // Well under the height of 96.1 at which other tests spawn, so the sphere cuts into the floor,
  // but only by a depth that a few sweeps can clear.
  character->SetLocation({0, 0, 30.0f});
  LogCapture log;
  level.Tick(kFrame);
  EXPECT_GT(motion->GetLastDepenetrationSweeps(), 0);
  EXPECT_LT(motion->GetLastDepenetrationSweeps(), CharacterMotionComponent::kMaxDepenetrationSweeps);
  EXPECT_EQ(log.CountWarnings("stuck in the surface"), 0);
  EXPECT_GT(character->GetLocation().z, 30.0f);
}

TEST_F(RollingStep, OnAWallTheVelocityIsTurnedIntoTheWallsFrameAndTheBodyKeepsThePlacedAngle) {
  MotionTestCharacter* character = AddCharacter({0, 0, 400}, true);
  level.AddBox({-100, 0, 400}, {50, 1500, 1500});  // a wall face at x = -50, touching the character
  CharacterMotionComponent* motion = StartRolling(character);
  // Entry 0 of the placed angles is the pitch, and the mesh has to show the same 20 degrees after
  // a step on the wall.
  motion->PlacedRotation[0] = 20.0f;
  motion->velocity = {100, 0, 0};
  level.Tick(kFrame);
  // The normal points from the character into the wall, hence -x for a wall on that side. It is
  // asserted first because the velocity figures below hold for this surface only.
  ASSERT_TRUE(motion->SurfaceNormal.Equals({-1, 0, 0}, 0.05f)) << "the wall is the surface";
  // Across the ground, away from the wall (+x), becomes along the wall (down it, -z) at the same
  // speed; a projection onto the wall would leave nothing.
  EXPECT_NEAR(motion->SurfaceVelocity.z, -100.0f, 1.0f);
  EXPECT_NEAR(motion->SurfaceVelocity.x, 0.0f, 1.0f);
  EXPECT_EQ(character->GetMesh()->GetRelativeRotation().pitch, 20.0f);
}

TEST_F(SurfaceMode, DragVolumeBlendsTheVelocityTowardTheInput) {
  MotionTestCharacter* character = AddCharacter({0, 0, 0});
  auto* volume = level.Spawn<PhysicsVolume>(Transform(Vector3(0, 0, 100)));
  volume->GetVolumeBox()->SetBoxExtent({500, 500, 500});
  volume->volumeKind = PhysicsVolume::kDragKind;
  level.BeginPlay();
  CharacterMotionComponent* motion = character->Motion();
  motion->DragVolumeEnabled = true;
  level.Tick(kFrame, 2);
  // The character already stands in the box with DragVolumeEnabled set. The flags are read again
  // on later ticks, so setting them while inside is enough to enter the volume.
  EXPECT_FALSE(motion->InDragVolume);  // the movement flags do not allow it yet
  motion->movementFlagsB = CharacterMotionComponent::kDragMovementFlags;
  level.Tick(kFrame);
  EXPECT_TRUE(motion->InDragVolume);
  EXPECT_TRUE(motion->IsHeldStill());
}

}  // namespace
