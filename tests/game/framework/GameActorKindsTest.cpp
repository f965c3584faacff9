// The placed actor kinds: the toggle, the requirement gate, the goal, the hazards and the dock
// stations, in a world with a local player's character.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/reflect/FunctionDescriptor.h"
#include "runtime/reflect/ProcessEvent.h"

#include <cmath>
#include <functional>
#include <tuple>

#include "game/characters/AiControlledCharacter.h"
#include "game/characters/CharacterMotionComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/GameActorControlled.h"
#include "game/framework/GameActorDocks.h"
#include "game/framework/GameActorHazards.h"
#include "game/framework/GameActorKinds.h"
#include "game/framework/HoldableActor.h"
#include "game/framework/TierOneRewards.h"
#include "game/library/CompletionStats.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/render/MaterialVariant.h"
#include "game/base/NamedBindingList.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/world/GameViewport.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// Gives each test a world in play with a local player controlling one character. The actors under
// test are spawned after that, so they go through their start of play inside the spawn call and
// their startup results can be checked right away.
struct ActorKindsTest : testing::Test {
  LocalControlWorld w;
  PlayerCharacterPlain* player = nullptr;

  ActorKindsTest() {
    player = w.test.SpawnAt<PlayerCharacterPlain>(Vector3{0.0f, 0.0f, 100.0f});
    // Possession comes before the start of play, so play begins with the player's character
    // already under control.
    w.control->Possess(player);
    w.BeginPlay();
  }
  template <class T>
  T* Spawn(const Vector3& at) {
    return w.test.SpawnAt<T>(at);
  }
  // Spawned with its members set before its start of play.
  template <class T, class Prepare>
  T* SpawnPrepared(const Vector3& at, Prepare prepare) {
    ActorSpawnParameters params;
    // The spawn parameters take a callback on the base Actor; the static cast holds because the
    // actor being spawned is a T. The callback captures by reference, so it must run inside this
    // call.
    params.prepare = [&](Actor& actor) { prepare(static_cast<T&>(actor)); };
    return w.test.SpawnAt<T>(at, Rotation(), params);
  }
  GameStateManager* manager() { return GetGameStateManager(player); }
  template <class E>
  int32_t Events(const E& event, const ObjectBase* object) {
    // Counts what the log holds for this event name and this object, with no script bound. The
    // count is a running total, so a test that raises an event repeatedly compares with a count
    // taken earlier.
    return GetScriptEventLog(object).Count(event.Name(), object);
  }
};

TEST_F(ActorKindsTest, AToggleAlternatesItsStateAndRaisesItsEventAfterItsTime) {
  auto* toggle = Spawn<ToggleActor>(Vector3{300.0f, 0.0f, 50.0f});
  ASSERT_TRUE(toggle->ToggleReady);
  toggle->ToggleTime = 0.0f;
  // State 0 is a starting value outside the alternation: the first use goes to 1, as it does from
  // 2, and later uses swap 1 and 2.
  toggle->ToggleState = 0;
  for (const uint8_t expected : {1, 2, 1}) {
    const int32_t before = Events(ToggleActor::ToggledEvent, toggle);
    toggle->Toggle(toggle->ToggleComponent);
    EXPECT_EQ(toggle->ToggleState, expected);
    EXPECT_EQ(Events(ToggleActor::ToggledEvent, toggle), before + 1) << "a time of 0 raises the event at once";
  }

  // With a time the event waits for the countdown; meanwhile a second use changes nothing.
  toggle->ToggleTime = 0.5f;
  const int32_t before = Events(ToggleActor::ToggledEvent, toggle);
  // The state changes from 1 to 2 at once; the event and the readiness are what the countdown
  // holds back.
  toggle->Toggle(toggle->ToggleComponent);
  EXPECT_EQ(toggle->ToggleState, 2);
  EXPECT_FALSE(toggle->ToggleComponent->FlagState);
  toggle->Toggle(toggle->ToggleComponent);
  EXPECT_EQ(toggle->ToggleState, 2) << "not ready";
  // 0.3 s is short of the 0.5 s toggle time, and the second tick brings the total to 0.6 s, past
  // it.
  toggle->Tick(0.3f);
  EXPECT_EQ(Events(ToggleActor::ToggledEvent, toggle), before);
  toggle->Tick(0.3f);
  EXPECT_EQ(Events(ToggleActor::ToggledEvent, toggle), before + 1);
  EXPECT_TRUE(toggle->ToggleReady);
}

TEST_F(ActorKindsTest, ATogglePlacesItsPartsByStateAndTellsItsLinkedToggles) {
  // The linked toggle is spawned first so that the other one can refer to it before its own start
  // of play.
  auto* linked = Spawn<ToggleActor>(Vector3{0.0f, 500.0f, 0.0f});
  auto* toggle = SpawnPrepared<ToggleActor>(Vector3{300.0f, 0.0f, 0.0f}, [&](ToggleActor& t) {
    t.ToggleOffsetA = Vector3{0.0f, 0.0f, 10.0f};
    t.ToggleOffsetB = Vector3{0.0f, 0.0f, -10.0f};
    t.ToggleRotationB = Rotation(0.0f, 90.0f, 0.0f);
    t.LinkedActors.Add(WeakObjectPtr<Actor>(linked));
    t.ToggleState = 2;
  });
  // State 2 puts part B at offset B and turns part A to rotation B, so one part shows the movement
  // and the other the turn. The start of play also hands the state to the linked toggle.
  EXPECT_FLOAT_EQ(toggle->TogglePartB->GetWorldLocation().z, -10.0f);
  EXPECT_FLOAT_EQ(toggle->TogglePartB->GetWorldLocation().x, 300.0f) << "placed in the world, on the actor";
  EXPECT_NEAR(toggle->TogglePartA->GetWorldRotation().yaw, 90.0f, 1.0e-3f);
  EXPECT_EQ(linked->ToggleState, 2);

  toggle->ToggleTime = 0.0f;
  toggle->Toggle(nullptr);  // 2 -> 1: the parts move toward state 1
  // Six seconds of ticks let the parts settle: z goes from -10 to 10, the offset of state 1, and
  // the yaw from 90 back to 0.
  for (int i = 0; i < 60; ++i) toggle->Tick(0.1f);
  EXPECT_NEAR(toggle->TogglePartB->GetWorldLocation().z, 10.0f, 0.01f);
  EXPECT_NEAR(toggle->TogglePartB->GetWorldLocation().x, 300.0f, 0.01f);
  EXPECT_NEAR(toggle->TogglePartA->GetWorldRotation().yaw, 0.0f, 0.01f);
}

