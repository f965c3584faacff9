/*
 * Drives an NPC controller through suspension, targeting, alertness, visits, its marker and
 * navigation. The fixture gives each test a floor and a controller that already holds a character,
 * since the marker is made only on possession. Tests set state on the controller, on a character
 * or in the AI memory, then call a method or tick the level at 1/60 s, and read the result back
 * from the controller and the same memory. Several changes, such as suspension, alert mode and the
 * loss of a target, show up only after a tick, so the ticks between a setting and its check
 * matter.
 */
#include "game/characters/NpcControllerBase.h"

#include <gtest/gtest.h>

#include "runtime/world/HitResult.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "game/characters/FindNearestPairActorTask.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/PlayerCharacterBase.h"
#include "game/library/FlaggedPairActor.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/ai/LogicComponent.h"
#include "runtime/ai/PathFollowingComponent.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "tests/game/characters/NpcTestLevel.h"
#include "tests/support/PhysicsTestLevel.h"

// A character that records the controllers that noticed it and the resume notices.
class NoticedCharacter : public GameCharacter {
  GW_CLASS(NoticedCharacter, GameCharacter)

 public:
  // The overrides only record and do not call the base class, so the vectors hold exactly the
  // notices that arrived, in order.
  void OnNoticedByController(Controller* controller) override { noticedBy.push_back(controller); }
  void OnLogicResumed(float value) override { resumedWith.push_back(value); }
  std::vector<Controller*> noticedBy;
  std::vector<float> resumedWith;
};
GW_DESCRIBE_CLASS(NoticedCharacter, d) { (void)d; }

// An object with a side, for attitude questions.
class SidedActor : public Actor, public AffiliationAgent {
  GW_CLASS(SidedActor, Actor)

 public:
  uint8_t side = 0;
  uint8_t GetAffiliation() const override { return side; }
};
GW_DESCRIBE_CLASS(SidedActor, d) { (void)d; }

