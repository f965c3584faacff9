// The player characters' bindings and input handlers, and the main player's activation, held
// state, sprint test, peek and view window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgramContext.h"
#include "game/central/RunRules.h"
#include "game/characters/AttachedGaugeActor.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/GameActorBase.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/ai/AiControl.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/InputComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"
#include "tests/support/ScopedInputMappings.h"

namespace {

// Reads the whole mapping file below GW_SOURCE_DIR and hands its text to the shared mapping store.
// The assertion can only leave this function, so it stands before the load: with a missing file
// the text is empty, nothing is loaded, and the fatal failure raised during SetUp keeps the test
// body from running.
void LoadShippedMappings() {
  std::ifstream file(std::filesystem::path(GW_SOURCE_DIR) / "data" / "config" / "input.ini");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  GetInputMappings().LoadFromText(text, "input.ini");
}

// A linear search by name through the bindings the component holds. It tells that a binding
// exists, not which handler it calls or how often it was added.
bool HasAction(const InputComponent& input, const char* name) {
  for (const InputActionBinding& binding : input.ActionBindings())
    if (binding.action == NameValue(name)) return true;
  return false;
}
bool HasAxis(const InputComponent& input, const char* name) {
  for (const InputAxisBinding& binding : input.AxisBindings())
    if (binding.axis == NameValue(name)) return true;
  return false;
}

// Gives each test a fresh world with a local player control and the shipped key mappings. level
// and control point into hubWorld, so they must stay declared after it, since members are
// initialized in declaration order.
class PlayerInputTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the world and before SetUp loads the shipped
  // mappings, and is destroyed after the world.
  const ScopedInputMappings mappings_;
  void SetUp() override { LoadShippedMappings(); }
  template <class T = PlayerCharacterMain>
  T* Spawn(const Vector3& at = Vector3(0.0f, 0.0f, 100.0f)) {
    // The first call also begins play, and later calls add to the running world. A test that must
    // prepare a character before its play begins therefore spawns through level directly.
    auto* c = level.Spawn<T>(Transform(at));
    if (!level.world().HasBegunPlay()) level.BeginPlay();
    return c;
  }
  // Looks the record up through the hub on each call and gives a read-only view. Tests that change
  // the progress take their own reference.
  const TwoTrackProgressRecord& Progress() { return GetGameStateManager(hubWorld.hub)->GetSaveData()->TrackProgress; }

  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  PhysicsTestLevel& level = hubWorld.test;
  LocalPlayerControl* control = hubWorld.control;
};

}  // namespace

TEST_F(PlayerInputTest, TheBindingsFollowTheRulesTheDisabledFlagAndTheExemption) {
  struct Case {
    const char* what;
    bool runRules;
    bool disabled;
    bool plain;
    bool alt;
    bool giveUp;
    bool turnKeys;
    bool dodge;
  };
  // The last three columns hold the expected bindings. GiveUp is missing only in a run, TurnKeys
  // is missing for the disabled main player and for the Alt player, and Dodge appears only for the
  // disabled main player.
  const Case cases[] = {
      {"an enabled main player outside a run", false, false, false, false, true, true, false},
      {"a disabled main player", false, true, false, false, true, false, true},
      {"an exempt plain player", false, false, true, false, true, true, false},
      {"an Alt player, not exempt", false, false, false, true, true, false, false},
      {"in a run", true, false, false, false, false, true, false},
  };
  ASSERT_NE(control, nullptr);
  for (const Case& k : cases) {
    // Set anew for each case, with null outside a run, so that rules left by an earlier row cannot
    // decide a later one.
    level.world().SetRulesObject(k.runRules ? level.Spawn<RunRules>() : nullptr);
    // The casts give the branches of the conditional one common pointer type, as the sibling
    // classes do not convert to each other.
    GameCharacter* c = k.plain ? static_cast<GameCharacter*>(Spawn<PlayerCharacterPlain>())
                       : k.alt ? static_cast<GameCharacter*>(Spawn<PlayerCharacterAlt>())
                               : Spawn<PlayerCharacterMain>();
    // The flag has to be set before SetUpPlayerInput, which chooses the bindings. The input
    // component is new for each character, so no bindings carry over between rows.
    c->IsDisabled = k.disabled;
    InputComponent* input = c->CreateComponent<InputComponent>();
    c->SetUpPlayerInput(input);
    EXPECT_TRUE(HasAction(*input, "Grab")) << k.what;
    EXPECT_TRUE(HasAxis(*input, "MoveForward")) << k.what;
    EXPECT_TRUE(HasAxis(*input, "Rise")) << k.what;
    EXPECT_EQ(HasAction(*input, "GiveUp"), k.giveUp) << k.what;
    EXPECT_EQ(HasAxis(*input, "TurnKeys"), k.turnKeys) << k.what;
    EXPECT_EQ(HasAction(*input, "Dodge"), k.dodge) << k.what;
    // Needs no column of its own: in this table Focus belongs to the main player alone, whether
    // disabled, enabled or in a run.
    EXPECT_EQ(HasAxis(*input, "Focus"), !k.plain && !k.alt) << k.what;
  }
}