TEST_F(ActorKindsTest, AGateChecksEachFlaggedTypeAgainstItsOptionLevel) {
  auto* gate = Spawn<RequirementGate>(Vector3{});
  SaveOptionsRecord& options = manager()->GetSaveData()->Options;
  // One requirement type: its flag bit, its number, the saved level it reads and the lowest level
  // that meets it.
  struct Case {
    uint8_t bit;
    uint8_t type;
    uint8_t* level;
    int32_t minimum;
  };
  // The bit is 1 shifted by the type number. Types 1 and 2 read the levels crosswise: type 1 uses
  // OptionLevel2 with a minimum of 5, type 2 uses OptionLevel1 with a minimum of 4. Changing
  // either pairing breaks the gate for saved data.
  for (const Case c : {Case{0x01, 0, &options.OptionLevel0, 5}, Case{0x08, 3, &options.OptionLevel3, 4},
                       Case{0x02, 1, &options.OptionLevel2, 5}, Case{0x04, 2, &options.OptionLevel1, 4}}) {
    SCOPED_TRACE(static_cast<int>(c.bit));
    // Every level is cleared so that just the one under test can satisfy the gate. The assignment
    // happens in place, so the level pointers in the table stay valid.
    options = SaveOptionsRecord{};
    gate->RequirementFlags = c.bit;
    *c.level = static_cast<uint8_t>(c.minimum - 1);
    EXPECT_FALSE(gate->MeetsRequirement(c.type));
    EXPECT_FALSE(gate->MeetsAllRequirements());
    DynamicArray<WideText> lines;
    gate->BuildRequirementText(lines, WideText(u"Heading"), true);
    EXPECT_EQ(lines.Num(), 1);
    *c.level = static_cast<uint8_t>(c.minimum);
    EXPECT_TRUE(gate->MeetsRequirement(c.type));
    EXPECT_TRUE(gate->MeetsAllRequirements());
    // The same array is passed again and comes back empty, so building the text clears earlier
    // lines instead of adding to them.
    gate->BuildRequirementText(lines, WideText(u"Heading"), true);
    EXPECT_TRUE(lines.IsEmpty()) << "only the unmet ones";
  }
  // A type number past the four known ones is never met, even though the levels just tested are
  // high enough for the last case.
  EXPECT_FALSE(gate->MeetsRequirement(4));
  options = SaveOptionsRecord{};
  // The entry gives type 0 a minimum of 2, so a level of 2 passes where the default would ask for
  // 5.
  gate->RequiredLevels.Add(RequiredLevelEntry{0, 2});
  options.OptionLevel0 = 2;
  EXPECT_TRUE(gate->MeetsRequirement(0)) << "a listed minimum replaces the default";

  // Two unmet names on one line, in the checking order.
  gate->RequirementFlags = 0x01 | 0x04;
  // Both flagged types now fail: level 0 is under the listed minimum of 2, and OptionLevel1 is
  // still 0 from the reset. Their names have to share one line with type 0 ahead of type 2.
  options.OptionLevel0 = 0;
  DynamicArray<WideText> lines;
  gate->BuildRequirementText(lines, WideText(u"Heading"), false);
  ASSERT_EQ(lines.Num(), 1);
  const std::u16string_view line = lines[0].View();
  EXPECT_LT(line.find(u"Full first skill"), line.find(u"Full second strength"));
  EXPECT_NE(line.find(u"Heading"), std::u16string_view::npos);
}

TEST_F(ActorKindsTest, AGateWithNoRequirementsPassesAtOnceAndStaysPassedAtTheNextStart) {
  auto* gate = Spawn<RequirementGate>(Vector3{});
  ASSERT_FALSE(gate->ProgressKey.IsNone()) << "keyed by level and name";
  // Nothing is flagged, so the activation passes the gate in the same call. It raises the event,
  // clears the component's flag and records the pass under the progress key.
  gate->ActivateWithDelay(player);
  EXPECT_EQ(Events(RequirementGate::PassedEvent, gate), 1);
  EXPECT_FALSE(gate->GetStateComponent()->FlagState);
  EXPECT_EQ(gate->FindActorProgress(NameValue(RequirementGate::kPassedKey)), WideText(RequirementGate::kPassedValue));

  // A second gate under the same key starts passed: no state component, the passed event.
  auto* again = SpawnPrepared<RequirementGate>(Vector3{}, [&](RequirementGate& g) { g.ProgressKey = gate->ProgressKey; });
  // The recorded pass is read at the start of play, so the second gate raises its event without
  // any activation and has nothing left to activate.
  EXPECT_EQ(again->GetStateComponent(), nullptr);
  EXPECT_EQ(Events(RequirementGate::PassedEvent, again), 1);

  gate->TracksProgress = false;  // an actor that records nothing writes nothing
  gate->RecordActorProgress(NameValue("Other"), WideText(u"x"));
  // Tracking is switched on again before the lookup, so the empty answer means that nothing was
  // written and does not depend on how a lookup treats an actor without tracking.
  gate->TracksProgress = true;
  EXPECT_TRUE(gate->FindActorProgress(NameValue("Other")).IsEmpty());
}

TEST_F(ActorKindsTest, AGoalResetsTheFlaggedOptionLevels) {
  // Each level starts above zero, so a level the goal failed to reset would show up in the sum
  // below.
  manager()->SetOptionLevel0(5);
  manager()->SetOptionLevel1(4);
  manager()->SetOptionLevel2(5);
  manager()->SetOptionLevel3(4);
  auto* goal = Spawn<ProgressGoalActor>(Vector3{});
  goal->OptionResetBits = 0x0f;
  goal->ActivateWithDelay(player);
  const SaveOptionsRecord& options = manager()->GetSaveData()->Options;
  // The levels are unsigned, so a sum of zero means that each of the four is zero.
  EXPECT_EQ(options.OptionLevel0 + options.OptionLevel1 + options.OptionLevel2 + options.OptionLevel3, 0);
  EXPECT_EQ(Events(ProgressGoalActor::GoalEvent, goal), 1);
  EXPECT_EQ(goal->FindActorProgress(NameValue(ProgressGoalActor::kGoalKey)), WideText(ProgressGoalActor::kGoalValue));
}

TEST_F(ActorKindsTest, TheHazardsKeepTheirCharactersAndStartEvents) {
  auto* multi = Spawn<MultiPartHazard>(Vector3{});
  auto* other = Spawn<PlayerCharacterPlain>(Vector3{500.0f, 0.0f, 100.0f});
  // Of the four calls one character remains: the repeat is not added twice, the player's own
  // character is refused, and the hazard itself is passed as an actor that is no character.
  multi->AddTouchingCharacter(nullptr, other, nullptr);
  multi->AddTouchingCharacter(nullptr, other, nullptr);
  multi->AddTouchingCharacter(nullptr, player, nullptr);  // player controlled
  multi->AddTouchingCharacter(nullptr, multi, nullptr);   // no character
  EXPECT_EQ(multi->TouchingCharacters.Num(), 1);

  // A turning hazard starts its turn in both cases. Being active at the start of play adds one
  // more started event, hence 2 against 1.
  for (const bool active : {true, false}) {
    auto* turning = SpawnPrepared<TurningHazardB>(Vector3{}, [&](TurningHazardB& t) { t.HazardActive = active; });
    EXPECT_EQ(Events(TurningHazardBase::StartedEvent, turning), active ? 2 : 1);
    EXPECT_TRUE(turning->TurnStarted);
    turning->Turn(30.0f);
    EXPECT_FLOAT_EQ(turning->TurningPart->GetRelativeRotation().yaw, 30.0f);
  }

  auto* bumper = Spawn<PistonBumper>(Vector3{});
  EXPECT_NE(bumper->DamageClass, nullptr) << "the default damage class is found by name";
  bumper->BumperPhase = 0.9f;
  // The step would give 0.9 + 0.133 = 1.033, so the phase is held at 1.0. The reversal is checked
  // after the following tick, when the speed must be negative and the turned event must have been
  // raised once.
  bumper->Tick(0.2f);  // 0.9 + 40/60 * 0.2 reaches the end
  EXPECT_FLOAT_EQ(bumper->BumperPhase, 1.0f);
  bumper->Tick(0.1f);
  EXPECT_LT(bumper->BumperSpeed, 0.0f) << "turned back at the end";
  EXPECT_EQ(Events(PistonBumper::TurnedEvent, bumper), 1);
  bumper->PlayerUntargeted = true;
  const float phase = bumper->BumperPhase;
  // The phase is compared with its value just before this tick, because the bumper has already
  // started back and is no longer at 1.0.
  bumper->Tick(0.1f);
  EXPECT_FLOAT_EQ(bumper->BumperPhase, phase) << "paused while an untargeted character is controlled";
}

