// The untargeted character's hold: the trail it walks in fixed steps to the held character, the
// ways the hold ends, the carrier path, the clear-direction search and the step bound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/characters/AiControlledCharacter.h"
#include "game/characters/TunedActorB.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/AttachmentRules.h"
#include "runtime/world/PathPart.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Exercises a hold from its start to each of its endings, along with the carrier path, gauge,
// marker and possession rules that share state with it. The fixture puts the possessed character
// 600 units in front of a held character that faces it. TryHoldCharacter begins the hold and lays
// the trail, ticks walk it, and the end is either a release, an encounter actor kept in LinkActor,
// or the loss of the held character. Tests mostly tick by the hold's own step length and read the
// public fields between ticks.
struct UntargetedHoldTest : testing::Test {
  static constexpr float kStep = UntargetedPlayerCharacter::kHoldStep;
  LocalControlWorldIn<PhysicsTestLevel> game;
  // Bound to a member of game, so game has to stay declared above it: members are initialised in
  // declaration order.
  PhysicsTestLevel& test = game.test;
  UntargetedPlayerCharacter* character = nullptr;
  AiControlledCharacter* held = nullptr;
  void SetUp() override {
    PlatformSrand(5);
    test.AddFloor();
    game.BeginPlay();
    character = test.SpawnAt<UntargetedPlayerCharacter>({-600, 0, 100});
    held = test.SpawnAt<AiControlledCharacter>({0, 0, 100}, Rotation(0, 180, 0));
    held->autoPossessAi = 0;
    // TryHoldCharacter refuses a target without this flag, so each test that starts a hold depends
    // on it.
    held->ScriptFlagJ = true;
    test.world().GetFirstLocalPlayerControl()->Possess(character);
  }
  // Ticks until the hold has ended or the frames run out; the frames used.
  int RunHold(int frames) {
    int i = 0;
    for (; i < frames && character->HoldRunning; ++i) test.Tick(kStep);
    return i;
  }
};

TEST_F(UntargetedHoldTest, AHoldStartsOnceOnAReadyCharacterAndStopsMarkersMeanwhile) {
  held->ScriptFlagJ = false;
  EXPECT_FALSE(character->TryHoldCharacter(held)) << "not ready to be held";
  EXPECT_FALSE(character->TryHoldCharacter(nullptr));
  held->ScriptFlagJ = true;
  ASSERT_TRUE(character->TryHoldCharacter(held));
  EXPECT_EQ(character->HeldCharacter.Get(), held);
  EXPECT_FALSE(character->ScriptFlagJ);
  EXPECT_EQ(character->MarkersEnabled, 0);
  EXPECT_EQ(character->GetCharacterMovement()->GetMovementMode(), MovementMode::Custom);
  // In front of the held character: the two near points, a side point and the point between.
  EXPECT_EQ(character->TrailPoints.size(), 4u);
  EXPECT_EQ(character->TrailStepsLeft, 4);
  auto* other = test.SpawnAt<AiControlledCharacter>({300, 300, 100});
  other->ScriptFlagJ = true;
  EXPECT_FALSE(character->TryHoldCharacter(other)) << "already holding";
  EXPECT_EQ(character->HeldCharacter.Get(), held);
  const float budget = character->MarkerBudget;
  // The call is made while the hold is still running, so the budget has to come back exactly as it
  // was read.
  character->SetOrAddMarkerBudget(5.0f, true);
  EXPECT_EQ(character->MarkerBudget, budget) << "markers are off during a hold";
}

TEST_F(UntargetedHoldTest, WithReleaseOnArrivalTheLastPointLetsTheHeldGoAndMakesNoLink) {
  character->ReleaseOnArrival = true;
  character->LinkActorClass = TunedActorB::StaticClass();
  ASSERT_TRUE(character->TryHoldCharacter(held));
  // The 2000 ticks only bound the wait; the assertion after the loop tells an arrival from a
  // timeout.
  for (int i = 0; i < 2000 && !character->HoldFinished; ++i) test.Tick(kStep);
  ASSERT_TRUE(character->HoldFinished);
  EXPECT_TRUE(held->IsCaught) << "caught once two points were left";
  EXPECT_EQ(held->MovementStatLimit, -1.0f);
  EXPECT_TRUE(character->TrailPoints.empty());
  EXPECT_FALSE(character->LinkActor);
  EXPECT_FALSE(character->IsCaught);
}