TEST_F(PlayerInputTest, MovingRecordsHintTwoOnceAndTheGateStopsOnlyTheSidewaysMove) {
  auto* c = Spawn();
  ASSERT_TRUE(control->Possess(c));
  // With the gate closed, recording the hint and adding the movement come apart: the sideways call
  // must still mark slot 2 while the pending vector stays zero.
  c->InputGateD = true;
  c->MoveRightAxis(1.0f);
  EXPECT_EQ(c->GetPendingMovementInputVector(), Vector3::Zero()) << "the gate stops the sideways move";
  // Fatal on purpose, because the checks below index the array.
  ASSERT_GE(Progress().FiveSlots.Num(), 5);
  EXPECT_EQ(Progress().FiveSlots[2], 1) << "but the hint is recorded";
  EXPECT_EQ(Progress().FiveSlots[1], 0);
  c->MoveForwardAxis(1.0f);
  EXPECT_GT(c->GetPendingMovementInputVector().x, 0.5f) << "forward is not gated";

  // Once every hint was seen, nothing is marked any more.
  auto& progress = GetGameStateManager(hubWorld.hub)->GetSaveData()->TrackProgress;
  // The slot is cleared by hand so that a new mark would show. With FiveSlotsComplete set, the
  // same forward call that normally marks a hint must leave it at 0.
  progress.FiveSlots[2] = 0;
  progress.FiveSlotsComplete = 1;
  c->MoveForwardAxis(1.0f);
  EXPECT_EQ(progress.FiveSlots[2], 0);
}

TEST_F(PlayerInputTest, TheInvertOptionTurnsTheLookUpAndADisabledViewStaysNearTheBody) {
  auto* c = Spawn();
  ASSERT_TRUE(control->Possess(c));
  ASSERT_NE(hubWorld.session, nullptr);
  hubWorld.session->SetOption14(true);
  const float pitch = control->GetControlRotation().pitch;
  c->AddLookUpInput(1.0f);
  // The change is compared and not the absolute pitch. With the option on, an input of 1.0 turns
  // the pitch by minus one scaled speed step.
  EXPECT_NEAR(control->GetControlRotation().pitch - pitch, -c->GetSpeedScaled(), 1e-4f);
  hubWorld.session->SetOption14(false);

  // Disabled: turning further from the body than the window is dropped, turning back is kept.
  c->IsDisabled = true;
  // The body keeps the yaw of 0 it was spawned with, so a view at 120 degrees is already outside
  // the window. Turning by +5 would lead further away and is dropped, while -5 leads back and
  // passes.
  c->ViewComponent->SetRelativeRotation(Rotation(0.0f, 120.0f, 0.0f));  // the view far to one side
  const float yaw = control->GetControlRotation().yaw;
  c->AddTurnInput(5.0f);
  // Exact comparison is right here, since a dropped input must not touch the yaw at all.
  EXPECT_EQ(control->GetControlRotation().yaw, yaw) << "further away: dropped";
  c->AddTurnInput(-5.0f);
  EXPECT_NE(control->GetControlRotation().yaw, yaw) << "back toward the body";
}