TEST_F(ActorKindsTest, ADockLooksForItsTargetWithinItsDistances) {
  auto* target = Spawn<ToggleActor>(Vector3{});
  auto* dock = SpawnPrepared<DockStationLook>(Vector3{0.0f, 300.0f, 0.0f}, [&](DockStationLook& d) { d.LookTarget = target; });
  EXPECT_TRUE(dock->SkipsWalkUp);
  EXPECT_EQ(dock->Reward.Kind, 11);
  ViewingObject* view = w.control->GetViewingObject();
  ASSERT_NE(view, nullptr);
  // The view is brought up to date before its location and direction are read, since the positions
  // below are measured from them.
  view->UpdateView(0.0f);
  const Vector3 eye = view->GetViewLocation();
  const Vector3 ahead = view->GetViewRotation().GetForwardVector();
  // Both limits belong to the range: 20 and 200 count as looked at, 19 and 201 do not. The target
  // stays on the view axis so that distance alone decides.
  for (const auto& [distance, expected] : {std::pair{19.0f, false}, {20.0f, true}, {200.0f, true}, {201.0f, false}}) {
    SCOPED_TRACE(distance);
    target->SetLocation(eye + ahead * distance);
    EXPECT_EQ(dock->IsLookedAt(), expected);
  }
  target->SetLocation(eye - ahead * 100.0f);
  EXPECT_FALSE(dock->IsLookedAt()) << "behind the camera";
  EXPECT_FLOAT_EQ(dock->GetStateComponent()->ConeTolerance, 2.0f) << "the look test stands in for the view cone";

  // With a probe the camera must stand in it; the distances no longer count.
  auto* probe = dock->CreateComponent<BoxVolume>(NameValue("Probe"));
  probe->SetBoxExtent(Vector3{10.0f, 10.0f, 10.0f});
  probe->RegisterComponent();
  dock->LookProbe = probe;
  // The first case would fail on distance (500 is past 200) and passes because the eye is inside
  // the probe. The last would pass on distance and fails because the probe, 10 units in each
  // direction, is 500 units above the eye.
  for (const auto& [at, distance, expected] :
       {std::tuple{eye, 500.0f, true}, std::tuple{eye, 100.0f, true}, std::tuple{eye + Vector3{0.0f, 0.0f, 500.0f}, 100.0f, false}}) {
    SCOPED_TRACE(distance);
    probe->SetWorldLocation(at);
    target->SetLocation(eye + ahead * distance);
    EXPECT_EQ(dock->IsLookedAt(), expected);
  }
  // The probe surrounds the eye again, so the direction to the target is the one condition left to
  // fail.
  target->SetLocation(eye - ahead * 100.0f);
  probe->SetWorldLocation(eye);
  EXPECT_FALSE(dock->IsLookedAt()) << "the probe counts only when looking at the target";
}

TEST_F(ActorKindsTest, ADockTakesTheCharacterAndGivesItBack) {
  auto* dock = SpawnPrepared<DockStationKind5>(Vector3{0.0f, 0.0f, 100.0f}, [](DockStationKind5& d) { d.SkipsWalkUp = true; });
  // The activation is called directly, so the component is told by hand which character is using
  // it.
  dock->GetStateComponent()->SetComponentOwner(player);
  dock->ActivateWithDelay(player);
  EXPECT_FALSE(dock->DockPending) << "no walk-up: docked at once";
  // In these tests AlternateMovement on the character is the sign of being docked: it is set on
  // docking and cleared when control comes back.
  EXPECT_TRUE(player->AlternateMovement);
  EXPECT_FLOAT_EQ(dock->DockTimeLeft, 5.0f);

  // Docked with stamina left: control comes back at once, no timer.
  player->Stamina = 1.0f;
  // Releasing the state looks at the character's stamina to choose between giving control back now
  // and starting the undock timer.
  dock->OnStateReleased(dock->GetStateComponent());
  EXPECT_FALSE(player->AlternateMovement);
  EXPECT_FALSE(dock->DockTimerActive);

  // Docked without stamina: the undock timer, and no new dock until it ran.
  dock->ActivateWithDelay(player);
  // Stamina is changed after docking and before the release, the moment at which it is read.
  player->Stamina = 0.0f;
  dock->OnStateReleased(dock->GetStateComponent());
  EXPECT_TRUE(dock->DockTimerActive);
  EXPECT_FALSE(dock->GetStateComponent()->ActivationOption);
  // The timer belongs to the world, so the world is ticked and not just the dock. One second in
  // total is enough for it to run and to allow activation again.
  for (int i = 0; i < 10; ++i) w.test.world().Tick(0.1f);
  EXPECT_FALSE(dock->DockTimerActive);
  EXPECT_TRUE(dock->GetStateComponent()->ActivationOption);

  // The timer holds the dock weakly: a dock gone before it runs leaves nothing behind.
  dock->ActivateWithDelay(player);
  player->Stamina = 0.0f;
  dock->OnStateReleased(dock->GetStateComponent());
  // The dock is destroyed while its timer is pending. The ticks that follow have no expectation of
  // their own: getting through them shows that the callback does not use the destroyed dock.
  dock->Destroy();
  for (int i = 0; i < 10; ++i) w.test.world().Tick(0.1f);
}

TEST_F(ActorKindsTest, ADockedCharacterFacesTheStationUntilTheDockTimeEndsTheDock) {
  // The station is 300 units along x from the player, so facing it means a yaw of 0.
  auto* dock = SpawnPrepared<DockStationKind5>(Vector3{300.0f, 0.0f, 100.0f}, [](DockStationKind5& d) { d.SkipsWalkUp = true; });
  ActorStateComponent* component = dock->GetStateComponent();
  component->SetComponentOwner(player);
  // Set by hand so that its clearing at the end of the dock can be seen.
  component->Activated = true;  // in use by the player
  dock->ActivateWithDelay(player);
  ASSERT_FLOAT_EQ(dock->DockTimeLeft, 5.0f);
  // The control rotation starts a quarter turn away, which gives the dock something to correct
  // while it runs.
  w.control->SetControlRotation(Rotation(0.0f, 90.0f, 0.0f));
  // Four ticks of 0.5 s make 2 s of the 5 s dock time: long enough to bring the yaw within 10
  // degrees, too short to end the dock.
  w.test.Tick(0.5f, 4);
  EXPECT_FLOAT_EQ(dock->DockElapsed, 2.0f);
  EXPECT_LT(std::fabs(w.control->GetControlRotation().yaw), 10.0f) << "turned toward the station ahead";
  EXPECT_TRUE(player->AlternateMovement) << "still docked";
  // Seven more ticks bring the total to 5.5 s, past the dock time. The release, the return of
  // control and the end of the dock's own ticking all follow from that.
  w.test.Tick(0.5f, 7);
  EXPECT_FALSE(component->Activated) << "the dock time released the station";
  EXPECT_FALSE(player->AlternateMovement);
  EXPECT_FALSE(dock->IsTickEnabled());
}

TEST_F(ActorKindsTest, TheDockStopsForABlockedCharacter) {
  auto* dock = SpawnPrepared<DockStationKind5>(Vector3{300.0f, 0.0f, 100.0f}, [](DockStationKind5& d) { d.SkipsWalkUp = true; });
  // With the threshold at 10, a health of 50 is free to dock and a health of 5 is blocked; being
  // held blocks whatever the health.
  dock->BlockingHealth = 10.0f;
  struct Case {
    const char* what;
    bool held;
    float health;
    bool blocked;
  };
  EXPECT_TRUE(dock->BlockingTest(nullptr)) << "no character";
  for (const Case c : {Case{"free", false, 50.0f, false}, Case{"held", true, 50.0f, true},
                       Case{"weaker than the threshold", false, 5.0f, true}}) {
    SCOPED_TRACE(c.what);
    player->IsHeld = c.held;
    player->Health = c.health;
    EXPECT_EQ(dock->BlockingTest(player), c.blocked);
  }
  // The last case left the player weak, so both values are put back to let the dock below begin.
  player->IsHeld = false;
  player->Health = 50.0f;
  // Blocked while docked: the dock ends on the next frame.
  dock->GetStateComponent()->SetComponentOwner(player);
  dock->ActivateWithDelay(player);
  ASSERT_TRUE(player->AlternateMovement);
  // The condition is tested again while docked, not just on arrival, so a character seized later
  // is let go and the remaining dock time is cleared.
  player->IsHeld = true;
  w.test.Tick(0.1f, 1);
  EXPECT_FALSE(player->AlternateMovement) << "undocked";
  EXPECT_EQ(dock->DockTimeLeft, 0.0f);
  player->IsHeld = false;
}

TEST_F(ActorKindsTest, TheDockedFractionAndTheNotificationReachTheParameterTarget) {
  auto* dock = Spawn<DockStationKind5>(Vector3{300.0f, 0.0f, 100.0f});
  // The target starts as a plain material variant, which is not a mutable one. The first write
  // replaces ParameterTarget with a mutable copy, which is why the cast below succeeds afterwards.
  auto* base = CreateObject<MaterialVariant>(dock);
  dock->ParameterTarget = base;
  dock->ParameterName = NameValue("Docked");
  dock->NotifyOnce();
  auto* made = CastObject<MutableMaterial>(dock->ParameterTarget.Get());
  ASSERT_NE(made, nullptr) << "a mutable material made from the target";
  EXPECT_FLOAT_EQ(made->GetNamedScalar(NameValue("Docked")), GameActorTierTwo::kNotifiedParameterValue);
  // The value is moved away from the notified one so that a second write would be visible.
  made->SetNamedScalar(NameValue("Docked"), 0.0f);
  dock->NotifyOnce();
  EXPECT_FLOAT_EQ(made->GetNamedScalar(NameValue("Docked")), 0.0f) << "once only";
  // Setting the value directly is not limited to once, and it also stores the value in
  // LastParameterValue.
  dock->SetParameterValue(0.25f);
  EXPECT_FLOAT_EQ(made->GetNamedScalar(NameValue("Docked")), 0.25f);
  EXPECT_FLOAT_EQ(dock->LastParameterValue, 0.25f);
}