TEST_F(UntargetedHoldTest, WithALinkClassTheLastPointStartsTheEncounterAndItsOutcomeEndsTheHold) {
  character->LinkActorClass = TunedActorB::StaticClass();
  ASSERT_TRUE(character->TryHoldCharacter(held));
  // The link actor appears only once the trail has been walked, so its presence is the sign of
  // arrival here.
  for (int i = 0; i < 2000 && !character->LinkActor; ++i) test.Tick(kStep);
  TunedActorB* link = character->LinkActor.Get();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Holder.Get(), held);
  EXPECT_EQ(link->Player.Get(), character);
  EXPECT_EQ(link->State, 1);
  EXPECT_TRUE(character->IsCaught);
  // The encounter's meter never fills (the time runs out): outcome 4, the hold ends keeping the
  // held one's stat.
  link->StareMeterOn = 0;
  // LinkActor reads as empty once the encounter is over, which ends the loop before its limit of
  // 1500 ticks.
  for (int i = 0; i < 60 * 25 && character->LinkActor; ++i) test.Tick(kStep);
  EXPECT_FALSE(character->LinkActor);
  EXPECT_TRUE(character->HoldFinished);
  EXPECT_FALSE(character->HoldRunning);
  EXPECT_TRUE(character->Catchable);
}

TEST_F(UntargetedHoldTest, AHeldCharacterThatDiesOrIsGoneEndsTheHold) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "dead");
    if (destroy) {
      // The first pass left the old held character with zero health, so the second needs a fresh
      // one. Starting a hold again also shows that the first ending left the character able to
      // hold.
      held = test.SpawnAt<AiControlledCharacter>({0, 0, 100});
      held->ScriptFlagJ = true;
    }
    ASSERT_TRUE(character->TryHoldCharacter(held));
    test.Tick(kStep);
    if (destroy)
      held->Destroy();
    else
      held->Health = 0.0f;
    // The loss is noticed by the next tick, not at the moment the health drops or the actor goes,
    // so the checks need this second tick.
    test.Tick(kStep);
    EXPECT_FALSE(character->HoldRunning);
    EXPECT_FALSE(character->HeldCharacter);
    EXPECT_TRUE(character->ScriptFlagJ);
    EXPECT_EQ(character->MarkersEnabled, 1);
    EXPECT_TRUE(character->TrailPoints.empty());
    EXPECT_EQ(character->GetCharacterMovement()->GetMovementMode(), MovementMode::Flying);
  }
}

TEST_F(UntargetedHoldTest, TheClearDirectionSearchTurnsAtMostSixTimesAndAnswersTheLastTried) {
  EXPECT_EQ(character->FindClearDirectionFromHeld(held).x, -1.0f) << "free: the held one's forward axis";
  // Walls all round the held character: seven traces, every one blocked.
  for (const Vector3& at : {Vector3(200, 0, 100), Vector3(-200, 0, 100), Vector3(0, 200, 100), Vector3(0, -200, 100)})
    test.AddBox(at, Vector3(std::fabs(at.y) > 0 ? 400 : 10, std::fabs(at.x) > 0 ? 400 : 10, 300));
  const Vector3 d = character->FindClearDirectionFromHeld(held);
  // Forward (-1, 0, 0) turned six times by 30 degrees: half a turn.
  EXPECT_NEAR(d.x, 1.0f, 1e-4f);
  // Six turns of 30 degrees add up to 180, where the rounded sine is close to zero but need not be
  // exactly zero, hence the tolerance.
  EXPECT_NEAR(d.y, 0.0f, 1e-4f);
}

