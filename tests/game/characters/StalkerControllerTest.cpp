// The stalker's controller on a small floor: possession and the special flag, the state table
// (where each state's actions send it), catches and leaving, the search and chase rules, hiding
// spots held weakly, and a chain of states that keep sending each other on settling.
#include <gtest/gtest.h>

#include <cmath>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/HidingSpotActor.h"
#include "game/characters/NpcControllerVariantA.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterVariantA.h"
#include "game/screens/KeyedMeterStore.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/ai/PathFollowingComponent.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/platform/Random.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A stalker whose search and chase keep entering each other: without a bound this never returns.
class PingPongStalker : public NpcControllerVariantA {
  GW_CLASS(PingPongStalker, NpcControllerVariantA)
 public:
  int enters = 0;
  void ChaseEnter(NameValue) override { ++enters, GoToState(8); }
  void SearchEnter(NameValue) override { ++enters, GoToState(7); }
};

// A player's character whose chase query is past the chasing controller's limit.
class EscapingPlayer : public PlayerCharacterMain {
  GW_CLASS(EscapingPlayer, PlayerCharacterMain)
 public:
  float GetChaseQuery() const override { return 1.0f; }
};

struct StalkerControllerTest : testing::Test {
  LocalControlWorldIn<PhysicsTestLevel> game{LocalPlayerControl::StaticClass()};
  PhysicsTestLevel& level = game.test;
  PlayerCharacterMain* player = nullptr;
  PlayerCharacterVariantA* stalker = nullptr;
  NpcControllerVariantA* controller = nullptr;

  void SetUp() override {
    PlatformSrand(7);
    SeedRuntimeRandom(7);
    level.AddFloor();
    game.BeginPlay();
    player = level.SpawnAt<PlayerCharacterMain>({800, 0, 100});
    game.control->Possess(player);
  }
  template <class C = NpcControllerVariantA>
  C* MakeStalker(bool special = false) {
    stalker = level.SpawnAt<PlayerCharacterVariantA>({0, 0, 100});
    stalker->VariantAFlagA = special;
    auto* c = level.Spawn<C>();
    c->Possess(stalker);
    controller = c;
    return c;
  }
  int State() const { return NpcControllerVariantA::StateNumber(controller->GetCurrentStateName()); }
  void SeePlayer() {
    ASSERT_TRUE(controller->TryAcquireTarget(player, true));
    controller->TargetSeenTime = level.world().GetTimeSeconds();
  }
};

TEST_F(StalkerControllerTest, PossessionEntersTheStartAndTheSpecialFlagRaisesTheChances) {
  struct Row {
    bool special;
    float rare, reaction, boost, boostTime;
  } rows[] = {{false, 0.02f, 1.0f, 0.2f, 35.0f}, {true, 0.5f, 0.4f, 0.1f, 17.5f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.special);
    MakeStalker(row.special);
    EXPECT_EQ(State(), 1);
    ASSERT_NE(controller->StateMachine, nullptr);
    EXPECT_TRUE(controller->StateMachine->Started);
    EXPECT_EQ(controller->StateMachine->GetStates().Num(), 14);
    EXPECT_FLOAT_EQ(controller->RareStrikeChance, row.rare);
    EXPECT_FLOAT_EQ(controller->SpotReactionChance, row.reaction);
    EXPECT_FLOAT_EQ(controller->SpeedBoostFactor, row.boost);
    EXPECT_FLOAT_EQ(controller->BoostTimePerCatch, row.boostTime);
  }
}

