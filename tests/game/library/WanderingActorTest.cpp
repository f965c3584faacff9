// The wanderer's own steps: the walk's flags and figures, the state names, arrival with and
// without a target, the motion with no speed, and a neighbour at the same place.
#include "game/library/WanderingActor.h"

#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterVariantB.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/library/NamedStateMachine.h"
#include "game/state/SaveFlagTable.h"
#include "game/state/TargetWatcherActor.h"
#include "game/state/SaveOptionsRecord.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"
#include "runtime/physics/PhysicsScene.h"
#include "tests/support/TestWorld.h"

namespace {

// A wanderer in a world with a physics scene but no floor or walls. The scene is installed before
// the spawn and BeginPlay comes last; tests that need neighbours or targets spawn them afterwards
// into the running world.
struct WandererFixture {
  TestWorld test;
  WanderingActor* w = nullptr;
  WandererFixture() {
    PhysicsScene::Install(test.world());
    w = test.SpawnAt<WanderingActor>(Vector3(0, 0, 200));
    test.BeginPlay();
  }
};

TEST(WanderingActor, StartAndStopSetTheirPauseAndFlags) {
  WandererFixture f;
  // Starts from a nonzero value so that the clearing done by StartWandering shows.
  f.w->MoveDirection = Vector3(1, 2, 3);
  f.w->StartWandering();
  EXPECT_EQ(f.w->GetTurnPause(), 10.0f);
  EXPECT_EQ(f.w->Moving, 1);
  EXPECT_EQ(f.w->HasTarget, 1);
  EXPECT_EQ(f.w->WanderSpeed, 0.0f);
  EXPECT_EQ(f.w->MoveDirection, Vector3::Zero());
  // Only the range is fixed here, 0 to 1 with both ends allowed, so nothing should count on a
  // particular delay.
  EXPECT_GE(f.w->ChangeDelay, 0.0f);
  EXPECT_LE(f.w->ChangeDelay, 1.0f);
  f.w->StopWandering();
  EXPECT_EQ(f.w->GetTurnPause(), 5.0f);
  EXPECT_EQ(f.w->Moving, 0);
  EXPECT_EQ(f.w->HasTarget, 0);
}

TEST(WanderingActor, SevenStatesAreRegisteredAndTheReplacedNameEntersItsReplacement) {
  WandererFixture f;
  EXPECT_EQ(f.w->StatesReady, 1);
  EXPECT_EQ(f.w->StateMachine->States.Num(), 7);
  // Asking for the replaced name succeeds, yet both records of the state, the wanderer's own name
  // and the state machine, must show the replacement. A change that updates just one of them fails
  // here.
  EXPECT_EQ(f.w->SetHelperStateName(WanderingActor::ReplacedState()), 1);
  EXPECT_TRUE(f.w->IsHelperStateName(WanderingActor::WanderState()));
  EXPECT_TRUE(f.w->StateMachine->IsInState(WanderingActor::WanderState()));
  // The speed, the pause and the flag are set on entry, within this call, and not on a later tick.
  EXPECT_EQ(f.w->SetHelperStateName(WanderingActor::FlockState()), 1);
  EXPECT_EQ(f.w->WanderSpeed, 120.0f);
  EXPECT_EQ(f.w->GetTurnPause(), 15.0f);
  EXPECT_EQ(f.w->FlockFlag, 1);
}

TEST(WanderingActor, ArrivalThresholdsWithAndWithoutATarget) {
  struct Case {
    bool withTarget;
    float distance;
    bool perches;  // arrival with a target goes to the perch state at once
  };
  // 79 units: squared 6241 < 6400; 81: 6561.
  for (const Case c : {Case{true, 79.0f, true}, Case{true, 81.0f, false}}) {
    WandererFixture f;
    // The target stands far away on purpose: arrival is measured to GoalPoint, not to the target,
    // and the target's presence only chooses which threshold and which next state apply.
    auto* target = f.test.SpawnAt<Actor>(Vector3(2000, 0, 0));
    f.w->Target = target;
    f.w->WanderSpeed = 100.0f;
    f.w->ChangeDelay = 100.0f;  // not passed: only arrival can change the state
    f.w->GoalPoint = f.w->GetLocation() + Vector3(c.distance, 0, 0);
    // Called directly instead of through a tick, so nothing moves the wanderer first and the
    // distance is exactly the one in the case.
    f.w->WanderStep(0.01f);
    EXPECT_EQ(f.w->IsHelperStateName(WanderingActor::PerchState()), c.perches) << c.distance;
  }
  // Without a target the squared threshold is 5000 (70.7 units): arrival re-picks the walk.
  for (const float distance : {70.0f, 71.0f}) {
    WandererFixture f;
    // Puts the machine in the caught state and then sets only the name back to wander, so the two
    // disagree. WanderStep goes by the name and treats this as a walk; when arrival re-enters a
    // walking state, the machine leaves the caught state, and that makes the re-pick visible.
    f.w->SetHelperStateName(WanderingActor::CaughtState());
    f.w->CurrentStateName = WanderingActor::WanderState();
    f.w->WanderSpeed = 100.0f;
    f.w->ChangeDelay = 100.0f;
    f.w->GoalPoint = f.w->GetLocation() + Vector3(distance, 0, 0);
    f.w->WanderStep(0.01f);
    const bool changed = !f.w->StateMachine->IsInState(WanderingActor::CaughtState());
    // 70 squared is 4900, below 5000, so the walk is picked again; 71 squared is 5041, so the
    // machine stays where it was.
    EXPECT_EQ(changed, distance < 70.71f) << distance;
  }
}

TEST(WanderingActor, NoSpeedZeroesTheMotion) {
  WandererFixture f;
  f.w->SetHelperStateName(WanderingActor::CaughtState());
  f.w->MoveDirection = Vector3(50, 0, 0);
  f.w->WanderSpeed = 0.0f;
  // The whole location is compared after the tick, height included, although the fixture has no
  // floor under the wanderer.
  const Vector3 before = f.w->GetLocation();
  f.test.Tick(0.1f);
  EXPECT_EQ(f.w->MoveDirection, Vector3::Zero());
  EXPECT_EQ(f.w->GetLocation(), before);
}

TEST(WanderingActor, ANeighbourAtTheSamePlaceAddsNothingACloseOnePushesAndAGoneOneIsNotRead) {
  WandererFixture f;
  f.w->SetHelperStateName(WanderingActor::CaughtState());
  auto* twin = f.test.SpawnAt<WanderingActor>(f.w->GetLocation());
  f.test.Tick(0.01f);
  twin->SetHelperStateName(WanderingActor::CaughtState());
  // The tick above may have moved the two apart, so the twin is put back on the same spot before
  // the next one.
  twin->SetLocation(f.w->GetLocation());
  f.test.Tick(0.01f);
  // AvoidStep adds to PendingMove, so it is cleared before each call to leave just that call's
  // share to check.
  f.w->PendingMove = Vector3::Zero();
  f.w->AvoidStep();
  // The offset between the two is zero and cannot be normalized to a direction. The push must come
  // out as exactly zero; a division by the zero length would give values that fail this
  // comparison.
  EXPECT_EQ(f.w->PendingMove, Vector3::Zero()) << "the same place gives no direction";
  // The twin now stands 50 units off at +x, so the push has to point to -x.
  twin->SetLocation(f.w->GetLocation() + Vector3(50, 0, 0));
  f.test.Tick(0.01f);
  f.w->PendingMove = Vector3::Zero();
  f.w->AvoidStep();
  EXPECT_LT(f.w->PendingMove.x, 0.0f) << "pushed away from the close one";
  // The twin was a neighbour a moment ago. Once it is destroyed, AvoidStep must add nothing for
  // it, even when called directly.
  twin->Destroy();
  f.test.Tick(0.01f, 2);
  f.w->PendingMove = Vector3::Zero();
  f.w->AvoidStep();
  EXPECT_EQ(f.w->PendingMove, Vector3::Zero());
}

TEST(WanderingActor, APerchSearchTriesAtMostTwentyTimes) {
  WandererFixture f;
  Transform spot;
  // Neither search can succeed, so both calls must give up and return false. A search that went on
  // until it found a spot would never come back in this empty world.
  EXPECT_FALSE(f.w->FindPerchSpot(spot, Vector3(1, 0, 0), 30.0f)) << "nothing to land on";
  EXPECT_FALSE(f.w->FindPerchSpot(spot, Vector3::Zero(), 0.0f)) << "no direction";
}

}  // namespace

