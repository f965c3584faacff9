// Forwards of every character to its controller and its animation logic, the script's small
// getters and setters, the caught state's entry, postures and the body marks.
#include <algorithm>

#include "game/central/CentralAccess.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/NpcControllerBase.h"
#include "game/characters/NpcControllerVariantA.h"
#include "game/framework/ActorStateComponent.h"
#include "game/state/GlobalAcceptFilter.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/platform/Random.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/Controller.h"
#include "runtime/world/DecalComponent.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"

namespace {
// Null without a mesh or with another kind of animation logic; the animation forwards below then
// do nothing.
CharacterAnimationLogic* LogicOf(const Character& character) {
  SkeletalMeshComponent* mesh = character.GetMesh();
  return mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
}
// Null for a character that a player or another kind of controller drives, which turns the
// controller hooks below into no-ops.
NpcControllerBase* NpcOf(const Pawn& pawn) { return CastObject<NpcControllerBase>(pawn.GetController()); }
// The controller as a player control, only when it is the game's LocalPlayerControl.
PlayerControl* LocalControlOf(const Pawn& pawn) {
  return AsLocalPlayerControl(pawn.GetController()) ? CastObject<PlayerControl>(pawn.GetController()) : nullptr;
}
}  // namespace

// The key of the meter that ReportActionToMeter adds to; anything reading that meter has to use
// the same name.
NameValue GameCharacter::ActionMeterName() { return NameValue("CharacterActions"); }
// Our choice: the two axes script reads the raw values of (the move axes of input.ini).
NameValue GameCharacter::InputAxisNameA() { return NameValue("MoveForward"); }
NameValue GameCharacter::InputAxisNameB() { return NameValue("MoveRight"); }

float GameCharacter::GetMotionSpeedValue() {
  const CharacterMotionComponent* motion = GetCachedMotionComponent();
  // Without the game's motion component the answer is 0, which a caller cannot tell from a factor
  // of 0.
  return motion ? motion->MotionSpeedFactor : 0.0f;
}

void GameCharacter::SetViewSettingA(float a, float b, float c, float d) {
  if (!ViewComponent) return;
  const float values[4] = {a, b, c, d};
  std::copy(values, values + 4, ViewComponent->SettingA);
}

void GameCharacter::SetViewSettingB(float r, float g, float b, float a) {
  if (!ViewComponent) return;
  // Only this bit is added, so other overrides on the view stay as they are. Nothing here takes it
  // off again.
  ViewComponent->OverrideFlags |= ViewPointComponent::TintOverrideBit;
  const float values[4] = {r, g, b, a};
  std::copy(values, values + 4, ViewComponent->TintColor);
}

// The leading colons pick the free function; without them the method would call itself without
// end.
bool GameCharacter::IsAcceptedByGlobalFilter(const ObjectBase* object) const { return ::IsAcceptedByGlobalFilter(object); }

float GameCharacter::GetInputAxisValueA() const {
  const InputComponent* input = GetPawnInputComponent();
  // A character without an input component reads as an axis at rest.
  return input ? input->GetAxisValue(InputAxisNameA()) : 0.0f;
}

float GameCharacter::GetInputAxisValueB() const {
  const InputComponent* input = GetPawnInputComponent();
  return input ? input->GetAxisValue(InputAxisNameB()) : 0.0f;
}

void GameCharacter::ControllerHookA(ObjectBase* argument) {
  if (NpcControllerBase* npc = NpcOf(*this)) npc->HookObject(argument);
}

void GameCharacter::ControllerHookB(ObjectBase* object, float a, float b) {
  // This hook reaches Investigate on the controller, with the object and both numbers passed on
  // unchanged.
  if (NpcControllerBase* npc = NpcOf(*this)) npc->Investigate(object, a, b);
}

void GameCharacter::ControllerHookC() {
  if (NpcControllerBase* npc = NpcOf(*this)) npc->HookC();
}

void GameCharacter::ControllerFloatHookA(float value) {
  if (NpcControllerBase* npc = NpcOf(*this)) npc->HookFloatA(value);
}

void GameCharacter::ControllerFloatHookB(float value) {
  if (NpcControllerBase* npc = NpcOf(*this)) npc->HookFloatB(value);
}