// Where entering a state sends the stalker, from a prepared situation.
TEST_F(StalkerControllerTest, EnterActionsFollowTheStateTable) {
  enum Setup { kNone, kTarget, kFarTarget };
  struct Row {
    const char* what;
    int from, to;
    Setup setup;
    int expected;
  } rows[] = {
      {"chase without a live target falls back", 4, 7, kNone, 2},
      {"chase of a seen target stays chasing", 4, 7, kTarget, 7},
      {"going to a spot with none falls back", 4, 5, kNone, 2},
      {"waiting at a spot with none falls back", 4, 9, kNone, 2},
      {"a strike is a strike", 4, 10, kTarget, 10},
      {"the catch is the catch", 4, 11, kTarget, 11},
      {"leaving stays leaving", 4, 13, kNone, 13},
      {"a visit without an actor is kept until its tick", 4, 14, kNone, 14},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MakeStalker();
    if (row.setup == kTarget) SeePlayer();
    ASSERT_TRUE(controller->GoToState(row.from) || State() != 0);
    controller->GoToState(row.to);
    EXPECT_EQ(State(), row.expected);
    stalker->Destroy();
    controller->Destroy();
    level.Tick(kStep);
  }
}

TEST_F(StalkerControllerTest, EnteringTheChaseFromPatrolReentersItThenMoves) {
  MakeStalker();
  SeePlayer();
  controller->GoToState(4);
  controller->GoToState(7);
  EXPECT_EQ(State(), 7);
  // The second entry came from the chase itself, and it is the one that asked for the move.
  EXPECT_EQ(NpcControllerVariantA::StateNumber(controller->GetPreviousStateName()), 7);
  EXPECT_NE(controller->GetPathFollowing()->GetStatus(), PathFollowingStatus::Idle);
}

TEST_F(StalkerControllerTest, AChasedTargetPastTheQueryLimitIsNotChasedAgainUntilTheMoveEnds) {
  auto* escaper = level.SpawnAt<EscapingPlayer>({1500, 0, 100});
  game.control->Possess(escaper);
  player = escaper;
  MakeStalker();
  SeePlayer();
  controller->GoToState(7);
  ASSERT_EQ(State(), 7);
  ASSERT_NE(controller->GetPathFollowing()->GetStatus(), PathFollowingStatus::Idle);
  // While the move is under way nothing happens: no re-chase, however long the chase lasts (an
  // ordinary target far enough away is chased again by chance after ReChaseTime).
  PlatformSrand(1);
  for (int i = 0; i < 240 && controller->GetPathFollowing()->GetStatus() != PathFollowingStatus::Idle; ++i) {
    controller->TargetSeenTime = level.world().GetTimeSeconds();
    const float before = controller->GetTimeInState();
    level.Tick(kStep);
    ASSERT_EQ(State(), 7);
    ASSERT_GE(controller->GetTimeInState(), before) << "the chase was not entered again";
  }
  EXPECT_GT(controller->GetTimeInState(), StalkerTuning::ReChaseTime);
}

TEST_F(StalkerControllerTest, AChaseUnseenPastTheGiveUpTimeSearchesWhereThePathWasHeading) {
  MakeStalker();
  SeePlayer();
  controller->GoToState(7);
  ASSERT_EQ(State(), 7);
  level.Tick(kStep, 3);
  ASSERT_EQ(State(), 7);  // seen just now: the time since stays still while chasing
  const Vector3 goal = controller->GetPathFollowing()->GetGoalLocation();
  // Unseen from here on: with its sight on, the stalker's next scan (its phase follows the
  // object table, so any object made earlier in the process moves it) could see the target again.
  ASSERT_NE(stalker->GetSensingComponent(), nullptr);
  stalker->GetSensingComponent()->OptionBits &= ~SensingComponent::kSees;
  controller->TargetSeenTime = level.world().GetTimeSeconds() - controller->GiveUpTime - 0.5f;
  level.Tick(kStep);
  EXPECT_EQ(State(), 8);
  EXPECT_FALSE(controller->HoldPointPending);  // taken by the search's entry
  EXPECT_LT(Vector3::Distance(controller->MovePoint, goal), 10.0f);  // the target settles a little meanwhile
}