TEST_F(PlayerInputTest, ActivatingAnObjectGoesThroughThePlayersControlAndIsRefusedWhileBusy) {
  auto* c = Spawn();
  ASSERT_TRUE(control->Possess(c));
  ScriptEventLog& events = GetScriptEventLog(c);
  events.Clear();
  c->IsHeld = true;
  // Moves the world clock off zero. LastActivateTime starts at 0, so without this step a
  // successful activation could not be told from none.
  level.Tick(1.0f);
  c->ActivateObject(c);
  EXPECT_EQ(c->LastActivateTime, 0.0f) << "held: nothing";
  c->IsHeld = false;
  c->ActivateObject(c);
  EXPECT_GT(c->LastActivateTime, 0.0f) << "the time of the activation is kept";
  const float at = c->LastActivateTime;
  // The character is linked to itself merely to have something linked. The null object in the next
  // call stands for activating the current selection.
  c->SetLinkedObject(c);
  c->ActivateObject(nullptr);
  EXPECT_EQ(c->LastActivateTime, at) << "no selection's activation while something is linked";
}

TEST_F(PlayerInputTest, ReleasedFromAHoldWhileDisabledTheCounterRisesAndTheBreathHoldEnds) {
  auto* c = Spawn();
  ASSERT_TRUE(control->Possess(c));
  auto* alt = Spawn<PlayerCharacterAlt>(Vector3(300.0f, 0.0f, 100.0f));
  c->IsDisabled = true;
  c->IsHoldingBreath = 1;
  c->BreathHoldRequested = 1;
  // Starting at 1 leaves room below the upper limit of 3, so the release can be seen to add one.
  c->ClampedCounter = 1;
  // The first argument tells a hold (true) from a release (false). Both set IsHeld, but only the
  // release of a disabled character raises the counter, here from 1 to 2.
  c->BeginHeldState(false, alt);
  EXPECT_EQ(c->ClampedCounter, 2);
  EXPECT_EQ(c->IsHoldingBreath, 0);
  EXPECT_EQ(c->BreathHoldRequested, 0);
  EXPECT_TRUE(c->IsHeld);
  c->BeginHeldState(true, alt);
  EXPECT_EQ(c->ClampedCounter, 2) << "only a release counts";
  EXPECT_EQ(c->SoleDamager.Get(), alt);
  // One step longer than the hold itself, so the timer must have run out by the end of it.
  level.Tick(CharacterTuning::HeldStateSeconds + 0.5f);
  EXPECT_FALSE(c->IsHeld) << "the hold ends by its timer";
}

TEST_F(PlayerInputTest, RecordedPartsGoAtTheStartOfPlayAndAllPartsWhenTheBodyIsUsed) {
  GameSaveData* data = GetGameStateManager(hubWorld.hub)->GetSaveData();
  // Kind 1 is put into the save data before the character begins play, because the comparison with
  // the recorded names happens at that moment.
  AddTrackName(data->TrackProgress, PlayerCharacterMain::PendingKindName(1));
  // Spawned through level, not through the fixture's Spawn, which would begin play before the
  // parts and their tags are in place.
  auto* c = level.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
  ActorComponent* recorded = c->CreateComponent<ActorComponent>(NameValue("PartOne"));
  // The tag is what ties a part to its kind. The bit in PendingKinds alone would not tell which
  // component has to go.
  recorded->componentTags.Add(PlayerCharacterMain::PendingKindName(1));
  ActorComponent* open = c->CreateComponent<ActorComponent>(NameValue("PartTwo"));
  open->componentTags.Add(PlayerCharacterMain::PendingKindName(2));
  c->CollectedParts.Add(recorded);
  c->CollectedParts.Add(open);
  // Bits 1 and 2 give 6. The start of play clears bit 1 along with its part and leaves 4, the bit
  // of kind 2.
  c->PendingKinds = (1u << 1) | (1u << 2);
  level.BeginPlay();
  ASSERT_EQ(c->CollectedParts.Num(), 1) << "the part of the recorded kind went";
  EXPECT_EQ(c->CollectedParts[0].Get(), open);
  EXPECT_EQ(c->PendingKinds, 1u << 2);
  // The handler accepts null for the user. It takes the remaining part and writes kind 2 to the
  // progress record.
  c->OnBodyUsed(nullptr);
  EXPECT_EQ(c->CollectedParts.Num(), 0);
  EXPECT_EQ(c->PendingKinds, 0u) << "committed";
  EXPECT_TRUE(HasTrackName(data->TrackProgress, PlayerCharacterMain::PendingKindName(2)));
}