void GameCharacter::ConfigureControllerMovement(bool forced) {
  // Needs the narrower controller class; other NPC controllers ignore the call, unlike with the
  // hooks above.
  if (auto* npc = CastObject<NpcControllerVariantA>(GetController())) npc->ConfigureCharacterMovement(forced);
}

// The call is made whatever the controller is, while ControllerHookD calls only for a
// LocalPlayerControl.
void GameCharacter::TickPlayerControlState() { TickControlCharacterState(AsLocalPlayerControl(GetController())); }

void GameCharacter::SetAnimationFloat(float value) {
  // The value lands in the logic's ExtraLevel, which is registered for the animation under that
  // name.
  if (CharacterAnimationLogic* logic = LogicOf(*this)) logic->ExtraLevel = value;
}

void GameCharacter::SetAnimationPointActive(NameValue name, bool on) {
  // The logic refuses names its mesh has no socket for, so switching a point on can have no
  // effect.
  if (CharacterAnimationLogic* logic = LogicOf(*this)) logic->SetPointNameActive(name, on);
}

void GameCharacter::RaiseAnimationTripleEvent(NameValue name, ObjectBase* other, float value) {
  if (CharacterAnimationLogic* logic = LogicOf(*this))
    CharacterAnimationLogic::RaiseAnimationLogicNamedValueEvent.Raise(logic, name, other, value);
}

void GameCharacter::ReportActionToMeter(int32_t argument) {
  // The switch silences both the meter and the event. With it on, an exempt character still raises
  // the event but adds nothing, while others add 1 per action, so three actions add 3.
  if (!MeterOnActionEnabled) return;
  if (IsNotExemptCharacter(this)) AddToKeyedMeter(this, ActionMeterName(), 1.0f);
  ActionReported.Raise(this, argument);
}

void GameCharacter::EnterCaughtState() {
  // Set before the event so that handlers already find the character caught. A second call raises
  // the event again.
  IsCaught = true;
  CaughtStateEntered.Raise(this);
}

void GameCharacter::SetInteractionActive(bool value) {
  // Acts on changes only: asking for the present value does nothing.
  if (!InteractionActive && value) {
    if (!CanStartRunAction()) return;  // a run the character may not start now stays off
    // Comes after the refusal above, so a run that may not start does not cost the character its
    // current action.
    if (IsDisabled) StopCurrentAction();
    InteractionActive = true;
  } else if (InteractionActive && !value) {
    InteractionActive = false;
  }
}

void GameCharacter::TogglePosture() {
  // Standing up comes first and is asked without further conditions; the tests below guard only
  // going down.
  if (IsCrouched()) {
    UnCrouch();
    return;
  }
  const CharacterMovementComponent* motion = GetCharacterMovement();
  // Crouching starts only on the ground, so a toggle in the air changes nothing, not even the
  // current action.
  if (!CanCrouch() || !motion || !motion->IsMovingOnGround()) return;
  if (!GetProgressHintFlag(this)) SetSaveByteOption(this, 0);
  StopCurrentAction();
  Crouch();
  // Cleared directly, so a run does not go on through the crouch.
  InteractionActive = false;
}

bool GameCharacter::AskControllerAboutCharacter(GameCharacter* other) {
  // Only a living other character is passed on, and only while ScriptFlagJ is set.
  if (!ScriptFlagJ || !other || other->Health <= 0.0f) return false;
  if (NpcControllerBase* npc = NpcOf(*this)) npc->VetoCharacter(other);
  // True means the conditions held; it also comes back when there is no NPC controller, and it
  // does not carry the controller's answer.
  return true;
}

bool GameCharacter::ResumePendingAction() {
  // A player's character skips the falling test and may resume in the air.
  if (!::IsPlayerControlled(this)) {
    // The placement test: the character may stay where it stands (not falling).
    const CharacterMovementComponent* motion = GetCharacterMovement();
    if (motion && motion->IsFalling()) return false;
  }
  // The timer is stopped before the action runs, so that it cannot come due afterwards and run it
  // a second time.
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(PendingActionTimer);
  RunPendingAction(PendingActionCode);
  return true;
}