TEST_F(ActorKindsTest, ADockWithADelayWaitsOnThePlayersHoldThenEasesItsParameter) {
  auto* dock = SpawnPrepared<DockStationKind5>(Vector3{300.0f, 0.0f, 100.0f}, [](DockStationKind5& d) {
    d.SkipsWalkUp = true;
    // With a delay value the dock ends by the player's hold, not by the dock time alone.
    d.DelayValue = 1.0f;
  });
  auto* base = CreateObject<MaterialVariant>(dock);
  dock->ParameterTarget = base;
  dock->ParameterName = NameValue("Docked");
  dock->GetStateComponent()->SetComponentOwner(player);
  dock->ActivateWithDelay(player);
  auto* motion = CastObject<CharacterMotionComponent>(player->GetCharacterMovement());
  ASSERT_NE(motion, nullptr);
  // A nonzero held input is planted here to show that the dock clears it while it runs.
  motion->InputHoldValue = 3.0f;
  player->HoldTime = 0.5f;
  // Two seconds pass, longer than the delay of 1, and the dock still holds because HoldByteB has
  // not been set.
  w.test.Tick(0.5f, 4);
  EXPECT_EQ(motion->InputHoldValue, 0.0f) << "the docked character's held input is cleared";
  EXPECT_TRUE(player->AlternateMovement) << "no second hold yet";
  // Ending needs both conditions: HoldByteB set and HoldTime down to zero. The first tick has the
  // byte with time left and stays docked; the second has both and undocks.
  player->HoldByteB = 1;
  w.test.Tick(0.1f, 1);
  EXPECT_TRUE(player->AlternateMovement) << "hold time left";
  player->HoldTime = 0.0f;
  w.test.Tick(0.1f, 1);
  EXPECT_FALSE(player->AlternateMovement) << "the run-out hold ends the dock";
  // The parameter moves to its end value over several ticks after the dock has ended, so it is
  // read after two more seconds.
  w.test.Tick(0.5f, 4);
  auto* made = CastObject<MutableMaterial>(dock->ParameterTarget.Get());
  ASSERT_NE(made, nullptr);
  EXPECT_FLOAT_EQ(made->GetNamedScalar(NameValue("Docked")), GameActorTierTwo::kHoldEndParameterValue);
}

// Adds a camera actor for the controlled mode to work with. Its root is a scene capture part at x
// = 1000 with the default rotation, so the capture looks along positive x.
struct ControlledModeTest : ActorKindsTest {
  Actor* camera = nullptr;
  ControlledModeTest() {
    camera = Spawn<Actor>(Vector3{1000.0f, 0.0f, 100.0f});
    auto* capture = camera->CreateComponent<SceneCapturePart>();
    camera->AssignRootComponent(capture);
    capture->RegisterComponent();
    // The part is now the camera's root, so this is the position that the pass-through checks
    // measure from.
    capture->SetWorldLocation(Vector3{1000.0f, 0.0f, 100.0f});
  }
  SceneCapturePart* Capture() { return camera->FirstComponentOfClass<SceneCapturePart>(); }
  // The three members are set before the start of play because that is when the actor reads them:
  // a negative delay enters at once, and leaveAtStart prevents it.
  ControlledModeActor* Make(float enterDelay, bool leaveAtStart) {
    return SpawnPrepared<ControlledModeActor>(Vector3{}, [&](ControlledModeActor& a) {
      a.ControlledObject = camera;
      a.EnterDelay = enterDelay;
      a.LeaveAtStart = leaveAtStart;
    });
  }
};

TEST_F(ControlledModeTest, EnteringAndLeavingSwitchTheCaptureAndTheTrigger) {
  auto* actor = Make(-1.0f, false);
  EXPECT_TRUE(actor->IsInControlledMode()) << "a negative delay enters at the start of play";
  EXPECT_FALSE(actor->SwitchedOn);
  // The paused bit is clear while the mode is on and set again on leaving.
  EXPECT_EQ(Capture()->FlagWord & SceneCapturePart::kCapturePausedBit, 0u);
  ASSERT_NE(Capture()->Target.Get(), nullptr);
  // The material has to show the same render target that the capture part draws into, so the two
  // pointers are compared.
  EXPECT_EQ(actor->GetCaptureMaterial()->GetNamedTexture(NameValue(ControlledModeActor::kCaptureTextureName)),
            Capture()->Target.Get());
  // SwitchedOn is turned on while the mode is active, so that a repeated entry has something to
  // change.
  actor->SwitchedOn = true;
  actor->EnterControlledMode();  // a second entry only switches off again
  EXPECT_FALSE(actor->SwitchedOn);

  actor->LeaveControlledMode();
  EXPECT_FALSE(actor->IsInControlledMode());
  EXPECT_TRUE(actor->SwitchedOn);
  EXPECT_NE(Capture()->FlagWord & SceneCapturePart::kCapturePausedBit, 0u);
  ASSERT_NE(Capture()->Target.Get(), nullptr) << "released only after the delay";
  // 51 ticks of 0.1 s make 5.1 s. The target survives the leave call itself and is released by a
  // timer within that time.
  for (int i = 0; i < 51; ++i) w.test.world().Tick(0.1f);
  EXPECT_EQ(Capture()->Target.Get(), nullptr);

  auto* leaving = Make(-1.0f, true);
  EXPECT_FALSE(leaving->IsInControlledMode()) << "leaving at the start wins over entering";

  // Without an object: leaving only clears the mode and switches on.
  auto* alone = SpawnPrepared<ControlledModeActor>(Vector3{}, [](ControlledModeActor& a) { a.LeaveAtStart = true; });
  // ControlledObject is null here, so there is no capture part to pause and no target to return.
  EXPECT_FALSE(alone->IsInControlledMode());
  EXPECT_TRUE(alone->SwitchedOn);
  EXPECT_EQ(alone->GetCaptureTarget(false), nullptr);
}

// Entering runs the capture part with the player character's own view angle, and the capture
// shows through a copy of the actor's mesh material put in the mesh's first slot.
TEST_F(ControlledModeTest, EnteringRunsTheCaptureAtTheCharactersViewAngleOnTheMeshMaterial) {
  // The angle is set before the spawn below because the capture takes it when the mode is entered,
  // which happens at the start of play.
  player->ViewComponent->ViewAngle = 70.0f;
  auto* source = CreateObject<MaterialVariant>(player);
  auto* actor = SpawnPrepared<ControlledModeActor>(Vector3{}, [&](ControlledModeActor& a) {
    a.ControlledObject = camera;
    // The mesh and its material are made in the prepare step, so they are in place when the actor
    // enters the mode and copies the material.
    auto* mesh = a.CreateComponent<SkeletalMeshComponent>(NameValue("Screen"));
    mesh->SetMaterial(0, source);
  });
  ASSERT_TRUE(actor->IsInControlledMode());
  EXPECT_TRUE(Capture()->IsActive());
  EXPECT_FLOAT_EQ(Capture()->ViewAngle, 70.0f);
  auto* mesh = actor->FirstComponentOfClass<SkeletalMeshComponent>();
  ASSERT_NE(mesh, nullptr);
  MutableMaterial* material = actor->GetCaptureMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(mesh->GetMaterial(0), material);
  // The two pointers have different classes, so both are converted to the common base before they
  // are compared.
  EXPECT_NE(static_cast<ObjectBase*>(material), static_cast<ObjectBase*>(source)) << "a copy, the source stays shared";
  EXPECT_EQ(material->GetNamedTexture(NameValue(ControlledModeActor::kCaptureTextureName)), Capture()->Target.Get());
  actor->LeaveControlledMode();
  EXPECT_FALSE(Capture()->IsActive());
}