TEST_F(StalkerControllerTest, ASearchPointCloserThanTheMinimumIsRefusedAndTheStalkerPatrols) {
  MakeStalker();
  Vector3 point;
  // Every walkable point within 300 lies under the 400 minimum.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(controller->FindSearchPoint(stalker->GetLocation(), point, 300.0f));
  controller->SearchRadius = 300.0f;
  controller->GoToState(8);
  EXPECT_EQ(State(), 4);
}

TEST_F(StalkerControllerTest, TheThirdCatchLeavesAndFillsTheCaughtMeter) {
  KeyedMeterStore* meters = GetKeyedMeterStore(game.hub);
  ASSERT_NE(meters, nullptr);
  meters->RegisterMeter(NpcControllerVariantA::CaughtMeterName(), 10.0f);
  MakeStalker();
  for (int catchNumber = 1; catchNumber <= 3; ++catchNumber) {
    SCOPED_TRACE(catchNumber);
    SeePlayer();
    controller->GoToState(11);
    EXPECT_EQ(controller->CatchCount, catchNumber);
    EXPECT_EQ(meters->GetValue(NpcControllerVariantA::CaughtMeterName()), catchNumber < 3 ? 0.0f : 10.0f);
    level.Tick(0.5f, 5);
    // Before the third the stalker goes on (the fallback, from which the seen target is chased).
    if (catchNumber < 3) EXPECT_TRUE(State() == 2 || State() == 7) << State();
    else EXPECT_EQ(State(), 13);
  }
  EXPECT_TRUE(controller->IsBoostActive());
}

TEST_F(StalkerControllerTest, LeavingReachesTheWayOutAndTheStalkerIsEliminated) {
  MakeStalker();
  stalker->VariantAStartLocation = stalker->GetLocation();  // its way out: where it stands
  controller->GoToState(13);
  WeakObjectPtr<PlayerCharacterVariantA> watched(stalker);
  for (int i = 0; i < 80 && watched; ++i) level.Tick(0.1f);  // past the wait time, then at the way out
  EXPECT_FALSE(watched);
  EXPECT_EQ(controller->GetControlledCharacter(), nullptr);
  controller->EliminatePlayerCharacter();  // nothing remembered: nothing more
}

TEST_F(StalkerControllerTest, EliminationMovesTheStalkerAwayAndDestroysIt) {
  MakeStalker();
  ViewingObject* viewing = game.control->GetViewingObject();
  ASSERT_NE(viewing, nullptr);
  viewing->SetViewTarget(stalker);
  controller->EliminatePlayerCharacter();
  EXPECT_EQ(viewing->GetViewTarget(), player) << "the view comes back to the player's character";
  EXPECT_TRUE(stalker->IsPendingKill());
  EXPECT_EQ(stalker->GetLocation(), StalkerTuning::EliminationPoint);
  EXPECT_EQ(controller->GetControlledCharacter(), nullptr);
  level.Tick(kStep, 3);  // the controller runs on without its character
}

TEST_F(StalkerControllerTest, SpotsAreFoundFreeAndNearAndHeldWeakly) {
  auto* near = level.SpawnAt<HidingSpotActor>({500, 0, 100});
  auto* far = level.SpawnAt<HidingSpotActor>({-1500, 0, 100});
  auto* occupied = level.SpawnAt<HidingSpotActor>({200, 0, 100});
  occupied->Occupy();
  EXPECT_EQ(occupied->Occupied, 1);
  MakeStalker();
  EXPECT_EQ(controller->FindNearestFreeSpot(nullptr), near);
  EXPECT_EQ(controller->FindNearestFreeSpot(near), far);
  EXPECT_EQ(stalker->SpotList.Num(), 2);  // the occupied one was never listed
  // The spot side faced from the stalker and the point behind it.
  const Transform side = controller->ChooseSpotSide(near, stalker);
  EXPECT_FLOAT_EQ(side.GetLocation().x, 400.0f);
  EXPECT_NEAR(controller->GetSpotPoint(near).x, 270.0f, 0.01f);
  controller->TakeSpot(near);
  EXPECT_TRUE(controller->SpotClaimed);
  EXPECT_EQ(State(), 5);
  near->Destroy();
  far->Destroy();
  level.Tick(kStep);
  EXPECT_EQ(controller->GetCurrentSpot(), nullptr);
  controller->GoToState(9);  // the spot went away: nothing to wait at
  EXPECT_EQ(State(), 2);
}