namespace {
// The wanderer with a world whose game state keeps save data, so catches can be counted.
struct TouchFixture {
  LocalControlWorldIn<TestWorld> game;
  WanderingActor* w = nullptr;
  TouchFixture() {
    PhysicsScene::Install(game.test.world());
    w = game.test.SpawnAt<WanderingActor>(Vector3(0, 0, 200));
    game.BeginPlay();
  }
  // Reads the catch counter kept under the current level's name. The lookup adds a missing entry,
  // so the first call also gives a usable starting value. With no manager or save data it returns
  // -1 each time, and a test that expects one more than before then fails instead of passing by
  // accident.
  int32_t Catches() {
    GameStateManager* manager = GetGameStateManager(&game.test.world());
    GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
    return data ? FindOrAddKeyedProgress(*data, WideText(GetCurrentLevelName(w, true))).Counter2 : -1;
  }
};
}  // namespace

TEST(WanderingActor, OnlyACatcherTouchingItCatchesItAndOnlyOnce) {
  TouchFixture f;
  // Both characters stand 800 units away, so they do not touch the wanderer on their own and the
  // direct OnTouched calls are the sole cause of any change.
  auto* plain = f.game.test.SpawnAt<PlayerCharacterMain>(Vector3(800, 0, 100));
  auto* grabber = f.game.test.SpawnAt<PlayerCharacterVariantB>(Vector3(-800, 0, 100));
  const int32_t before = f.Catches();
  // A null toucher is accepted and changes nothing.
  f.w->OnTouched(nullptr);
  f.w->OnTouched(plain);  // the main character catches only while save flag 8 is set
  EXPECT_FALSE(f.w->IsHelperStateName(WanderingActor::CaughtState()));
  f.w->OnTouched(grabber);
  EXPECT_TRUE(f.w->IsHelperStateName(WanderingActor::CaughtState()));
  EXPECT_EQ(f.Catches(), before + 1);
  // The state entered by the first catch guards the counter: a second touch finds the wanderer
  // already caught and must not count again.
  f.w->OnTouched(grabber);
  EXPECT_EQ(f.Catches(), before + 1) << "already caught: nothing more";
  // A touch by overlap reaches the same step.
  TouchFixture g;
  auto* other = g.game.test.SpawnAt<PlayerCharacterVariantB>(Vector3(900, 0, 100));
  // Moved onto the wanderer from 900 units away; the tick after it gives the world the chance to
  // report the overlap.
  other->SetLocation(g.w->GetLocation(), false, nullptr, true);
  g.game.test.Tick(0.02f);
  EXPECT_TRUE(g.w->IsHelperStateName(WanderingActor::CaughtState()));
}