TEST_F(PlayerInputTest, ADisabledSprintNeedsTheMoveToPointForward) {
  auto* c = Spawn();
  ASSERT_TRUE(control->Possess(c));
  c->IsLocallyControlled = true;
  // Establishes that nothing else forbids the sprint, so the refusal below can only come from the
  // disabled flag together with the missing move input.
  ASSERT_TRUE(c->CanSprint());
  c->IsDisabled = true;
  EXPECT_FALSE(c->CanSprint()) << "no move input";
}

TEST_F(PlayerInputTest, TheGaugeDrawsThePeekOffsetAndWithoutItTheOffsetRelaxes) {
  level.AddFloor();
  auto* c = Spawn();
  level.Tick(0.1f);
  // Set by hand while no gauge is attached, so each tick should shrink it toward zero without
  // passing below.
  c->FreeLookOffset.x = 10.0f;
  level.Tick(0.1f);
  const float relaxed = c->FreeLookOffset.x;
  EXPECT_LT(relaxed, 10.0f);
  EXPECT_GE(relaxed, 0.0f);
  // Ten simulated seconds. The exact zero afterwards shows that the offset ends at its target and
  // does not merely creep closer to it.
  for (int frame = 0; frame < 100; ++frame) level.Tick(0.1f);
  EXPECT_EQ(c->FreeLookOffset.x, 0.0f) << "all the way back";
  AttachedGaugeActor* gauge = SpawnAttachedGaugeActor(c, nullptr, 1.0f, 0.0f, 0, NameValue());
  ASSERT_NE(gauge, nullptr);
  gauge->Value = 1.0f;
  c->GaugeActor = gauge;
  // With a gauge value of 1.0 the offset settles at PeekGaugeFactor itself. It approaches over
  // many frames, hence the loop and the tolerance of 0.1.
  for (int frame = 0; frame < 100; ++frame) level.Tick(0.1f);
  EXPECT_NEAR(c->FreeLookOffset.x, MainPlayerTuning::PeekGaugeFactor, 0.1f) << "follows the gauge";
}