TEST_F(StalkerControllerTest, WaitingAtASpotOccupiesItOnTheWayToTheHoldByChance) {
  auto* spot = level.SpawnAt<HidingSpotActor>({300, 0, 100});
  MakeStalker();
  controller->CurrentSpot = WeakObjectRef(spot);
  controller->GoToState(9);
  ASSERT_EQ(State(), 9);
  controller->StartStateTwelve();
  EXPECT_EQ(State(), 12);
  EXPECT_EQ(spot->Occupied, 1);  // the reaction chance is 1.0
}

TEST_F(StalkerControllerTest, StatesThatKeepEnteringEachOtherSettle) {
  auto* c = MakeStalker<PingPongStalker>();
  c->GoToState(7);
  const int state = State();
  EXPECT_TRUE(state == 7 || state == 8);
  EXPECT_LE(c->enters, ControllerStateMachine::kMaxNestedChanges + 1);
  level.Tick(kStep, 3);  // and it goes on running
}

// What walks into the stalker's capsule reaches its touch handler: a character no player runs is
// pushed off, the local player's character is let be while the stalker does not leave.
TEST_F(StalkerControllerTest, ACharacterRunningIntoTheStalkerIsPushedOffButNotThePlayer) {
  MakeStalker();
  auto* bystander = level.SpawnAt<PlayerCharacterMain>({0, 600, 100});
  struct Case {
    GameCharacter* walker;
    bool pushed;
  };
  for (const Case& c : {Case{bystander, true}, Case{player, false}}) {
    c.walker->SetLocation({200, 0, 100}, false, nullptr, true);
    c.walker->GetCharacterMovement()->velocity = Vector3::Zero();
    c.walker->SetLocation({0, 0, 100}, true);  // stopped by the stalker's capsule
    ASSERT_GT(c.walker->GetLocation().x, 1.0f) << "the capsules met";
    level.Tick(kStep);
    const float away = c.walker->GetCharacterMovement()->velocity.x;
    if (c.pushed)
      EXPECT_GT(away, 100.0f);
    else
      EXPECT_LT(std::fabs(away), 1.0f);
    c.walker->SetLocation({0, 600, 100}, false, nullptr, true);
  }
}

}  // namespace

// A target handed to the stalker's controller through its character is taken outright: the
// noticed character is forgotten, the script flag set and the chase begins; a character under
// another controller passes nothing on.
TEST_F(StalkerControllerTest, AnAssignedTargetIsChasedAtOnce) {
  MakeStalker();
  auto* bystander = level.SpawnAt<PlayerCharacterMain>({0, 800, 100});
  controller->GetAiMemory()->SetObjectValue(NpcControllerBase::NoticedCharacterKey(), bystander);
  controller->TargetCooldown = 10.0f;  // would refuse an acquisition; an assignment is not one
  stalker->AssignTargetToController(player);
  EXPECT_EQ(controller->GetTarget(), player);
  EXPECT_EQ(controller->GetAiMemory()->GetObjectValue(NpcControllerBase::TargetKey()), player);
  EXPECT_EQ(controller->GetAiMemory()->GetObjectValue(NpcControllerBase::NoticedCharacterKey()), nullptr);
  EXPECT_TRUE(controller->IsScriptFlagSet());
  EXPECT_EQ(State(), 7);
  bystander->AssignTargetToController(stalker);
  EXPECT_EQ(controller->GetTarget(), player);
}