TEST(WanderingActor, AScareFleesFromTheSourceSwitchesTheEffectAndDoesNothingWhileDisabled) {
  TouchFixture f;
  auto* source = f.game.test.SpawnAt<PlayerCharacterMain>(Vector3(-100, 0, 200));
  // While disabled, Scare must leave both the effect and FleeDirection as they were, not just skip
  // the movement.
  f.w->Disabled = 1;
  f.w->Scare(true, source);
  EXPECT_FALSE(f.w->Effect->IsActive());
  EXPECT_EQ(f.w->FleeDirection, Vector3::Zero());
  f.w->Disabled = 0;
  f.w->Scare(true, source);
  EXPECT_TRUE(f.w->Effect->IsActive());
  const Vector3 away = (f.w->GetLocation() - source->GetLocation()).GetSafeNormal();
  EXPECT_NEAR(Vector3::Dot(f.w->FleeDirection, away), 1.0f, 1e-5f) << "away from the source";
  f.w->PendingMove = Vector3::Zero();
  // Scare only stores a unit direction; ApplyFlee scales it by its argument and adds it to
  // PendingMove. With a strength of 10 the part along that direction is 10.
  f.w->ApplyFlee(10.0f);
  EXPECT_NEAR(Vector3::Dot(f.w->PendingMove, away), 10.0f, 1e-3f);
  // Another wanderer as source: no flee, only the effect's switch.
  auto* peer = f.game.test.SpawnAt<WanderingActor>(Vector3(0, 300, 200));
  // Cleared so that a direction written by the next call would show. The effect is still on from
  // the scare above, so passing false has something to switch off.
  f.w->FleeDirection = Vector3::Zero();
  f.w->Scare(false, peer);
  EXPECT_FALSE(f.w->Effect->IsActive());
  EXPECT_EQ(f.w->FleeDirection, Vector3::Zero());
}