// A dock resolves its object from its source at the start of play (a source actor's mesh
// material in the slot of SourceIndex, else a source object itself); with no arrival pending the
// arrival runs the resolved object's effect value up over EffectDuration on a copy of it.
TEST_F(ActorKindsTest, ADockFeedsItsResolvedObjectWhenNoArrivalIsPending) {
  auto* first = CreateObject<MaterialVariant>(player);
  auto* second = CreateObject<MaterialVariant>(player);
  auto* source = SpawnPrepared<Actor>(Vector3{0.0f, 2000.0f, 100.0f}, [&](Actor& a) {
    // Slots 0 and 1 hold different materials, so the resolved object shows whether SourceIndex was
    // used.
    auto* mesh = a.CreateComponent<SkeletalMeshComponent>(NameValue("SourceMesh"));
    mesh->SetMaterial(0, first);
    mesh->SetMaterial(1, second);
  });
  auto* dock = SpawnPrepared<GameActorTierTwo>(Vector3{300.0f, 2000.0f, 100.0f}, [&](GameActorTierTwo& d) {
    d.SourceActor = source;
    d.SourceIndex = 1;
    d.SourceObject = first;  // the source actor comes first
    d.EffectDuration = 1.0f;
  });
  // At this point the resolved object is still the shared material itself; the copy is made when
  // the effect first has to write to it.
  EXPECT_EQ(dock->ResolvedObject.Get(), second);
  auto* byObject = SpawnPrepared<GameActorTierTwo>(Vector3{-300.0f, 2000.0f, 100.0f},
                                                   [&](GameActorTierTwo& d) { d.SourceObject = first; });
  EXPECT_EQ(byObject->ResolvedObject.Get(), first);

  // The pending flag is cleared by hand and the arrival called directly, which skips the walk-up.
  dock->DockPending = false;
  dock->OnDockArrived();
  // 1.5 s of world time is more than the effect duration of 1 s, so the value has reached its end
  // at 1.0.
  for (int i = 0; i < 15; ++i) w.test.world().Tick(0.1f);
  auto* fed = CastObject<MutableMaterial>(dock->ResolvedObject.Get());
  ASSERT_NE(fed, nullptr);
  EXPECT_FLOAT_EQ(fed->GetNamedScalar(NameValue("DockEffect")), 1.0f);
  EXPECT_FALSE(second->HasNamedScalar(NameValue("DockEffect"))) << "the shared material is left alone";
}

TEST_F(ControlledModeTest, TheModeTimerDecidesOnceItsPeriodIsReached) {
  auto* actor = Make(-1.0f, false);
  // The actor stands at the origin, so the player's x is its distance from it.
  actor->ActivationRadius = 100.0f;
  player->SetLocation(Vector3{100.0f, 0.0f, 0.0f});  // exactly at the radius: outside
  EXPECT_FALSE(actor->IsCharacterWithinRadius());
  // The time adds up to 0.5, 1.0 and 1.5, all under the period of 2. The fourth call reaches 2.0,
  // finds the character outside the radius, leaves the mode and starts counting from zero again.
  for (int call = 1; call <= 3; ++call) {
    actor->UpdateModeTimer(2.0f, 0.5f);
    EXPECT_TRUE(actor->IsInControlledMode()) << call;
  }
  actor->UpdateModeTimer(2.0f, 0.5f);
  EXPECT_FALSE(actor->IsInControlledMode()) << "the fourth call decides";
  EXPECT_FLOAT_EQ(actor->ModeTimerElapsed, 0.0f);
  player->SetLocation(Vector3{99.0f, 0.0f, 0.0f});
  // With a period of 0 the decision comes on every call, even with no time passed. The player is
  // at 99, inside the radius, so the mode is entered again.
  actor->UpdateModeTimer(0.0f, 0.0f);  // a period of 0 counts
  EXPECT_TRUE(actor->IsInControlledMode());
  actor->UpdateModeTimer(-1.0f, 5.0f);
  EXPECT_FLOAT_EQ(actor->ModeTimerElapsed, 0.0f) << "a negative period does nothing";
  // A negative radius means no limit, so a character a million units away still counts as inside.
  actor->ActivationRadius = -1.0f;
  player->SetLocation(Vector3{1.0e6f, 0.0f, 0.0f});
  EXPECT_TRUE(actor->IsCharacterWithinRadius());
}

TEST_F(ControlledModeTest, TheCaptureTargetIsTheScreenTimesTheRenderScale) {
  // The viewport size is shared by the whole process, so it is saved here and put back before the
  // expectations, which keeps a failing check from changing later tests.
  const ViewportSize saved = GetViewportSize();
  ASSERT_TRUE(SetViewportSize(1920, 1080));
  auto* actor = Make(0.0f, false);
  actor->RenderScale = 0.5f;
  // Each side is scaled separately: 1920 x 0.5 = 960 and 1080 x 0.5 = 540.
  RenderTarget* target = actor->CreateCaptureTarget();
  SetViewportSize(saved.width, saved.height);
  EXPECT_EQ(target->Width, 960);
  EXPECT_EQ(target->Height, 540);
}

TEST_F(ControlledModeTest, APassedActorLeavesAheadOfTheCaptureAtItsOwnSpeed) {
  auto* actor = Make(-1.0f, false);
  auto* holdable = Spawn<HoldableActor>(Vector3{-500.0f, 0.0f, 100.0f});
  // The actor moves along y at 300. Passing it through keeps the 300 but points it along the
  // capture's own direction, positive x.
  CastObject<ShapeComponent>(holdable->GetRootComponent())->SetLinearVelocity(Vector3{0.0f, 300.0f, 0.0f});
  actor->PassActorThrough(holdable);
  EXPECT_NEAR(holdable->GetLocation().x, 1000.0f + ControlledModeActor::kPassDistance, 0.01f);
  EXPECT_NEAR(holdable->LaunchVelocity.x, 300.0f, 0.01f) << "the speed along the capture's direction";
  // The character is placed so that its view point, not its origin, ends up at the capture's
  // location.
  actor->PassCharacterThrough();
  const Vector3 eye = player->GetViewPointTransform().GetLocation();
  EXPECT_NEAR(eye.x, 1000.0f, 0.01f);
  EXPECT_NEAR(eye.z, 100.0f, 0.01f);
}

