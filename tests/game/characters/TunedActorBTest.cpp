// The hold encounter: the distance eases toward its setting, the stare meter stays in its range,
// and the two outcomes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/characters/AiControlledCharacter.h"
#include "game/characters/TunedActorB.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/ViewingObject.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

struct TunedActorBTest : testing::Test {
  PhysicsTestLevel test;
  AiControlledCharacter* holder = nullptr;
  AiControlledCharacter* player = nullptr;
  TunedActorB* encounter = nullptr;
  void SetUp() override {
    PlatformSrand(7);
    holder = test.SpawnAt<AiControlledCharacter>({0, 0, 100});
    player = test.SpawnAt<AiControlledCharacter>({100, 0, 100}, Rotation(0, 90, 0));
    holder->autoPossessAi = player->autoPossessAi = 0;
    test.BeginPlay();
    encounter = test.SpawnAt<TunedActorB>({0, 0, 100});
    encounter->SweepPlayer = 0;
    encounter->Start(holder, player);
  }
};

TEST_F(TunedActorBTest, ThePlayersDistanceEasesTowardTheSetDistance) {
  EXPECT_EQ(encounter->State, 1);
  ASSERT_TRUE(encounter->Head);
  encounter->Tick(0.1f);
  EXPECT_NEAR(Vector3::Distance(player->GetLocation(), holder->GetLocation()), 105.0f, 0.01f);
}

TEST_F(TunedActorBTest, TheStareMeterStaysBetweenZeroAndItsThreshold) {
  // The head starts on the player: the meter fills and stops at the threshold.
  for (int i = 0; i < 400; ++i) {
    encounter->TimeLeft = 20.0f;
    encounter->StareTime = 0.0f;
    encounter->Tick(0.02f);
    ASSERT_GE(encounter->StareMeter, 0.0f);
    ASSERT_LE(encounter->StareMeter, encounter->StareThreshold);
  }
  EXPECT_GT(encounter->StareRatio(), 0.0f);
}

TEST_F(TunedActorBTest, WithoutAHeadTheFacingIsZeroAndTheMeterOnlyFalls) {
  encounter->Resolve();  // takes the head away
  encounter->State = 1;
  encounter->StareMeter = 1.0f;
  EXPECT_EQ(encounter->FacingTowardsPlayer(), 0.0f);
  encounter->Tick(0.1f);
  EXPECT_LT(encounter->StareMeter, 1.0f);
}

TEST_F(TunedActorBTest, CanActNeedsAFullMeterTimeLeftAndALivingHolder) {
  encounter->StareMeter = encounter->StareThreshold;
  encounter->TimeLeft = 0.0f;
  EXPECT_FALSE(encounter->CanAct()) << "no time left, even with a full meter";
  encounter->TimeLeft = 1.0f;
  EXPECT_TRUE(encounter->CanAct());
  holder->Health = 0.0f;
  EXPECT_FALSE(encounter->CanAct());
}

TEST_F(TunedActorBTest, ResolveGivesThreeForAFullMeterHeldLongEnoughAndFourOtherwise) {
  ScriptEventLog& events = GetScriptEventLog(holder);
  const NameValue step = GameCharacter::HoldSequenceStep.Name();
  auto lastStep = [&] {
    int32_t last = 0;
    for (const ScriptEventRecord& record : events.Entries())
      if (record.eventName == step && record.object.Get() == holder) std::memcpy(&last, record.parameters.data(), sizeof last);
    return last;
  };
  EXPECT_EQ(lastStep(), 1) << "the start told the holder it holds";
  encounter->StareMeter = encounter->StareThreshold;
  encounter->StareTime = 1.0f;
  EXPECT_EQ(encounter->Resolve(), 3);
  EXPECT_FALSE(encounter->PlayerResolved);
  EXPECT_FALSE(encounter->Head);
  EXPECT_EQ(lastStep(), 2);
  encounter->StareMeter = 1.0f;
  EXPECT_EQ(encounter->Resolve(), 4);
  EXPECT_TRUE(encounter->PlayerResolved);
  EXPECT_EQ(lastStep(), 3);
}