TEST_F(UntargetedHoldTest, AStepLoopTakesABoundedNumberOfStepsWhateverTheDelta) {
  ASSERT_TRUE(character->TryHoldCharacter(held));
  const Vector3 before = character->GetLocation();
  // The deltas are huge, infinite, not a number and zero. A NaN that reached the time bank would
  // fail the check below, because any comparison with NaN is false.
  for (float dt : {1.0e6f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 0.0f}) {
    character->TickAlive(dt);
    EXPECT_LT(character->StepTimeBank, kStep) << dt;
  }
  // Ten steps at most a frame at the speed the trail allows.
  const float most = 4.0f * UntargetedPlayerCharacter::kMaxStepsPerFrame * kStep * UntargetedPlayerCharacter::kSpeedDefault;
  // The start location is taken once before the loop, so the limit covers all four calls together,
  // which is where the factor 4 comes from.
  EXPECT_LE((character->GetLocation() - before).Length(), most);
}

TEST_F(UntargetedHoldTest, TheCarrierPathCarriesTheCharacterAndAFrameOnItRunsNoHoldOrMarkers) {
  PathPart* path = test.AddCarrierPath();
  character->AttachToCarrier(path);
  const float travelled = character->TravelledDistance;
  test.Tick(1.0f);
  // A whole second is passed in, but the expected distance counts only the steps allowed in one
  // frame, at 250 units a second. The time beyond that limit must not show up as extra travel.
  EXPECT_NEAR(character->PathDistance, UntargetedPlayerCharacter::kMaxStepsPerFrame * kStep * 250.0f, 0.5f);
  EXPECT_EQ(character->TravelledDistance, travelled) << "no marker step while carried";
  // CarrierPath is emptied when the character leaves the path, so the loop stops there and the 200
  // ticks are only a limit.
  for (int i = 0; i < 200 && character->CarrierPath; ++i) test.Tick(kStep);
  EXPECT_FALSE(character->CarrierPath);
  EXPECT_EQ(character->PathDistance, path->GetLength());
  EXPECT_NEAR(character->GetLocation().y, 500.0f, 10.0f) << "at the path's end, sent on from there";
  EXPECT_GT(character->GetCharacterMovement()->velocity.y, 0.0f) << "sent on along the path's last direction";
}

}  // namespace

namespace {
TEST_F(UntargetedHoldTest, ItsGaugeStartsWithoutTheFlagBitAndNotWhileADropPointIsKept) {
  character->DropPointValid = true;
  // Refused only because of the drop point: the same call succeeds below once that flag is
  // cleared.
  EXPECT_FALSE(character->StartNumberedStatus(1));
  EXPECT_FALSE(character->GaugeActor);
  character->DropPointValid = false;
  EXPECT_TRUE(character->StartNumberedStatus(1));
  EXPECT_TRUE(character->GaugeActor);
  EXPECT_EQ(character->CharacterFlagBits & 1u, 0u);
  EXPECT_FALSE(character->StartNumberedStatus(1)) << "one gauge at a time";
  EXPECT_FALSE(character->StartNumberedStatus(2));
  EXPECT_FALSE(character->StartNumberedStatus(3));
}
}  // namespace