TEST_F(ActorKindsTest, APresenceGoesThroughItsStagesByTimeAndByThePlayer) {
  auto* presence = Spawn<StagedPresenceActor>(Vector3{2000.0f, 0.0f, 100.0f});
  presence->SetTickEnabled(false);  // stepped by hand
  // Five seconds without a character are longer than a stage lasts, so time alone does not begin
  // the sequence.
  for (int i = 0; i < 50; ++i) presence->Tick(0.1f);
  EXPECT_EQ(presence->Stage, 0) << "no character, no stage";
  auto* other = Spawn<AiControlledCharacter>(Vector3{2000.0f, 100.0f, 100.0f});
  // The control takes over a character of another class, which separates "controlled by the
  // player" from "is a player character".
  w.control->Possess(other);
  presence->OnBeginOverlap(nullptr, other, CastObject<ShapeComponent>(other->GetRootComponent()));
  EXPECT_EQ(presence->Stage, 0) << "a player-controlled character that is no player character";
  w.control->Possess(player);
  presence->OnBeginOverlap(nullptr, player, CastObject<ShapeComponent>(player->GetRootComponent()));
  EXPECT_EQ(presence->Stage, 1);
  // 29 ticks make 2.9 s, just under the stage time of 3 s. The next step is 0.11 instead of 0.1,
  // so the total of 3.01 s passes the limit whatever the rounding of the sum.
  for (int i = 0; i < 29; ++i) presence->Tick(0.1f);
  EXPECT_EQ(presence->Stage, 1);
  presence->Tick(0.11f);
  EXPECT_EQ(presence->Stage, 2) << "3.0 s after the entry";
  // Stage 2 has no time limit: ten more seconds change nothing, and the end of the overlap moves
  // it to 3 at once.
  for (int i = 0; i < 100; ++i) presence->Tick(0.1f);
  EXPECT_EQ(presence->Stage, 2) << "until the character leaves";
  presence->OnEndOverlap(nullptr, player, nullptr);
  EXPECT_EQ(presence->Stage, 3);
  for (int i = 0; i < 29; ++i) presence->Tick(0.1f);
  presence->Tick(0.11f);
  EXPECT_EQ(presence->Stage, 4) << "3.0 s after leaving";

  // A character in an action neither enters nor stays.
  auto* asset = CreateObject<SkeletalMeshAsset>(GetTemporaryPackage());
  asset->animationLogicClass = NameValue("CharacterAnimationLogic");
  // The player's character gets its animation logic through this mesh asset, which names the logic
  // class; the lookup below depends on it.
  player->GetMesh()->SetMesh(asset);
  CharacterAnimationLogic* logic = GetAnimationLogic(player);
  ASSERT_NE(logic, nullptr);
  presence->SetStage(0);
  // A record actor marks an action as under way, and resetting the record ends it. The presence
  // reads this at the overlap and again on its ticks.
  logic->CurrentAction.RecordActor = other;  // an action record in hand
  presence->OnBeginOverlap(nullptr, player, CastObject<ShapeComponent>(player->GetRootComponent()));
  EXPECT_EQ(presence->Stage, 0) << "in an action";
  logic->CurrentAction.Reset();
  presence->OnBeginOverlap(nullptr, player, CastObject<ShapeComponent>(player->GetRootComponent()));
  ASSERT_EQ(presence->Stage, 1);
  // Two quiet ticks put the presence well inside stage 1 before the action starts, so the fall
  // back to 0 comes from the action and not from the entry.
  presence->Tick(0.1f);
  presence->Tick(0.1f);
  logic->CurrentAction.RecordActor = other;
  presence->Tick(0.1f);
  EXPECT_EQ(presence->Stage, 0) << "went into an action";
  EXPECT_FALSE(presence->PresentCharacter);
  logic->CurrentAction.Reset();

  // A character leaving during stage 1 sends it back to 0 when its time is up.
  presence->SetStage(0);
  presence->OnBeginOverlap(nullptr, player, CastObject<ShapeComponent>(player->GetRootComponent()));
  // Unlike in stage 2, leaving here does not change the stage at once: stage 1 runs out its 3 s
  // first and then finds nobody present.
  presence->OnEndOverlap(nullptr, player, nullptr);
  for (int i = 0; i < 31; ++i) presence->Tick(0.1f);
  EXPECT_EQ(presence->Stage, 0);
}

// The overlap handler is called directly, with Armed deciding whether a touch can still hurt.
TEST_F(ActorKindsTest, APushHazardPushesTheUntargetedPlayerButNeverHurtsIt) {
  auto* push = Spawn<PushHazardActor>(Vector3{3000.0f, 0.0f, 100.0f});
  auto* untargeted = Spawn<UntargetedPlayerCharacter>(Vector3{3100.0f, 0.0f, 100.0f});
  w.control->Possess(untargeted);
  const float health = untargeted->Health;
  push->OnPushOverlap(nullptr, untargeted, nullptr);
  EXPECT_FLOAT_EQ(untargeted->Health, health);
  EXPECT_GT(untargeted->GetCharacterMovement()->velocity.Length(), 0.0f) << "pushed through its velocity";
  // The push raises the touched event but uses up nothing: the hazard stays armed because no
  // damage was dealt.
  EXPECT_TRUE(push->Armed);
  EXPECT_EQ(Events(PushHazardActor::TouchedEvent, push), 1);

  // A player's character is hurt once, then the hazard waits to be re-armed by its turn.
  w.control->Possess(player);
  const float before = player->Health;
  push->OnPushOverlap(nullptr, player, nullptr);
  EXPECT_LT(player->Health, before);
  EXPECT_FALSE(push->Armed);
  const float after = player->Health;
  push->OnPushOverlap(nullptr, player, nullptr);
  EXPECT_FLOAT_EQ(player->Health, after);
  // The phase is put at the end of the travel, where the next tick turns the speed negative and
  // arms the hazard again.
  push->Phase = 1.0f;
  push->Tick(0.1f);
  EXPECT_TRUE(push->Armed) << "re-armed at the end of its travel";
  EXPECT_LT(push->Speed, 0.0f);
}

TEST_F(ActorKindsTest, AZoneHazardHitsOnceAndChecksEachArrayAgainstItsOwnLength) {
  auto* other = Spawn<PlayerCharacterPlain>(Vector3{4100.0f, 0.0f, 100.0f});
  auto* zone = SpawnPrepared<ZoneHazardActor>(Vector3{4000.0f, 0.0f, 100.0f}, [](ZoneHazardActor& z) {
    auto* trigger = z.CreateComponent<BoxVolume>();
    z.ZoneRecordsB.Add(HazardZoneRecord{});
    z.ZoneRecordsB[0].Trigger = trigger;
    // A lookup that ran to ZoneCount in either array would read past its end, so each array has to
    // be bounded by its own length.
    z.ZoneCount = 3;  // more than either array holds
  });
  ShapeComponent* trigger = zone->ZoneRecordsB[0].Trigger.Get();
  ASSERT_NE(trigger, nullptr);
  // The pointer must be to the record inside the array and not to a copy, so addresses are
  // compared.
  EXPECT_EQ(zone->FindZone(trigger), &zone->ZoneRecordsB[0]) << "found in the second array";
  EXPECT_EQ(zone->FindZone(nullptr), nullptr);
  const float health = other->Health;
  zone->OnZoneOverlap(trigger, other, nullptr);
  EXPECT_LT(other->Health, health);
  EXPECT_FALSE(zone->Armed);
  const float after = other->Health;
  // The second overlap finds the zone disarmed by the first, so health stays as it was.
  zone->OnZoneOverlap(trigger, other, nullptr);
  EXPECT_FLOAT_EQ(other->Health, after) << "not armed again";
}

TEST_F(ActorKindsTest, ADoorOpensAndClosesInTurnUnlessACharacterHoldsIt) {
  auto* door = SpawnPrepared<HingedDoorActor>(Vector3{5000.0f, 0.0f, 100.0f}, [](HingedDoorActor& d) {
    // The part has to exist before the start of play, when each hinge looks it up by PartName and
    // stores it in Part.
    auto* leaf = d.CreateComponent<PlainRoot>(NameValue("Leaf"));
    (void)leaf;
    DoorHingeRecord hinge;
    hinge.PartName = NameValue("Leaf");
    hinge.Angle = 90.0f;
    hinge.Delay = 0.25f;
    d.HingesA.Add(hinge);
    // One hinge in the first array and two in the second, all with the same timing, make every
    // stage report three events.
    d.HingesB.Add(hinge);
    d.HingesB.Add(hinge);  // a second array longer than the first: each index checked on its own
    // State 1 is opening, 2 is closing and 0 is held still.
    d.State = 1;
  });
  door->SetTickEnabled(false);  // stepped by hand
  ASSERT_NE(door->HingesA[0].Part.Get(), nullptr);
  // The first two ticks reach 0.2 s, under the delay of 0.25. The third reaches 0.3 s and all
  // three hinges start in the same tick.
  door->Tick(0.1f);
  door->Tick(0.1f);
  EXPECT_EQ(Events(HingedDoorActor::OpeningStartedEvent, door), 0) << "not while the delay runs";
  door->Tick(0.1f);
  EXPECT_EQ(Events(HingedDoorActor::OpeningStartedEvent, door), 3);
  // An angle of 90 opens toward negative yaw, so the fully open leaf stands at -90.
  for (int i = 0; i < 11; ++i) door->Tick(0.1f);
  EXPECT_NEAR(door->HingesA[0].Part->GetRelativeRotation().yaw, -90.0f, 1.0e-3f);
  door->Tick(0.1f);  // at rest after opening: closing
  EXPECT_EQ(door->State, 2);
  // The loop stops when the closed event appears and is capped at 30 ticks, so a door that never
  // closes fails the check below instead of hanging.
  for (int i = 0; i < 30 && Events(HingedDoorActor::ClosedEvent, door) == 0; ++i) door->Tick(0.1f);
  EXPECT_EQ(Events(HingedDoorActor::ClosedEvent, door), 3) << "every hinge of both arrays closed";
  EXPECT_NEAR(door->HingesA[0].Part->GetRelativeRotation().yaw, 0.0f, 1.0e-3f);
  door->Tick(0.1f);
  EXPECT_EQ(door->State, 1) << "after closing it opens again";

  door->HeldOpen = true;
  door->Tick(0.1f);
  EXPECT_EQ(door->State, 0);
  door->HeldOpen = false;
  auto* other = Spawn<PlayerCharacterPlain>(Vector3{5000.0f, 0.0f, 100.0f});
  // A character that is not the player's blocks the door from the moment of contact; the contact
  // with the player's own character adds nothing.
  door->OnTriggerContact(nullptr, other, nullptr);
  door->OnTriggerContact(nullptr, player, nullptr);  // the player's own character never holds it
  EXPECT_EQ(door->Blockers.Num(), 1);
  other->Health = 0.0f;
  // Dead blockers are removed during the door's tick. With none left the door leaves state 0 in
  // that same tick and goes on to close.
  door->Tick(0.1f);
  EXPECT_TRUE(door->Blockers.IsEmpty()) << "a dead character is dropped";
  EXPECT_EQ(door->State, 2);
}