TEST_F(PlayerInputTest, ADeadBodyThatCarriesPartsGetsAUsePartThatTakesThem) {
  GameSaveData* data = GetGameStateManager(hubWorld.hub)->GetSaveData();
  ASSERT_NE(data, nullptr);
  auto* bare = level.Spawn<PlayerCharacterMain>(Transform(Vector3(400.0f, 0.0f, 100.0f)));
  auto* c = level.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
  auto* part = c->CreateComponent<PlacedComponent>(NameValue("PartThree"));
  part->componentTags.Add(PlayerCharacterMain::PendingKindName(3));
  c->CollectedParts.Add(part);
  c->PendingKinds = 1u << 3;
  // Play begins only after the part, its tag and its pending bit are complete. Kind 3 is not yet
  // in the save data, so the part survives the start of play.
  level.BeginPlay();
  bare->ResetControlOnDeath();
  EXPECT_FALSE(bare->BodyUseComponent) << "no parts, no use part";

  // Possession already records kind 3 and clears its pending bit but leaves the part in place. The
  // use part made at death therefore depends on the carried parts, not on pending kinds.
  ASSERT_TRUE(control->Possess(c));
  // Twice the full health makes the hit fatal in one call. The death lets the control go, and that
  // in turn resets the control and creates the use part.
  c->CharacterTakeDamage(c->MaxHealth * 2.0f, DamageEvent(), nullptr, nullptr);
  ASSERT_FALSE(c->IsAlive());
  ActorStateComponent* use = c->BodyUseComponent.Get();
  ASSERT_NE(use, nullptr) << "made when the player's control lets the body go";
  EXPECT_EQ(use->GetOwnerActor(), c);
  EXPECT_EQ(use->OwningCharacter.Get(), c);
  EXPECT_EQ(use->GetReachA(), MainPlayerTuning::BodyUseReach);
  EXPECT_FALSE(use->ComponentFlagB);
  c->ResetControlOnDeath();
  EXPECT_NE(c->BodyUseComponent.Get(), use) << "a second reset makes a new one";
  // The replaced component is only marked for destruction at this point, so the old pointer can
  // still be read.
  EXPECT_TRUE(use->IsBeingDestroyed());

  // The broadcast takes the address of its parameters. The handler expects one object pointer, so
  // a local holding that pointer serves as the whole parameter block and has to live until the
  // call returns.
  ObjectBase* used = c->BodyUseComponent.Get();
  BroadcastNamedBindings(c->BodyUseComponent->ComponentActivatedHandlers, &used);
  EXPECT_EQ(c->CollectedParts.Num(), 0) << "using the body takes its parts";
  EXPECT_EQ(c->PendingKinds, 0u) << "recorded when the control took the character";
  EXPECT_TRUE(HasTrackName(data->TrackProgress, PlayerCharacterMain::PendingKindName(3)));
}

// On a surface the move axes go to the motion component (its custom mode) and add no movement.
TEST_F(PlayerInputTest, OnASurfaceTheMoveAxesAreStoredAndAddNoMovement) {
  auto* c = Spawn();
  ASSERT_TRUE(control->Possess(c));
  CharacterMotionComponent* motion = c->GetCachedMotionComponent();
  ASSERT_NE(motion, nullptr);
  // Set directly, without a real surface in the level. The move calls below then switch the
  // component to its custom mode.
  motion->SurfaceModeActive = true;
  c->MoveForwardAxis(0.5f);
  c->MoveRightAxis(-1.0f);
  EXPECT_EQ(c->GetPendingMovementInputVector(), Vector3::Zero());
  EXPECT_EQ(motion->SurfaceForwardInput, 0.5f * CharacterTuning::SurfaceInputScale);
  EXPECT_EQ(motion->SurfaceRightInput, -1.0f * CharacterTuning::SurfaceInputScale);
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Custom);
  c->MoveForwardAxis(0.0f);
  EXPECT_EQ(motion->SurfaceForwardInput, 0.0f) << "a released axis stores zero";
  c->InputGateD = true;
  c->MoveRightAxis(1.0f);
  // The gate returns before anything is stored, so the value of the earlier call, -1 times the
  // scale, is still there.
  EXPECT_EQ(motion->SurfaceRightInput, -1.0f * CharacterTuning::SurfaceInputScale) << "the gate stops it first";

  // Off the surface, or without the player's own control, the axes move the character again.
  motion->SurfaceModeActive = false;
  // The surface calls left the component in Custom, so walking is restored by hand. InputGateD is
  // still set, which is why only the forward axis is tried here.
  motion->SetMovementMode(MovementMode::Walking);
  c->MoveForwardAxis(1.0f);
  EXPECT_GT(c->GetPendingMovementInputVector().Length(), 0.5f);
}