namespace {
TEST(WanderingActor, AFlockingWandererWithItsEffectOnScaresOnlyItsNearNeighboursOnce) {
  WandererFixture f;
  // One neighbour 40 units away and one 245 units away on the other side, so the alert range has
  // to lie between them.
  auto* near = f.test.SpawnAt<WanderingActor>(f.w->GetLocation() + Vector3(0, 40, 0));
  auto* far = f.test.SpawnAt<WanderingActor>(f.w->GetLocation() + Vector3(0, -245, 0));
  f.test.Tick(0.01f);
  // Both neighbours are put in the caught state and only f.w flocks, so an effect that comes on
  // has f.w's alert as its cause.
  near->SetHelperStateName(WanderingActor::CaughtState());
  far->SetHelperStateName(WanderingActor::CaughtState());
  f.w->SetHelperStateName(WanderingActor::FlockState());
  f.w->Effect->Activate();
  // Ten ticks make 0.5 seconds and the twelve below bring it to 1.1, so the alert has to fall
  // between those times.
  f.test.Tick(0.05f, 10);
  EXPECT_FALSE(near->Effect->IsActive()) << "not before the alert time";
  f.test.Tick(0.05f, 12);
  EXPECT_EQ(f.w->FlockAlerted, 1);
  EXPECT_TRUE(near->Effect->IsActive());
  EXPECT_FALSE(far->Effect->IsActive()) << "beyond the alert range";
  // Switched off by hand: if the flock alerted again in the next four ticks, the effect would be
  // back on. FlockAlerted stays set and prevents that.
  near->Effect->Deactivate();
  f.test.Tick(0.05f, 4);
  EXPECT_FALSE(near->Effect->IsActive()) << "one alert a flock";
}
}  // namespace

namespace {
// The main player holding an item while save flag 8 is set: the item does not scare the wanderer.
TEST(WanderingActor, AnItemTheMainPlayerHoldsUnderFlagEightDoesNotScare) {
  TouchFixture f;
  auto* main = f.game.test.SpawnAt<PlayerCharacterMain>(Vector3(-300, 0, 200));
  auto* item = f.game.test.SpawnAt<HoldableActor>(Vector3(-200, 0, 200));
  auto* holder = CastObject<HeldObjectComponent>(main->HeldObjects);
  ASSERT_NE(holder, nullptr);
  // The hold is set up by hand from both ends: the item's state component names the character as
  // owner, and the character's holder names the item.
  item->StateComponent->SetComponentOwner(main);
  holder->Held = item;
  GameStateManager* manager = GetGameStateManager(&f.game.test.world());
  ASSERT_TRUE(manager && manager->GetSaveData());
  // Without the flag the item scares as any other source.
  f.w->Scare(true, item);
  EXPECT_TRUE(f.w->Effect->IsActive());
  // Switches the effect off again, so the check made under the flag does not see what this first
  // scare left behind.
  f.w->Scare(false, item);
  AddSaveFlagValue(manager->GetSaveData()->Options.Flags, 8, true);
  f.w->FleeDirection = Vector3::Zero();
  f.w->Scare(true, item);
  EXPECT_FALSE(f.w->Effect->IsActive());
  EXPECT_EQ(f.w->FleeDirection, Vector3::Zero());
  // An item lying free scares again.
  holder->Held = nullptr;
  f.w->Scare(true, item);
  EXPECT_TRUE(f.w->Effect->IsActive());
}
}  // namespace