TEST_F(ActorKindsTest, AHingeThatStartsTellsACopyOfItselfAndItsTime) {
  // Keeps what the last event passed. The starting values of -1 cannot be mistaken for the angle
  // of 75 or for either time.
  struct Heard {
    float angle = -1.0f;
    float time = -1.0f;
    int count = 0;
  };
  // Static storage lets the listener below use it without a capture, so the listener can serve as
  // a plain function.
  static Heard heard;
  const auto listen = [](ObjectBase*, const FunctionDescriptor& f, void* p) {
    // The arguments arrive as one raw memory block. Each is found at the offset its descriptor
    // gives: the hinge record first, then the time as a float.
    const auto* block = static_cast<uint8_t*>(p);
    heard.angle = reinterpret_cast<const DoorHingeRecord*>(block + f.Parameter(0)->offset)->Angle;
    heard.time = *reinterpret_cast<const float*>(block + f.Parameter(1)->offset);
    ++heard.count;
  };
  struct Case {
    bool opening;
    const ScriptEvent<void(DoorHingeRecord, float)>* event;
    float time;
  };
  for (const Case c : {Case{true, &HingedDoorActor::OpeningStartedEvent, 2.0f},
                       Case{false, &HingedDoorActor::ClosingStartedEvent, 3.0f}}) {
    SCOPED_TRACE(c.opening);
    heard = Heard{};
    BindScriptStandIn(HingedDoorActor::StaticClass(), c.event->Name(), listen);
    auto* door = SpawnPrepared<HingedDoorActor>(Vector3{6000.0f, 0.0f, 100.0f}, [](HingedDoorActor&) {});
    door->SetTickEnabled(false);
    // The record is a local and belongs to neither of the door's arrays; StepHinge works on
    // whatever hinge it is handed.
    DoorHingeRecord hinge;
    hinge.Angle = 75.0f;
    // One step of 0.1 s stays under the delay of 0.15 and the second passes it. The opening and
    // closing times differ, so the value heard shows which one was chosen.
    hinge.Delay = 0.15f;
    hinge.OpenTime = 2.0f;
    hinge.CloseTime = 3.0f;
    hinge.Opening = c.opening;
    hinge.Active = true;
    EXPECT_TRUE(door->StepHinge(hinge, 0.1f));
    EXPECT_EQ(heard.count, 0) << "not while the delay runs";
    EXPECT_TRUE(door->StepHinge(hinge, 0.1f));
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(heard.angle, 75.0f) << "the hinge's own record";
    EXPECT_EQ(heard.time, c.time);
    UnbindScriptStandIn(HingedDoorActor::StaticClass(), c.event->Name());
  }
}

TEST_F(ActorKindsTest, SmallOperationsOfTheActorKinds) {
  auto* spinner = Spawn<SpinnerActor>(Vector3{});
  struct Step {
    uint8_t mode;
    bool active;
  };
  // Mode 1 switches on and stays on when repeated, mode 3 flips the current state, and mode 2
  // switches off. The order matters because each result starts from the one before.
  for (const Step step : {Step{1, true}, Step{1, true}, Step{3, false}, Step{3, true}, Step{2, false}}) {
    spinner->SetActiveMode(step.mode);
    EXPECT_EQ(spinner->HazardActive, step.active) << static_cast<int>(step.mode);
  }
  // The event follows every call, the repeated mode 1 included, so five calls give five events.
  EXPECT_EQ(Events(SpinnerActor::StateChangedEvent, spinner), 5);

  auto* coin = Spawn<TierOnePlain>(Vector3{0.0f, 3000.0f, 0.0f});
  auto* listener = Spawn<ToggleActor>(Vector3{0.0f, -3000.0f, 0.0f});
  // The coin calls its listeners through a function name, so the toggle's own event serves as
  // proof that it was reached.
  AddUniqueDynamicBinding(coin->NotifyHandlers, listener, NameValue("Toggle"));
  // With no toggle time the listener is ready again at once. A second notification would therefore
  // be counted if the coin sent one.
  listener->ToggleTime = 0.0f;
  coin->NotifyOnce();
  coin->NotifyOnce();
  EXPECT_EQ(Events(ToggleActor::ToggledEvent, listener), 1) << "told once";

  // Two bobbing actors advance the shared time once each per frame.
  auto* second = Spawn<TierOnePlain>(Vector3{100.0f, 3000.0f, 0.0f});
  // The two pointers are converted to the common base so that they can share one list. Both flags
  // are set before bobbing is stepped.
  for (GameActorTierOne* bobbing : {static_cast<GameActorTierOne*>(coin), static_cast<GameActorTierOne*>(second)})
    bobbing->BobEnabled = bobbing->BobArmed = true;
  // The bob time is shared by all such actors and may already have advanced, so the check uses the
  // difference: two ticks of 0.1 add 0.2.
  const float before = GameActorTierOne::SharedBobTime;
  coin->Tick(0.1f);
  second->Tick(0.1f);
  EXPECT_NEAR(GameActorTierOne::SharedBobTime - before, 0.2f, 1.0e-4f);
  EXPECT_FLOAT_EQ(second->HomeLocation.x, 100.0f);

  coin->Trigger();
  EXPECT_FALSE(coin->IsPendingKill()) << "kept unless destroy-on-trigger";
  coin->DestroyOnTrigger = true;
  coin->Trigger();
  EXPECT_TRUE(coin->IsPendingKill());
}

TEST_F(ActorKindsTest, TimedPhysicsRunsForItsSecondsThenStops) {
  auto* pulse = Spawn<PhysicsPulseActor>(Vector3{0.0f, 6000.0f, 500.0f});
  auto* timed = Spawn<TimedPhysicsActor>(Vector3{0.0f, -6000.0f, 500.0f});
  auto* body = CastObject<ShapeComponent>(pulse->GetRootComponent());
  EXPECT_TRUE(body->IsSimulatingPhysics());
  EXPECT_TRUE(timed->GetStateComponent()->IsSimulatingPhysics());
  // 49 ticks make 4.9 s and the next 0.11 brings 5.01 s, so the run time of 5 s is crossed without
  // depending on exact sums.
  for (int i = 0; i < 49; ++i) {
    pulse->Tick(0.1f);
    timed->Tick(0.1f);
  }
  EXPECT_TRUE(body->IsSimulatingPhysics());
  pulse->Tick(0.11f);
  timed->Tick(0.11f);
  EXPECT_FALSE(body->IsSimulatingPhysics());
  EXPECT_FALSE(timed->GetStateComponent()->IsSimulatingPhysics());
  // The tick that ends the simulation still leaves ticking on; the following tick is the one that
  // switches it off.
  EXPECT_TRUE(timed->IsTickEnabled());
  timed->Tick(0.1f);
  EXPECT_FALSE(timed->IsTickEnabled()) << "its updates stop once the time has run out";

  auto* still = SpawnPrepared<PhysicsPulseActor>(Vector3{0.0f, 7000.0f, 500.0f}, [](PhysicsPulseActor& p) { p.PulseEnabled = false; });
  EXPECT_FALSE(CastObject<ShapeComponent>(still->GetRootComponent())->IsSimulatingPhysics());
}