void GameCharacter::LeaveBodyMark(const Vector3& location, const Vector3& direction, const DynamicArray<ObjectBase*>& marks) {
  using namespace CharacterTuning;
  // Marks need body physics to be on and at least one entry to choose from; the index below relies
  // on that.
  if (!BodyPhysicsOn || marks.Num() == 0) return;
  // The spacing grows and shrinks with the mark size, so smaller marks may lie closer together.
  const float spacing = TuningFloatC * MarkSpacingFactor;
  for (const Vector3& point : MarkPoints)
    if ((point - location).LengthSquared() < spacing * spacing) return;
  // The point is remembered before the mark is placed, so it blocks its surroundings even if
  // PlaceMark gives no decal.
  MarkPoints.push_back(location);
  Rotation rotation = Rotation::FromDirection(-direction);
  rotation.roll += MarkRoll;
  const int32_t count = marks.Num();
  // The fraction may reach 1, which would index past the end: with 3 marks, 0.5 gives 1, while 1.0
  // gives 3 and is cut to 2.
  const int32_t index = std::min(count - 1, static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(count)));
  if (DecalComponent* mark = PlaceMark(this, marks[index], Vector3(MarkDepth, TuningFloatC, TuningFloatC),
                                       location + direction * MarkOffset, rotation))
    mark->SetFadeOut(MarkFadeDelay, MarkFadeTime, true);
  // Each mark makes the next one 2 units smaller. The test comes before the subtraction, so the
  // last step can end less than 2 below the floor.
  if (TuningFloatC > MarkSizeFloor) TuningFloatC -= 2.0f;
}

void GameCharacter::PlaceStateComponentAt(Actor* other) {
  auto* state = CastObject<ActorStateComponent>(StateComponent);
  if (!StateComponent) return;
  // Still attached to the other actor's root, the component would go on moving with it instead of
  // staying at the place set below.
  if (other && other->GetRootComponent() && StateComponent->IsAttachedTo(other->GetRootComponent()))
    StateComponent->DetachFromParent();
  // One place for every character: first where the first caller stands, then the last other's.
  static Vector3 kept = GetLocation();
  const bool placed = other != nullptr;
  // Without another actor the last place is kept, and the component returns there.
  if (placed) kept = other->GetLocation();
  // Calls SetStateA only when the state has to change: byte 0 with an actor switches it on, a
  // nonzero byte without one switches it off, and the two other pairs are left alone.
  if (state && (state->GetComponentStateByte() == 0) == placed) state->SetStateA(placed);
  StateComponent->SetWorldLocation(kept);
}

void GameCharacter::AssignTargetToController(GameCharacter* character) {
  if (auto* npc = CastObject<NpcControllerVariantA>(GetController())) npc->AssignTarget(character);
}

void GameCharacter::NotifyPlayerControlA() {
  // Input is switched back on for this character only; NotifyPlayerControlB is the counterpart
  // that switches it off.
  if (PlayerControl* control = LocalControlOf(*this)) control->EnableInputFor(this);
}

void GameCharacter::NotifyPlayerControlB() {
  if (PlayerControl* control = LocalControlOf(*this)) control->DisableInputFor(this);
}

void GameCharacter::ControllerHookD() {
  if (LocalPlayerControl* control = AsLocalPlayerControl(GetController())) RunControlCharacterHook(control);
}

// Ours: the socket part's tint, full while a player controls the character and half otherwise.
NameValue GameCharacter::SocketVectorName() { return NameValue("SocketTint"); }
// The static local lets the returned reference outlive the call; the same holds for the half tint.
const Vector3& GameCharacter::FirstSocketVector() {
  static const Vector3 full(1.0f, 1.0f, 1.0f);
  return full;
}
const Vector3& GameCharacter::SecondSocketVector() {
  static const Vector3 half(0.5f, 0.5f, 0.5f);
  return half;
}

bool GameCharacter::UsesFirstSocketVector() const { return ::IsPlayerControlled(this); }

void GameCharacter::UpdateSocketComponentVector() {
  // Another kind of attached part, or none, is left untouched.
  auto* part = CastObject<EffectComponent>(SocketAttachedComponent);
  if (!part) return;
  // The tint is chosen at the moment of the call, so a change of controller shows only after the
  // next one.
  part->SetVectorParameter(SocketVectorName(), UsesFirstSocketVector() ? FirstSocketVector() : SecondSocketVector());
}