namespace {

struct NpcControllerBaseTest : testing::Test {
  static constexpr float kStep = 1.0f / 60.0f;
  PhysicsTestLevel test;
  NpcControllerBase* controller = nullptr;
  GameCharacter* npc = nullptr;
  void SetUp() override {
    test.AddFloor();
    test.BeginPlay();
    // The character stands at x = 0, y = 0, so the coordinates given to other characters on the x
    // axis are also their distances from it.
    npc = test.SpawnAt<GameCharacter>({0, 0, 100});
    controller = test.Spawn<NpcControllerBase>();
    ASSERT_TRUE(controller->Possess(npc));
  }
  GameCharacter* Other(const Vector3& at) { return test.SpawnAt<GameCharacter>(at); }
  void MakeStealthy(GameCharacter* c) { c->SetCharacterFlagBit(NpcTuning::StealthFlagBit); }
};

TEST_F(NpcControllerBaseTest, StartsWithTheDefaultsAndNoSuspension) {
  // Never possesses anything, so the values are those a controller has from construction. A
  // suspension time of -1 stands for no suspension.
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
  for (float bad : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    // NaN and both infinities end up as -1 just like -5 does. The tick afterwards checks that no
    // suspension starts, since an infinite one would never run out.
    controller->SetSuspensionTime(bad);
    EXPECT_EQ(controller->GetSuspensionTime(), -1.0f) << bad;
    test.Tick(kStep);
    EXPECT_TRUE(controller->IsLogicActive()) << bad;
  }
  // 0.1 s is six frames: the logic is off after the first tick, and ten more ticks take it well
  // past the end.
  controller->SetSuspensionTime(0.1f);
  test.Tick(kStep);
  EXPECT_FALSE(controller->IsLogicActive());
  test.Tick(kStep, 10);
  EXPECT_TRUE(controller->IsLogicActive());
}

TEST_F(NpcControllerBaseTest, TheLogicResumesAfterASuspensionOnlyForALiveCharacter) {
  for (bool alive : {true, false}) {
    auto* character = test.SpawnAt<NoticedCharacter>({300, 300, 100});
    character->NotifyOnLogicResumed = true;
    auto* other = test.Spawn<NpcControllerBase>();
    ASSERT_TRUE(other->Possess(character));
    ASSERT_TRUE(other->RunLogicAsset(nullptr));
    other->SetSuspensionTime(0.05f);
    test.Tick(kStep);
    EXPECT_FALSE(other->GetLogic()->IsRunning()) << alive;
    // Health drops only once the suspension is in force, so it is the state at the end of the 0.05
    // s, about three frames, that decides. The dead character's controller stays inactive and
    // sends no resume notice; the live one sends a single notice with the value 0.
    if (!alive) character->Health = 0.0f;
    test.Tick(kStep, 5);
    EXPECT_EQ(other->IsLogicActive(), alive);
    EXPECT_EQ(other->GetLogic()->IsRunning(), alive);
    EXPECT_EQ(character->resumedWith, alive ? std::vector<float>{0.0f} : std::vector<float>{}) << alive;
  }
}

// A controller driving a player-side character: speeds and script events follow the alert mode.
TEST_F(NpcControllerBaseTest, ARepeatedAlertModeRaisesNothing) {
  auto* driven = test.SpawnAt<PlayerCharacterBase>({300, 300, 100});
  auto* other = test.Spawn<NpcControllerBase>();
  ASSERT_TRUE(other->Possess(driven));
  ScriptEventLog& events = GetScriptEventLog(driven);
  // Drops whatever spawning and possession may have logged, so the counts below start from zero.
  events.Clear();
  const NameValue begins = PlayerCharacterBase::AlertBegins.Name(), ends = PlayerCharacterBase::AlertEnds.Name();
  other->SetAlertMode(true);
  // The repeat must change nothing: four calls make two real changes, one on and one off, which is
  // what GetAlertChangeCount reports.
  other->SetAlertMode(true);
  EXPECT_EQ(events.Count(begins, driven), 1);
  EXPECT_EQ(driven->WalkSpeed, driven->AlertSpeed);
  EXPECT_EQ(driven->GetCharacterMovement()->maxWalkSpeed, driven->AlertSpeed);
  other->SetAlertMode(false);
  other->SetAlertMode(false);
  EXPECT_EQ(events.Count(ends, driven), 1);
  EXPECT_EQ(driven->WalkSpeed, driven->CalmSpeed);
  EXPECT_EQ(other->GetAlertChangeCount(), 2);

  // KeepSpeeds holds back only the speed change. The walk speed stays at 123, while the begin
  // event is still raised and brings the count since Clear to two.
  other->KeepSpeeds = true;
  driven->SetWalkSpeed(123.0f);
  other->SetAlertMode(true);
  EXPECT_EQ(driven->WalkSpeed, 123.0f);
  EXPECT_EQ(events.Count(begins, driven), 2);
}

TEST_F(NpcControllerBaseTest, APlayerSideCharacterTakesTargetsOnlyWhenFreeAndAliveAndSaysSo) {
  auto* driven = test.SpawnAt<PlayerCharacterBase>({300, 300, 100});
  auto* other = test.Spawn<NpcControllerBase>();
  ASSERT_TRUE(other->Possess(driven));
  GameCharacter* target = Other({400, 300, 100});
  ScriptEventLog& events = GetScriptEventLog(driven);
  events.Clear();
  const NameValue acquired = PlayerCharacterBase::TargetAcquired.Name();
  struct Case {
    bool frozen, disabled, dead;
  } refused[] = {{true, false, false}, {false, true, false}, {false, false, true}};
  // Each case sets one obstacle alone, so each is shown to be enough to refuse the target. A
  // refusal raises no event either, as the zero count after the loop shows.
  for (const Case& c : refused) {
    driven->Frozen = c.frozen;
    driven->IsDisabled = c.disabled;
    driven->Health = c.dead ? 0.0f : 100.0f;
    EXPECT_FALSE(other->TryAcquireTarget(target, false)) << c.frozen << c.disabled << c.dead;
  }
  EXPECT_EQ(events.Count(acquired), 0);
  driven->Frozen = driven->IsDisabled = false;
  driven->Health = 100.0f;
  ASSERT_TRUE(other->TryAcquireTarget(target, false));
  ASSERT_EQ(events.Count(acquired, driven), 1);
  const ScriptEventRecord& record = events.Entries().back();
  // The parameter block is raw bytes that must hold exactly one pointer. It is copied out with
  // memcpy, which avoids reading the buffer through a pointer of another type.
  ASSERT_EQ(record.parameters.size(), sizeof(GameCharacter*));
  GameCharacter* passed = nullptr;
  std::memcpy(&passed, record.parameters.data(), sizeof passed);
  EXPECT_EQ(passed, target);
}

TEST_F(NpcControllerBaseTest, ACooldownAboveZeroBlocksEveryTarget) {
  GameCharacter* other = Other({100, 0, 100});
  // Both the direct attempt, even with true as its second argument, and ReactToCharacter are
  // refused while this is above zero. Half a second is 30 frames, so the 40 ticks below outlast
  // it, and the value must stop at exactly 0 and not run negative.
  controller->TargetCooldown = 0.5f;
  EXPECT_FALSE(controller->TryAcquireTarget(other, true));
  controller->ReactToCharacter(other);
  EXPECT_EQ(controller->GetTarget(), nullptr);
  test.Tick(kStep, 40);  // the cool-down runs out while the logic is active
  EXPECT_EQ(controller->TargetCooldown, 0.0f);
  EXPECT_TRUE(controller->TryAcquireTarget(other, false));
  EXPECT_EQ(controller->GetTarget(), other);
  EXPECT_TRUE(controller->IsAlertMode());
  AiMemory* memory = controller->GetAiMemory();
  ASSERT_NE(memory, nullptr);
  // The target is mirrored into the AI memory together with its location, so the logic can read
  // both from there.
  EXPECT_EQ(memory->GetObjectValue(NpcControllerBase::TargetKey()), other);
  EXPECT_TRUE(memory->HasValue(NpcControllerBase::TargetLocationKey()));
}

TEST_F(NpcControllerBaseTest, AStealthyStillCharacterWithinTheFlaggedRangeIsNotTaken) {
  // At 150 the character is inside the default FlaggedSightRange of 200, where the stealth flag
  // hides it as long as it is still.
  GameCharacter* still = Other({150, 0, 100});
  MakeStealthy(still);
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
  // The distance of 200 is within the default HearingReactRange of 300, so the noise leads
  // straight to a target and leaves marker and alertness untouched.
  controller->ReactToCharacterAtPoint(near, near->GetLocation(), 1.0f);
  EXPECT_EQ(controller->GetTarget(), near);
  EXPECT_EQ(controller->GetMarker()->GetLocation(), markerAt);
  EXPECT_EQ(controller->GetAlertness(), 0.0f);

  // A farther noise moves the marker and raises alertness instead.
  controller->ForgetTarget(true);
  GameCharacter* far = Other({1000, 0, 100});
  // The point is given at z = 0 while the character stands at z = 100, so the marker check shows
  // that it goes to the reported point and not to the character.
  controller->ReactToCharacterAtPoint(far, Vector3(1000, 0, 0), 1.0f);
  EXPECT_EQ(controller->GetTarget(), nullptr);
  EXPECT_EQ(controller->GetMarker()->GetLocation(), Vector3(1000, 0, 0));
  EXPECT_GT(controller->GetAlertness(), 0.0f);
}

TEST_F(NpcControllerBaseTest, AlertnessDecaysAndTheAlertHoldKeyKeepsAlertMode) {
  // SetAlertness alone is not checked for a mode change; the mode is looked at after the next
  // tick.
  controller->SetAlertness(NpcTuning::AlertnessCap);
  test.Tick(kStep);
  EXPECT_TRUE(controller->IsAlertMode());
  controller->GetAiMemory()->SetObjectValue(NpcControllerBase::AlertHoldKey(), npc);
  // The alertness is put right at the calm threshold while the hold key still names an object, and
  // alert mode survives the tick. Once the key is cleared, the next tick ends it, with the
  // alertness decayed below the threshold.
  controller->SetAlertness(NpcTuning::CalmThreshold);
  test.Tick(kStep);
  EXPECT_TRUE(controller->IsAlertMode());
  controller->GetAiMemory()->SetObjectValue(NpcControllerBase::AlertHoldKey(), nullptr);
  test.Tick(kStep);
  EXPECT_FALSE(controller->IsAlertMode());
  EXPECT_LT(controller->GetAlertness(), NpcTuning::CalmThreshold);
}

TEST_F(NpcControllerBaseTest, ADeadOrDestroyedTargetIsDroppedOnTheNextFrameWithAlertnessZero) {
  for (bool destroy : {false, true}) {
    GameCharacter* other = Other({100, 0, 100});
    // Both passes share one controller, so success in the second also shows that losing a dead
    // target leaves no cooldown behind to block the next one.
    ASSERT_TRUE(controller->TryAcquireTarget(other, false));
    // One frame of decay is not what is expected here: the 0.7 has to be exactly 0 after a single
    // tick, because losing the target resets it.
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
  // The point is 500 away and the radius is 100, so the first tick cannot count as an arrival.
  controller->StartVisit(point, 100.0f, 0.1f);
  test.Tick(kStep);
  EXPECT_TRUE(controller->HeadingToPoint);  // still far from the point
  EXPECT_FALSE(controller->Waiting);
  // Widening the radius in the AI memory to 1000 makes the 500 count as arrived without moving
  // anyone, which works because the tick reads the radius from the memory. The wait of 0.1 s is
  // six frames, so ten ticks finish it.
  memory->SetFloatValue(NpcControllerBase::VisitRadiusKey(), 1000.0f);
  test.Tick(kStep);
  EXPECT_FALSE(controller->HeadingToPoint);
  EXPECT_TRUE(controller->Waiting);
  EXPECT_TRUE(controller->WaitingAtPoint);
  test.Tick(kStep, 10);
  EXPECT_FALSE(controller->Waiting);
  EXPECT_FALSE(controller->WaitingAtPoint);
  EXPECT_EQ(controller->WaitTimeLeft, 0.0f);
  EXPECT_EQ(memory->GetObjectValue(NpcControllerBase::VisitPointKey()), nullptr);
  EXPECT_EQ(memory->GetFloatValue(NpcControllerBase::VisitRadiusKey()), 0.0f);
}

TEST_F(NpcControllerBaseTest, NotifiedCharactersHearOfEveryTargetTestEvenABlockedOne) {
  auto* other = test.SpawnAt<NoticedCharacter>({100, 0, 100});
  // Makes each attempt fail, so the notice in the second call cannot depend on the target being
  // taken. The final size of one also shows that the first call, made with the option off, sent
  // nothing.
  controller->TargetCooldown = 1.0f;
  EXPECT_FALSE(controller->TryAcquireTarget(other, false));
  EXPECT_TRUE(other->noticedBy.empty());  // off by default
  controller->NotifySeenCharacters = true;
  EXPECT_FALSE(controller->TryAcquireTarget(other, false));
  ASSERT_EQ(other->noticedBy.size(), 1u);
  EXPECT_EQ(other->noticedBy[0], controller);
}

TEST_F(NpcControllerBaseTest, RemembersTheSeenCharacterUnlessTheNearestOneIsCloser) {
  AiMemory* memory = controller->GetAiMemory();
  GameCharacter* nearest = Other({300, 0, 100});
  struct Case {
    Vector3 at;
    bool dead;
    bool nearestSet;
    bool remembered;
  } cases[] = {
      {{500, 0, 100}, false, false, true},   // nothing nearest yet
      {{500, 0, 100}, false, true, false},   // farther than the nearest
      {{300, 0, 100}, false, true, false},   // as far as the nearest
      {{-200, 0, 100}, false, true, true},   // closer, on the other side
      {{100, 0, 100}, true, false, false},   // dead
  };
  for (const Case& c : cases) {
    // Without this, the character noticed in one case would still be in the memory for the next
    // and hide a wrong result.
    memory->ClearAllValues();
    // The distances compared are those from the controller's character: 500 against 300 loses, 300
    // against 300 loses because equal is not closer, and 200 against 300 wins, even though that
    // character is on the opposite side.
    if (c.nearestSet) memory->SetObjectValue(NpcControllerBase::NearestCharacterKey(), nearest);
    GameCharacter* other = Other(c.at);
    if (c.dead) other->Health = 0.0f;
    controller->RememberNearestCharacter(other);
    EXPECT_EQ(memory->GetObjectValue(NpcControllerBase::NoticedCharacterKey()), c.remembered ? other : nullptr)
        << c.at.x;
  }
}

TEST_F(NpcControllerBaseTest, DeactivatingStopsLogicAndMovementActivatingResumes) {
  LogicComponent* logic = controller->GetLogic();
  ASSERT_NE(logic, nullptr);
  // The logic must be running first, or the stopped state after DeactivateLogic would prove
  // nothing. A null asset is accepted.
  ASSERT_TRUE(controller->RunLogicAsset(nullptr));
  controller->RequestMoveTo({500, 0, 100}, 10.0f, false, false, false);
  // A move status of 0 means that no move is under way. DeactivateLogic brings it back to 0 at
  // once, without a tick.
  ASSERT_NE(controller->GetMoveStatus(), 0);
  controller->DeactivateLogic();
  EXPECT_FALSE(logic->IsRunning());
  EXPECT_FALSE(controller->IsLogicActive());
  EXPECT_EQ(controller->GetMoveStatus(), 0);
  controller->ActivateLogic();
  EXPECT_TRUE(logic->IsRunning());
  EXPECT_TRUE(controller->IsLogicActive());
}

TEST_F(NpcControllerBaseTest, AttitudeIsFriendlyUnlessTheHookSaysOtherwiseForTwoSides) {
  auto* sided = test.Spawn<SidedActor>();
  sided->side = 3;
  controller->Affiliation = 1;
  EXPECT_TRUE(controller->GetAttitudeTowards(sided));  // no hook
  // A lambda without captures can still write to statics, which is how the hook's arguments get
  // out to the checks below.
  static uint8_t seenSelf, seenOther;
  SetAttitudeHook([](uint8_t self, uint8_t other) {
    seenSelf = self;
    seenOther = other;
    return false;
  });
  // The hook now answers false to everything, so the friendly answers for null and for a character
  // without a side show that it does not decide those cases.
  EXPECT_TRUE(controller->GetAttitudeTowards(nullptr));
  EXPECT_TRUE(controller->GetAttitudeTowards(npc));  // no side
  EXPECT_FALSE(controller->GetAttitudeTowards(sided));
  EXPECT_EQ(seenSelf, 1);
  EXPECT_EQ(seenOther, 3);
  // The hook is set through a free function and not on the controller, so it would outlive this
  // test and change attitudes in later ones.
  SetAttitudeHook(nullptr);
}

TEST_F(NpcControllerBaseTest, TheMarkerGivesItsLocationAndGoesWithTheController) {
  Actor* marker = controller->GetMarker();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(controller->GetAiMemory()->GetObjectValue(NpcControllerBase::MarkerKey()), marker);
  marker->SetLocation({10, 20, 30});
  EXPECT_EQ(controller->GetMarkerLocation(), Vector3(10, 20, 30));
  EXPECT_EQ(test.Spawn<NpcControllerBase>()->GetMarkerLocation(), Vector3());  // none made before possession
  controller->Destroy();
  EXPECT_TRUE(marker->IsPendingKill());
}

TEST_F(NpcControllerBaseTest, PastSixtySixCountsEachCallDropsAnObjectEntryAheadOfTheCharacter) {
  LocalPlayerOf(test);
  PerObjectEntryList* list = GetPerObjectEntryList(controller);
  ASSERT_NE(list, nullptr);
  // At a yaw of 90 forward is +y, so the forward offset must appear in y; an offset along the
  // world's x axis would be caught.
  npc->SetRotation(Rotation(0, 90, 0));  // facing +y
  for (int i = 0; i < 66; ++i) controller->CountAndDrop(true);
  EXPECT_EQ(list->entries.Num(), 0);
  // One call with false puts the counter back to 0. Without it, the 67 calls below would go on
  // from 66 and each would drop an entry; after the reset only the 67th does.
  controller->CountAndDrop(false);  // resets
  EXPECT_EQ(controller->DropCounter, 0);
  for (int i = 0; i < 67; ++i) controller->CountAndDrop(true);
  ASSERT_EQ(list->CountLiveEntries(), 1);
  const PerObjectEntry& entry = list->entries[list->entries.Num() - 1];
  EXPECT_EQ(entry.placedObject.Get(), npc);
  EXPECT_EQ(entry.duration, 1.0f);
  EXPECT_EQ(entry.curveKind, 2);
  EXPECT_EQ(entry.runsWhilePaused, 0);
  const Vector3 expected = npc->GetLocation() + Vector3(0, NpcTuning::DropForwardOffset, NpcTuning::DropUpOffset);
  EXPECT_TRUE(entry.targetPlacement.GetLocation().Equals(expected, 1e-2f)) << entry.targetPlacement.GetLocation().y;
}

TEST_F(NpcControllerBaseTest, ACharacterOffTheNavigationIsSentBackToIt) {
  ASSERT_NE(GetWorldNavigation(controller), nullptr);
  EXPECT_TRUE(controller->IsOnNavigation());
  controller->ConfigureCharacterMovement(true);
  EXPECT_EQ(controller->GetMoveStatus(), 0);  // on it already
  npc->SetLocation({2100, 0, 100});  // just past the floor's edge, still walking
  EXPECT_FALSE(controller->IsOnNavigation());
  controller->ConfigureCharacterMovement(false);
  EXPECT_NE(controller->GetMoveStatus(), 0);
  // Clears the move started above, so that a nonzero status at the end could only come from the
  // falling case.
  controller->StopMoving();
  npc->GetCharacterMovement()->SetMovementMode(MovementMode::Falling);
  controller->ConfigureCharacterMovement(true);  // never while falling
  EXPECT_EQ(controller->GetMoveStatus(), 0);
}

// A landing is where a character finds itself off the navigation: the landing sends it back
// (the same step, forced), and one that lands on the navigation is left alone.
TEST_F(NpcControllerBaseTest, ALandingOffTheNavigationSendsTheCharacterBackToIt) {
  npc->OnLanded(HitResult{}, -100.0f);
  EXPECT_EQ(controller->GetMoveStatus(), 0) << "landed on the navigation";
  npc->SetLocation({2100, 0, 100});
  // A falling character is not sent back, so it must be walking when the landing is reported.
  npc->GetCharacterMovement()->SetMovementMode(MovementMode::Walking);
  ASSERT_FALSE(controller->IsOnNavigation());
  npc->OnLanded(HitResult{}, -100.0f);
  EXPECT_NE(controller->GetMoveStatus(), 0);
  EXPECT_EQ(npc->Health, npc->MaxHealth) << "too slow to hurt";
}

// The pair task: the nearest pair actor to the player whose line to the pawn is blocked.
TEST_F(NpcControllerBaseTest, ThePairTaskKeepsTheNearestBlockedPairActorWithinTheRadius) {
  LocalPlayer* local = LocalPlayerOf(test);
  GameCharacter* player = Other({0, 1000, 100});
  // Distances in the search are measured from this character, which the local player now holds at
  // y = 1000.
  local->GetPlayerControl()->Possess(player);
  test.AddBox({0, 300, 100}, {100, 20, 100});  // a wall between the npc and the player's side
  auto pair = [&](const Vector3& at) { return test.SpawnAt<FlaggedPairActor>(at); };
  FindNearestPairActorTask* task = CreateObject<FindNearestPairActorTask>(controller);
  AiMemory* memory = controller->GetAiMemory();
  EXPECT_EQ(controller->GetLogic()->ExecuteTask(task), LogicTask::kFailed);  // no pair actor
  // The wall covers x from -100 to 100 and y from 280 to 320. The line from (500, 1000) to the npc
  // is at x = 150 when y is 300 and so passes it, which rules that actor out although it is only
  // 500 from the player. Of the two blocked ones, (-50, 350) is about 652 away and (0, 400) is
  // 600, so the latter is kept.
  pair({-50, 350, 100});   // blocked, farther from the player
  pair({500, 1000, 100});  // nearest the player, but its line passes the wall's end
  pair({0, 400, 100});     // blocked: the one kept
  ASSERT_EQ(controller->GetLogic()->ExecuteTask(task), LogicTask::kSucceeded);
  EXPECT_EQ(memory->GetVectorValue(NpcControllerBase::PairPointKey()), Vector3(0, 400, 100));
  controller->PairSearchRadius = 600.0f;  // exactly 600 away: not strictly inside
  // Removes the point stored by the successful run, so the check below shows that a failed search
  // writes none.
  memory->ClearAllValues();
  EXPECT_EQ(controller->GetLogic()->ExecuteTask(task), LogicTask::kFailed);
  EXPECT_FALSE(memory->HasValue(NpcControllerBase::PairPointKey()));
}

}  // namespace