TEST_F(TunedActorBTest, WithNoPlayersCharacterToHoldTheEncounterEndsAtItsFirstFrame) {
  auto* e = test.SpawnAt<TunedActorB>({0, 0, 100});
  e->Start(holder);  // no local player here: nobody is found
  EXPECT_EQ(e->Player.Get(), nullptr);
  e->Tick(0.02f);
  EXPECT_EQ(e->State, 4);
  // The same when the held character goes during the hold.
  player->Destroy();
  encounter->Tick(0.02f);
  EXPECT_EQ(encounter->State, 4);
}

TEST_F(TunedActorBTest, TheTimeRunningOutEndsTheEncounter) {
  encounter->StareMeterOn = 0;
  for (int i = 0; i < 25 * 50 && encounter->State < 3; ++i) encounter->Tick(0.02f);
  EXPECT_EQ(encounter->State, 4);
}

}  // namespace

namespace {
// Looking toward the player, the hold direction runs from the head to the player, at most 30
// degrees from the holder's own (the player is first eased out to 101); a head at the holder
// leaves it as it is.
TEST_F(TunedActorBTest, InTheLookingHeadModeTheDirectionFollowsTheHeadWithinItsLimit) {
  struct Case {
    Vector3 headOffset;
    float bearing;  // of the player seen from the holder, degrees
  };
  encounter->HeadMode = 1;
  for (const Case c : {Case{{0, 200, 0}, -30.0f}, Case{{0, 0, 0}, 0.0f}, Case{{0, 20, 0}, -11.2f}}) {
    player->SetLocation({100, 0, 100});
    encounter->SwayYaw = encounter->SwayPitch = 0.0f;
    encounter->Head->SetWorldLocation(holder->GetLocation() + c.headOffset);
    encounter->TimeLeft = 20.0f;
    encounter->Tick(0.02f);
    const Vector3 offset = player->GetLocation() - holder->GetLocation();
    EXPECT_NEAR(std::atan2(offset.y, offset.x) * 180.0f / 3.14159265f, c.bearing, 0.05f) << c.headOffset.y;
  }
}
}  // namespace

namespace {
// The start takes the holder's tuning (unless told not to), its stare, its hold point and the
// difficulty; a plain holder keeps the distance at 200 and the threshold at 3.0.
TEST_F(TunedActorBTest, TheStartTakesTheHoldersTuningAndTheDifficulty) {
  struct Case {
    const char* name;
    uint8_t copy, stare;
    float difficulty, holderDistance, holderGaze;
    Vector3 holdOffset;
    float distance, gaze, threshold, facing, wander, durationMin, durationMax, farMin, farMax;
  };
  const Case cases[] = {
      {"plain holder", 1, 1, 0.0f, 200, 20, {}, 200, 21, 3.0f, 0.96f, 6.0f, 1, 5, 15, 20},
      {"tuned and hard", 1, 1, 0.5f, 150, 30, {50, 0, 0}, 150, 16, 2.25f, 0.91f, 3.5f, 2, 6, 10, 12.5f},
      {"no stare: no difficulty", 1, 0, 0.5f, 150, 30, {}, 150, 31, 3.0f, 0.96f, 6.0f, 1, 5, 15, 20},
      {"tuning not copied", 0, 1, 0.0f, 150, 30, {}, 200, 21, 3.0f, 0.96f, 6.0f, 1, 5, 15, 20},
  };
  for (const Case& c : cases) {
    holder->HoldDistance = c.holderDistance;
    holder->HoldGazeSpeed = c.holderGaze;
    holder->HoldStareCapable = c.stare;
    holder->HoldPointOffset = c.holdOffset;
    holder->HoldResolved = 1;
    auto* e = test.SpawnAt<TunedActorB>({0, 0, 0});
    e->CopyTuning = c.copy;
    e->StareDifficulty = c.difficulty;
    e->Start(holder, player);
    EXPECT_EQ(holder->HoldResolved, 0) << c.name;
    EXPECT_EQ(e->StareMeterOn, c.stare) << c.name;
    EXPECT_EQ(e->HeadMode, 0) << c.name << ": no program options, the wandering head";
    EXPECT_EQ(e->SwayOn, 0) << c.name;
    EXPECT_FLOAT_EQ(e->Distance, c.distance) << c.name;
    EXPECT_FLOAT_EQ(e->GazeSpeed, c.gaze) << c.name;
    EXPECT_FLOAT_EQ(e->StareThreshold, c.threshold) << c.name;
    EXPECT_FLOAT_EQ(e->FacingThreshold, c.facing) << c.name;
    EXPECT_FLOAT_EQ(e->WanderRate, c.wander) << c.name;
    EXPECT_FLOAT_EQ(e->AttentionDurationMin, c.durationMin) << c.name;
    EXPECT_FLOAT_EQ(e->AttentionDurationMax, c.durationMax) << c.name;
    EXPECT_FLOAT_EQ(e->AttentionDistanceMin, c.farMin) << c.name;
    EXPECT_FLOAT_EQ(e->AttentionDistanceMax, c.farMax) << c.name;
    EXPECT_TRUE(Vector3::Distance(e->GetLocation(), holder->GetLocation() + c.holdOffset) < 0.01f) << c.name;
    e->Resolve();
    EXPECT_EQ(holder->HoldResolved, 1) << c.name;
  }
}
}  // namespace