// The control forwards: A takes the character into the control's input stack, B out again;
// the fourth hook reaches the control's script; nothing under another controller.
TEST_F(PlayerInputTest, ThePlayerControlForwardsReachOnlyALocalPlayerControl) {
  auto* c = Spawn();
  auto* other = Spawn(Vector3(300.0f, 0.0f, 100.0f));
  ASSERT_TRUE(control->Possess(c));
  // Possession gives the pawn an input component of its own. It is left out so that the test sees
  // only what NotifyPlayerControlA adds.
  auto onStack = [&](Actor* actor) {
    for (InputComponent* input : control->GetInputStack())
      if (input->GetOwnerActor() == actor && input != c->GetPawnInputComponent()) return true;
    return false;
  };
  c->NotifyPlayerControlA();
  EXPECT_TRUE(onStack(c));
  c->NotifyPlayerControlB();
  EXPECT_FALSE(onStack(c));
  ScriptEventLog& events = GetScriptEventLog(control);
  // Possession may have raised events already. After clearing, the count of exactly 1 belongs to
  // the single hook call.
  events.Clear();
  c->ControllerHookD();
  EXPECT_EQ(events.Count(LocalPlayerControl::CharacterHookD.Name(), control), 1);
  // This character has no controller, so both calls must pass without effect, and the event count
  // stays at 1.
  other->NotifyPlayerControlA();
  other->ControllerHookD();
  EXPECT_FALSE(onStack(other));
  EXPECT_EQ(events.Count(LocalPlayerControl::CharacterHookD.Name(), control), 1);
}

// Asking the player's character about another one first gives the control its own input back,
// unless bit 2 of its flag word holds it.
TEST_F(PlayerInputTest, AskingThePlayerCharacterGivesTheControlItsInputUnlessBitTwoHoldsIt) {
  auto* c = Spawn();
  auto* other = Spawn(Vector3(300.0f, 0.0f, 100.0f));
  EXPECT_FALSE(other->AskPlayerCharacterAbout()) << "no character under the control yet";
  ASSERT_TRUE(control->Possess(c));
  // Leaves out the control's regular input component and looks for another one that the control
  // itself owns.
  auto ownOnStack = [&] {
    for (InputComponent* input : control->GetInputStack())
      if (input->GetOwnerActor() == control && input != control->GetInputComponent()) return true;
    return false;
  };
  // Mask 4. The question is answered with true either way, and the bit decides only whether the
  // control's own input goes on the stack.
  control->controlModeWord |= 1 << 2;
  EXPECT_TRUE(other->AskPlayerCharacterAbout());
  EXPECT_FALSE(ownOnStack());
  control->controlModeWord &= ~(1 << 2);
  EXPECT_TRUE(other->AskPlayerCharacterAbout());
  EXPECT_TRUE(ownOnStack());
}

// The socket part's tint follows whether a player controls the character.
TEST_F(PlayerInputTest, TheSocketPartsVectorFollowsThePlayersControl) {
  auto* c = Spawn();
  auto* part = CastObject<EffectComponent>(c->SocketAttachedComponent);
  ASSERT_NE(part, nullptr);
  Vector3 tint;
  // Taking control sets the first vector and releasing it sets the second, both without a tick in
  // between.
  ASSERT_TRUE(control->Possess(c));
  ASSERT_TRUE(part->GetVectorParameter(GameCharacter::SocketVectorName(), tint));
  EXPECT_TRUE(tint.Equals(GameCharacter::FirstSocketVector()));
  control->Release();
  ASSERT_TRUE(part->GetVectorParameter(GameCharacter::SocketVectorName(), tint));
  EXPECT_TRUE(tint.Equals(GameCharacter::SecondSocketVector()));
  c->SocketAttachedComponent = nullptr;
  c->UpdateSocketComponentVector();  // nothing to set: no crash
}