namespace {
// Stands in for a wanderer whose class handles the target report: it counts the reports and keeps
// the last tracked actor, which is null when there was no target.
class SeeingWanderer : public WanderingActor {
  GW_CLASS(SeeingWanderer, WanderingActor)
 public:
  int32_t Seen = 0;
  Actor* LastTracked = nullptr;
  void Saw(Actor* tracked, Actor*) {
    ++Seen;
    LastTracked = tracked;
  }
};
}  // namespace
// Ties the OnTargetSeen event to Saw. The handler is reached through this description and not by a
// virtual override, so without it Seen would stay at zero.
GW_DESCRIBE_CLASS(SeeingWanderer, d) { d.Event(WanderingActor::OnTargetSeen, &SeeingWanderer::Saw); }

namespace {
// A caught wanderer seeks a target: without one it reports for three seconds and then goes idle;
// a watcher with a usable target sends it after it at once, unless it is disabled.
TEST(WanderingActor, ACaughtWandererSeeksATargetThenGoesIdleOrIsSentAfterTheOwnersTarget) {
  TestWorld test;
  PhysicsScene::Install(test.world());
  auto* alone = test.SpawnAt<SeeingWanderer>(Vector3(0, 0, 200));
  auto* owned = test.SpawnAt<SeeingWanderer>(Vector3(0, 500, 200));
  auto* watcher = test.SpawnAt<TargetWatcherActor>(Vector3(0, 2000, 100));
  auto* target = test.SpawnAt<GameCharacter>(Vector3(3000, 2000, 100));
  test.BeginPlay();
  // The owner is where a caught wanderer looks for a target. At this point the watcher has been
  // given none, so both wanderers begin by seeking in vain.
  owned->SetActorOwner(watcher);
  alone->SetHelperStateName(WanderingActor::CaughtState());
  owned->SetHelperStateName(WanderingActor::CaughtState());
  test.Tick(0.25f, 8);  // two seconds
  EXPECT_TRUE(alone->IsHelperStateName(WanderingActor::CaughtState()));
  // Eight ticks with about one report each; asking for seven allows for one tick without a report.
  EXPECT_GE(alone->Seen, 7);
  EXPECT_EQ(alone->LastTracked, nullptr);
  // Six more ticks bring the total to 3.5 seconds, past the three seconds of seeking.
  test.Tick(0.25f, 6);
  EXPECT_TRUE(alone->IsHelperStateName(WanderingActor::WanderState())) << "idle after the seeking time";
  const int32_t seen = alone->Seen;
  test.Tick(0.25f, 4);
  EXPECT_EQ(alone->Seen, seen) << "no report outside the caught state";
  // The owner's target: held while disabled, sent after it once usable.
  owned->SetHelperStateName(WanderingActor::CaughtState());
  watcher->Target = target;
  watcher->Blocked = 0;
  // The target is already usable here, so Disabled alone holds the wanderer back. Clearing it must
  // be enough for the very next tick to send it off.
  owned->Disabled = 1;
  test.Tick(0.25f);
  EXPECT_TRUE(owned->IsHelperStateName(WanderingActor::CaughtState()));
  owned->Disabled = 0;
  test.Tick(0.25f);
  EXPECT_TRUE(owned->IsHelperStateName(WanderingActor::FollowState()));
  EXPECT_EQ(owned->LastTracked, target);
}
}  // namespace