namespace {
// Started without a player, the encounter finds the player's character as the game knows it: the
// local player's character when it is a game character, else what that player views. The found
// character is lifted out of its walking for the hold and given it back when the encounter
// resolves; the runtime list holds the encounter, the holder and the player while it holds.
TEST(TunedActorBFinding, TheStartFindsThePlayersCharacterAndTheResolveGivesItBack) {
  LocalControlWorldIn<PhysicsTestLevel> game;
  PhysicsTestLevel& level = game.test;
  auto* holder = level.SpawnAt<AiControlledCharacter>({0, 0, 100});
  auto* walker = level.SpawnAt<AiControlledCharacter>({150, 0, 100});
  auto* plain = level.SpawnAt<Character>({0, 600, 100});
  auto* viewed = level.SpawnAt<AiControlledCharacter>({-150, 0, 100});
  holder->autoPossessAi = walker->autoPossessAi = viewed->autoPossessAi = plain->autoPossessAi = 0;
  game.BeginPlay();
  struct Case {
    const char* name;
    Pawn* controlled;
    Actor* found;
  };
  for (const Case& c : {Case{"a game character", walker, walker}, Case{"another pawn: the view target", plain, viewed}}) {
    ASSERT_TRUE(game.control->Possess(c.controlled)) << c.name;
    if (c.found != c.controlled) game.control->GetViewingObject()->SetViewTarget(c.found);
    auto* moved = CastObject<Character>(c.found)->GetCharacterMovement();
    moved->SetMovementMode(MovementMode::Walking);
    moved->velocity = Vector3(300, 0, 0);
    auto* e = level.SpawnAt<TunedActorB>({0, 0, 100});
    ASSERT_EQ(e->Components.Num(), 1) << "its start of play gathered its one placed part";
    EXPECT_EQ(e->Components[0].Get(), e->Root);
    e->Start(holder);
    EXPECT_EQ(e->Player.Get(), c.found) << c.name;
    EXPECT_EQ(moved->GetMovementMode(), MovementMode::Flying) << c.name << ": the hold places it, not its walk";
    EXPECT_EQ(moved->velocity, Vector3::Zero()) << c.name;
    ASSERT_EQ(e->HoldActors.Num(), 3) << c.name;
    EXPECT_EQ(e->HoldActors[0].Get(), e);
    EXPECT_EQ(e->HoldActors[1].Get(), holder);
    EXPECT_EQ(e->HoldActors[2].Get(), c.found);
    e->Resolve();
    EXPECT_EQ(moved->GetMovementMode(), MovementMode::Walking) << c.name;
    EXPECT_EQ(e->HoldActors.Num(), 0) << c.name;
  }
}
}  // namespace