// The control reset brings the player's selection back in line when the character is the
// control's own or the one the selection answers to, also when the live character is destroyed.
TEST_F(PlayerInputTest, TheControlResetReleasesTheSelectionOfItsCharacterAlsoWhenItIsDestroyed) {
  auto* c = Spawn();
  auto* other = Spawn(Vector3(300.0f, 0.0f, 100.0f));
  auto* door = level.Spawn<GameActorBase>(Transform(Vector3(600.0f, 0.0f, 100.0f)));
  ActorStateComponent* part = door->GetStateComponent();
  ASSERT_NE(part, nullptr);
  ASSERT_TRUE(control->Possess(c));
  control->SetSelectedObject(door);
  part->Activated = true;
  // At this point the character has no tie to the selection: it is not the control's pawn, and the
  // part does not name it as owner.
  other->ResetControlOnDeath();
  EXPECT_TRUE(part->Activated) << "neither the control's character nor the selection's";
  part->SetComponentOwner(other);
  other->ResetControlOnDeath();
  EXPECT_FALSE(part->Activated) << "the selection answers to it";
  // The owner is removed and the part activated again, so the next release can only be due to the
  // control's own character.
  part->SetComponentOwner(nullptr);
  part->Activated = true;
  c->ResetControlOnDeath();
  EXPECT_FALSE(part->Activated) << "the control's own character";

  // The player's live character destroyed: its control is reset on the way out.
  part->Activated = true;
  // No tick follows, so the reset has to happen within Destroy itself.
  c->Destroy();
  EXPECT_FALSE(part->Activated);
}

// A character removed under a computer controller resets the control as well, but the controller
// is left standing and usable: what removed the character may be the controller's own step.
TEST_F(PlayerInputTest, AComputerControllerOutlivesItsRemovedCharacter) {
  auto* door = level.Spawn<GameActorBase>(Transform(Vector3(600.0f, 0.0f, 100.0f)));
  ActorStateComponent* part = door->GetStateComponent();
  ASSERT_NE(part, nullptr);
  control->SetSelectedObject(door);
  auto* npc = Spawn(Vector3(300.0f, 0.0f, 100.0f));
  npc->autoPossessAi = 0;
  auto* ai = level.Spawn<AiControl>();
  ASSERT_TRUE(ai->Possess(npc));
  part->SetComponentOwner(npc);
  part->Activated = true;
  // The weak pointer turns false once the controller is gone, so the check after the ticks never
  // reads a dead object.
  const WeakObjectPtr<AiControl> weak(ai);
  npc->Destroy();
  EXPECT_FALSE(part->Activated) << "the selection answered to the removed character";
  // Gives a delayed destruction the chance to happen before the controller is checked.
  level.Tick(0.1f, 2);
  ASSERT_TRUE(weak);
  EXPECT_FALSE(ai->IsPendingKill());
}

// Both run keys (the held run axis and the toggle) start a run only while more than the action's
// share of the stamina (a tenth of 6.66) is left; the walk speed rises with the run key only then.
TEST_F(PlayerInputTest, TheRunKeysStartARunOnlyWithMoreThanTheActionsShareOfStamina) {
  auto* c = Spawn();
  ASSERT_TRUE(control->Possess(c));
  level.Tick(0.05f);
  struct Case {
    const char* key;
    float stamina;
    bool runs;
  };
  // The limit works out at 0.666, so 0.5 lies below it and 1.0 above. Each key is tried on both
  // sides.
  for (const Case& t : {Case{"LeftShift", 0.5f, false}, Case{"LeftShift", 1.0f, true}, Case{"J", 0.5f, false},
                        Case{"J", 1.0f, true}}) {
    SCOPED_TRACE(std::string(t.key) + " at " + std::to_string(t.stamina));
    // Written anew for each case, so stamina spent or regained during the ticks of one case does
    // not reach the next.
    c->Stamina = t.stamina;
    control->InputKey(NameValue(t.key), InputEvent::Pressed, 1.0f, false);
    // The key event takes effect when input is processed in the tick, so the checks come only
    // after it.
    level.Tick(0.05f);
    EXPECT_EQ(c->InteractionActive, t.runs);
    if (std::string(t.key) == "LeftShift") {
      EXPECT_FLOAT_EQ(c->WalkSpeed, t.runs ? c->DefaultWalkSpeed * c->RunSpeedFactor : c->DefaultWalkSpeed);
    }
    control->InputKey(NameValue(t.key), InputEvent::Released, 1.0f, false);
    level.Tick(0.05f);
    // Letting go of J does not end a toggled run, so the run is switched off here. Otherwise the
    // next press would start from a running character.
    c->SetInteractionActive(false);
  }
}