TEST_F(ActorKindsTest, ASpinnerMoverKeepsItsModeForZeroAndMovesItsPartTowardItsTravel) {
  auto* mover = Spawn<SpinnerMoverActor>(Vector3{0.0f, 8000.0f, 200.0f});
  // Mode 0 changes nothing in the mode itself but still raises the state event, so listeners hear
  // of it.
  mover->SetMode(0);
  EXPECT_EQ(mover->Mode, 2) << "0 keeps the mode";
  EXPECT_EQ(Events(SpinnerActor::StateChangedEvent, mover), 1);
  mover->Travel = 100.0f;  // mode 2, vertical: down toward 100
  mover->Tick(0.1f);
  // One tick of 0.1 s covers a fifth of the remaining way: from 200 toward 100 that is 20 units,
  // which leaves the part at 180.
  EXPECT_NEAR(mover->MovedPart->GetWorldLocation().z, 200.0f + (100.0f - 200.0f) * 0.2f, 1.0e-3f);
  EXPECT_EQ(Events(SpinnerActor::StartedEvent, mover), 1);
  EXPECT_NEAR(mover->SpinPart->GetRelativeRotation().yaw, 30.0f, 1.0e-3f);
  EXPECT_TRUE(mover->SpinPart->IsActive()) << "its part moves while it runs";
  mover->Paused = true;
  // Pausing takes effect on the next tick, which raises the stopped event, drops the spin rate to
  // zero and deactivates the part.
  mover->Tick(0.1f);
  EXPECT_EQ(Events(SpinnerActor::StoppedEvent, mover), 1);
  EXPECT_FLOAT_EQ(mover->CurrentSpinRate, 0.0f);
  EXPECT_FALSE(mover->SpinPart->IsActive()) << "and stands while it is paused";
}

TEST_F(ActorKindsTest, APushHazardPlacesItsPartByItsPhaseCurve) {
  // One curve and where it should put the part. The numbers in the curve are pairs of a phase and
  // a value.
  struct Case {
    const char* what;
    std::vector<float> curve;  // empty: the class's own
    bool keepOwn;
    float offset;  // along the direction part, at phase 0.75
  };
  // The offset is (value - 0.5) x 120. At phase 0.75 the straight curve gives 0.75 and so 30, the
  // single key gives 0.5 and so 0, and the eased curve gives 0.25 and so -30.
  const Case cases[] = {
      {"its own straight curve", {}, true, 30.0f},
      {"a curve that holds the middle", {0.0f, 0.5f}, false, 0.0f},
      {"an eased curve", {0.0f, 0.0f, 0.75f, 0.25f, 1.0f, 1.0f}, false, -30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* push = Spawn<PushHazardActor>(Vector3{3000.0f, 500.0f, 100.0f});
    push->SetTickEnabled(false);
    if (!c.keepOwn) {
      // The class's own keys are removed first, so the curve consists of nothing but this case's
      // pairs.
      push->PhaseCurve.Empty();
      for (const float v : c.curve) push->PhaseCurve.Add(v);
    }
    push->Speed = 0.0f;  // the phase stays where it is put
    push->Phase = 0.75f;
    push->Tick(0.1f);
    EXPECT_NEAR(push->PushPart->GetRelativeLocation().x, c.offset, 1.0e-3f);
  }
  auto* still = Spawn<PushHazardActor>(Vector3{3000.0f, 900.0f, 100.0f});
  still->SetTickEnabled(false);
  still->PhaseCurve.Empty();
  // With an empty curve the tick returns the phase where it started, at 0.5, although the speed
  // was left as it was.
  still->Tick(0.1f);
  EXPECT_FLOAT_EQ(still->Phase, 0.5f) << "no curve, no move";
}

}  // namespace

// Each dock station's (and each counting reward's) collection counts the completion entries of its own category that name its
// reward and shows the count on that category's meter; entries of other categories and entries
// naming something else are not counted, and the look station keeps its level's number as the
// saved options' text when play runs without run rules.
TEST_F(ActorKindsTest, ADockStationsCollectionCountsItsCategoryOnItsMeter) {
  // The statistics may not exist yet, so they are created when the hub has none.
  CompletionStats* stats = w.hub->GetCompletionStats();
  if (!stats) stats = w.hub->CreateCompletionStats();
  ASSERT_NE(stats, nullptr);
  KeyedMeterStore& meters = *w.hub->GetMeterStore();
  // Every meter a row reads is registered first, as the counts are looked up by meter name below.
  meters.RegisterMeter(NameValue(DockStationKind5::kCategoryTwoMeter), 20.0f);
  meters.RegisterMeter(NameValue(DockStationKind5::kCategorySixMeter), 20.0f);
  meters.RegisterMeter(NameValue(TierOneKind8::kCategoryOneMeter), 20.0f);
  meters.RegisterMeter(NameValue(TierOnePrompt::kPromptMeter), 40.0f);
  auto entry = [](const char16_t* name) {
    CompletionEntry e;
    e.Name = WideText(name);
    return e;
  };
  // Names match without regard to case, so "DockReward" and "dockreward" both count and category 2
  // gives 2. Category 6 gives 1, category 1 gives 1, and categories 3 and 4 give one each, which
  // the prompt's meter adds up to 2.
  for (const char16_t* name : {u"DockReward", u"dockreward", u"Other"}) stats->GetCategoryArray(2).Add(entry(name));
  for (const char16_t* name : {u"DockReward", u"Other", u"Other"}) stats->GetCategoryArray(6).Add(entry(name));
  stats->GetCategoryArray(3).Add(entry(u"DockReward"));
  for (const char16_t* name : {u"DockReward", u"Other"}) stats->GetCategoryArray(1).Add(entry(name));
  for (const char16_t* name : {u"DOCKREWARD", u"Other"}) stats->GetCategoryArray(4).Add(entry(name));

  // Each row holds a function that spawns its actor, because the classes differ and the actor
  // should not exist before its row runs.
  struct Row {
    const char* what;
    std::function<GameActorTierOne*()> spawn;
    const char* meter;
    float expected;
  };
  const Row rows[] = {
      {"category 2", [&] { return Spawn<DockStationKind5>(Vector3{300.0f, 0.0f, 100.0f}); }, DockStationKind5::kCategoryTwoMeter, 2.0f},
      {"category 2 with text",
       [&] { return SpawnPrepared<DockStationLook>(Vector3{0.0f, 300.0f, 100.0f}, [](DockStationLook& d) { d.LevelIndex = 7; }); },
       DockStationKind5::kCategoryTwoMeter, 2.0f},
      {"category 6", [&] { return Spawn<DockStationKind13>(Vector3{300.0f, 300.0f, 100.0f}); }, DockStationKind5::kCategorySixMeter, 1.0f},
      {"category 1", [&] { return Spawn<TierOneKind8>(Vector3{-300.0f, 300.0f, 100.0f}); }, TierOneKind8::kCategoryOneMeter, 1.0f},
      {"categories 3 and 4", [&] { return Spawn<TierOnePrompt>(Vector3{-300.0f, 0.0f, 100.0f}); }, TierOnePrompt::kPromptMeter, 2.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // All the meters are cleared before each row. Two rows share the category 2 meter and expect
    // the same 2, so a value left from the first would hide a failure in the second.
    for (const char* key : {DockStationKind5::kCategoryTwoMeter, DockStationKind5::kCategorySixMeter,
                            TierOneKind8::kCategoryOneMeter, TierOnePrompt::kPromptMeter})
      meters.SetValue(NameValue(key), 0.0f);
    GameActorTierOne* dock = row.spawn();
    // The text is set before the collection because it is what the entries' names are compared
    // with.
    dock->Reward.EntryText = WideText(u"DockReward");
    dock->Collect();
    const MeterValue* meter = meters.FindMeter(NameValue(row.meter));
    ASSERT_NE(meter, nullptr);
    EXPECT_FLOAT_EQ(meter->Value, row.expected);
  }
  // The text comes from the look station's LevelIndex of 7, and the rows after it leave it in
  // place.
  EXPECT_EQ(manager()->GetSaveData()->Options.SecondOptionText, WideText(u"7"));
  EXPECT_TRUE(manager()->GetSaveData()->KindTables.Text.IsEmpty()) << "no run rules: the kind tables' text stays";
}