namespace {
TEST_F(UntargetedHoldTest, TheLocalControlGivesItsReachAndStartsTheMarkers) {
  // SetUp already possessed the character, so it is released first and possessed again after the
  // values change. Clearing MarkersEnabled in between means the 1 read at the end can only come
  // from the new possession.
  game.control->Release();
  game.control->ReachValue = 1234.0f;
  character->MarkersEnabled = 0;
  game.control->Possess(character);
  EXPECT_EQ(character->FocusTraceLength, 1234.0f);
  EXPECT_EQ(character->MarkersEnabled, 1);
  EXPECT_FALSE(character->FinishedFlag) << "a level that does not start finished";
}

TEST_F(UntargetedHoldTest, ItsRepeatTestAlsoWantsNoFlagBitAndNoDropPoint) {
  character->LastRepeatTime = -1000.0f;
  character->GetCharacterMovement()->SetMovementMode(MovementMode::Falling, 0);
  // This is the baseline: with the last repeat far in the past and the character falling, the
  // answer is yes. Each refusal below then comes from the one condition that was changed.
  ASSERT_TRUE(character->HasRepeatIntervalPassed());
  character->DropPointValid = true;
  EXPECT_FALSE(character->HasRepeatIntervalPassed());
  character->DropPointValid = false;
  character->CharacterFlagBits = 1;
  // The drop point has been cleared again, so the flag bit alone must refuse. Calling through the
  // base pointer checks that the derived character's answer is also the one base code gets.
  GameCharacter* asBase = character;
  EXPECT_FALSE(asBase->HasRepeatIntervalPassed()) << "reached through the base";
}

TEST_F(UntargetedHoldTest, TheFlagWordsFollowTheHoldAndAMovingCharacterDropsMarkersByTime) {
  character->ScriptFlagJ = true;
  character->MarkersEnabled = 1;
  character->MarkerSpacing = 1.0e9f;  // no drop by distance
  character->MarkerInterval = 0.5f;
  character->MarkerClass = Actor::StaticClass();
  const size_t before = character->RoutePoints.size();
  // Sixty ticks of a sixtieth make one second, moving one unit each. With a marker every half
  // second that gives two, or one if the second falls just past the end, which is the range
  // checked below.
  for (int i = 0; i < 60; ++i) {
    character->SetLocation(character->GetLocation() + Vector3(1, 0, 0), false, nullptr, true);
    test.Tick(1.0f / 60.0f);
  }
  EXPECT_GE(character->RoutePoints.size(), before + 1) << "a second of moving with a half-second interval";
  EXPECT_LE(character->RoutePoints.size(), before + 2);
  // The bit has to be set before the hold, or finding it clear afterwards would prove nothing.
  ASSERT_NE(character->ViewComponentFlagWord & (1u << 3), 0u);
  ASSERT_TRUE(character->TryHoldCharacter(held));
  EXPECT_EQ(character->ViewComponentFlagWord & (1u << 3), 0u) << "cleared while holding";
}
// Letting the held character go: a live one is taken over by this character's controller and
// its mesh bit cleared; a dead one ends the hold keeping the stat, control staying here.
TEST_F(UntargetedHoldTest, ReleasingHandsControlToALiveHeldCharacterOnly) {
  // The live pass ends with the held character possessed, so each pass possesses the character
  // again, clears HoldFinished and refills the health before it starts a hold.
  for (bool alive : {true, false}) {
    SCOPED_TRACE(alive);
    PlayerControl* control = test.world().GetFirstLocalPlayerControl();
    control->Possess(character);
    character->HoldFinished = false;
    held->Health = held->MaxHealth;
    ASSERT_TRUE(character->TryHoldCharacter(held));
    ASSERT_NE(held->GetMesh(), nullptr);
    // The bit is set by hand so that the live pass can see it cleared and the dead pass can see it
    // left alone.
    held->GetMesh()->meshFlagWord |= 1u << 1;
    if (!alive) held->Health = 0.0f;
    character->ReleaseHeldCharacter();
    EXPECT_EQ(held->GetMesh()->meshFlagWord & (1u << 1), alive ? 0u : (1u << 1));
    EXPECT_EQ(control->GetPawn(), alive ? static_cast<Pawn*>(held) : static_cast<Pawn*>(character));
    EXPECT_EQ(character->HeldCharacter.Get(), alive ? nullptr : held);
    EXPECT_EQ(character->HoldFinished, !alive) << "a dead one ends the hold keeping the stat";
    if (!alive) character->LeaveCaughtState();
    // The hold state is cleared by hand, since a dead held character stays recorded after the
    // release and TryHoldCharacter turns down a character that is already holding.
    character->HeldCharacter = nullptr;
    character->HoldRunning = false;
  }
}

}  // namespace
