/*
 * Implements a family of level actors: a two-position switch, a gate that tests saved option
 * levels, a goal that resets them, a pose keeper, a hinged door and two timed physics actors.
 * Setup happens in OnStartPlay after the base class has run, and the moving or timed kinds then
 * advance in Tick from stored countdowns and state numbers. The gate and the goal share the input
 * and progress steps that follow an accepted answer. The switch, the gate and the goal hold a weak
 * pointer to themselves across their events, because a handler may destroy them. The describe
 * blocks at the end publish fields, functions and events by name.
 */
#include "game/framework/GameActorKinds.h"

#include <algorithm>

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/base/KeyedText.h"
#include "game/framework/FrameworkTexts.h"
#include "game/framework/MessageMenu.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/input/InputMode.h"
#include "runtime/log/Log.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

namespace {

// The constructor binds by this text and not by a function pointer, so renaming Toggle means
// changing it here and in the class description too.
constexpr char16_t kToggleHandler[] = u"ToggleActor::Toggle";
// Our choice: where the toggle's label floats, relative to the component.
const Vector3 kToggleLabelOffset{0.0f, 0.0f, 60.0f};
constexpr float kToggleReach = 220.0f;
constexpr float kToggleCone = 0.5f;

// The gate's texts and the popup's duration (our choices). The names are in the checking order
// 0x01, 0x08, 0x02, 0x04.
constexpr const char16_t* kRequirementNames[4] = {u"Full first skill", u"Full fourth rank", u"Full third set",
                                                  u"Full second strength"};
// Indexed like kRequirementNames, while kTypeBits and kTypeDefaults are indexed by type. Position
// 1 gives type 3, whose bit is 0x08, and that pairs with the second name. Reorder the names and
// this table together.
constexpr uint8_t kRequirementOrder[4] = {0, 3, 1, 2};  // the types behind those names
constexpr char16_t kNameSeparator[] = u" / ";
constexpr char16_t kHeadingSeparator[] = u" : ";
constexpr char16_t kConfirmHeading[] = u"Enter the gate";
constexpr char16_t kRefusalHeading[] = u"Not yet met";
constexpr char16_t kLineSeparator[] = u"\n";
constexpr float kRefusalPopupSeconds = 3.0f;

// The requirement types: flag bit, capped option level and default minimum.
constexpr uint8_t kTypeBits[4] = {0x01, 0x02, 0x04, 0x08};
// Used when RequiredLevels has no entry for the type.
constexpr int32_t kTypeDefaults[4] = {5, 5, 4, 4};

GameSaveData* SaveDataOf(ObjectBase* context) {
  GameStateManager* manager = GetGameStateManager(context);
  return manager ? manager->GetSaveData() : nullptr;
}

// The save data's option level of a requirement type: 0 first, 1 third, 2 second, 3 fourth.
int32_t OptionLevelOfType(const SaveOptionsRecord& options, uint8_t type) {
  // Types 1 and 2 are crossed on purpose of the numbering: type 1 reads OptionLevel2 and type 2
  // reads OptionLevel1. ResetOptionLevels uses the same crossing for bits 0x02 and 0x04.
  switch (type) {
    case 0: return options.OptionLevel0;
    case 1: return options.OptionLevel2;
    case 2: return options.OptionLevel1;
    default: return options.OptionLevel3;
  }
}

// A part put at a world location and rotation.
void PlaceInWorld(PlacedComponent* part, const Vector3& location, const Rotation& rotation) {
  part->SetWorldLocation(location);
  part->SetWorldRotation(rotation);
}

// Back to the game's input after the gate's screen.
void ReturnInputToGame(ObjectBase* context) {
  // Undoes the three input changes ActivateWithDelay makes when it shows the message. It also runs
  // when no message was shown, as Proceed can be reached directly.
  SetScreenManagerUiInputMode(GetScreenManager(context), false, false);
  SetLocalControlMenuBit(context, false);
  if (World* world = context->GetWorld())
    if (PlayerControl* control = world->GetFirstLocalPlayerControl()) control->SetInputMode(InputModeRecord::GameOnly());
}

}  // namespace

// --- ToggleActor

ToggleActor::ToggleActor() {
  primaryTick.canEverTick = true;
  // The two parts split the motion: TogglePartB carries the location change and TogglePartA the
  // rotation change. Both hang from the root, so neither inherits the other's movement.
  ToggleRoot = CreateDefaultSubobject<PlainRoot>(NameValue("ToggleRoot"));
  AssignRootComponent(ToggleRoot);
  TogglePartA = CreateDefaultSubobject<PlainRoot>(NameValue("TogglePartA"));
  TogglePartA->AttachInConstructor(ToggleRoot);
  TogglePartB = CreateDefaultSubobject<PlainRoot>(NameValue("TogglePartB"));
  TogglePartB->AttachInConstructor(ToggleRoot);
  ToggleComponent = CreateDefaultSubobject<ActorStateComponent>(NameValue("ToggleComponent"));
  ToggleComponent->AttachInConstructor(ToggleRoot);
  ToggleComponent->SetComponentLabelText(DisplayText(WideText(kLabel)));
  ToggleComponent->NotListed = false;
  ToggleComponent->ComponentFlagB = true;
  ToggleComponent->ForwardsOnActivate = false;
  ToggleComponent->SetReach(kToggleReach, kToggleReach);
  ToggleComponent->ComponentName = NameValue(kComponentName);
  ToggleComponent->ConeTolerance = kToggleCone;
  ToggleComponent->LabelOffset = kToggleLabelOffset;
  AddUniqueDynamicBinding(ToggleComponent->ComponentActivatedHandlers, this, HandlerNameOf(kToggleHandler));
}

// State 1 selects offset A and every other value selects offset B, so an untouched switch in state
// 0 rests in the same place as one in state 2.
Vector3 ToggleActor::TargetLocation() const {
  return ToggleSavedLocation + (ToggleState == 1 ? ToggleOffsetA : ToggleOffsetB);
}

Rotation ToggleActor::TargetRotation() const {
  return ToggleSavedRotation + (ToggleState == 1 ? ToggleRotationA : ToggleRotationB);
}

void ToggleActor::OnStartPlay() {
  Super::OnStartPlay();
  // The rest pose must be read before the parts are placed below. The targets are computed from
  // it, so reading it afterwards would add the offset twice.
  ToggleSavedLocation = TogglePartB->GetWorldLocation();
  ToggleSavedRotation = TogglePartA->GetWorldRotation();
  PlaceInWorld(TogglePartB, TargetLocation(), TogglePartB->GetWorldRotation().Normalized());
  PlaceInWorld(TogglePartA, TogglePartA->GetWorldLocation(), TargetRotation());
  for (const WeakObjectPtr<Actor>& linked : LinkedActors)
    if (auto* toggle = CastObject<ToggleActor>(linked.Get())) toggle->ApplyLinkedState(ToggleState);
  // Toggle ignores activations until this is set, because the saved pose it relies on does not
  // exist earlier.
  ToggleReady = true;
}

// Takes over another switch's state without a timer, an event or a further pass to its own
// LinkedActors. Before play has begun only the number is stored, since the saved pose is not there
// yet; the actor's own OnStartPlay then places the parts.
void ToggleActor::ApplyLinkedState(uint8_t state) {
  ToggleState = state;
  if (!HasBegunPlay()) return;
  PlaceInWorld(TogglePartB, TargetLocation(), TogglePartB->GetWorldRotation());
  PlaceInWorld(TogglePartA, TogglePartA->GetWorldLocation(), TargetRotation());
}

// Starts one toggle and locks the switch until FinishToggle. The states run 0, 1, 2, 1, 2, so 0 is
// left for good after the first use. Only the target changes here; Tick moves the parts.
void ToggleActor::Toggle(ObjectBase*) {
  if (!ToggleReady || !ToggleEnabled) return;
  if (ToggleState == 0 || ToggleState == 2) ToggleState = 1;
  else if (ToggleState == 1) ToggleState = 2;
  ToggleReady = false;
  ToggleComponent->SetComponentFlagBits(false);
  ToggleTimeLeft = ToggleTime;
  // A ToggleTime of zero or less finishes at once, since Tick only counts down times above zero
  // and would leave the switch locked.
  if (!(ToggleTimeLeft > 0.0f)) FinishToggle();
}

void ToggleActor::FinishToggle() {
  ToggleTimeLeft = 0.0f;
  const WeakObjectPtr<ToggleActor> self(this);
  GW_LOG(LogActors, Display, "%s toggled to state %d", GetName().ToNarrowString().c_str(), static_cast<int>(ToggleState));
  // Handlers run while ToggleReady is still false, so a Toggle call from inside one is ignored.
  // The weak pointer then tells whether the actor survived them.
  ToggledEvent.Raise(this);
  if (!self) return;
  // Our choice: once the toggle has finished, the switch may be used again.
  ToggleReady = true;
  ToggleComponent->Release();
  ToggleComponent->RefreshComponentFlag();
}

void ToggleActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  if (ToggleTimeLeft > 0.0f) {
    ToggleTimeLeft -= deltaSeconds;
    if (ToggleTimeLeft <= 0.0f) FinishToggle();
  }
  if (!HasBegunPlay()) return;
  // Each tick covers a share of the distance still left, so the parts slow down as they arrive.
  // The cap at 1 keeps a long frame from overshooting. This easing is independent of ToggleTime,
  // which only sets when the event fires and the switch unlocks.
  const float blend = std::min(1.0f, deltaSeconds * kPartBlendRate);
  const Vector3 at = TogglePartB->GetWorldLocation();
  PlaceInWorld(TogglePartB, at + (TargetLocation() - at) * blend, TogglePartB->GetWorldRotation());
  const Rotation now = TogglePartA->GetWorldRotation();
  // Normalizing the difference makes the part turn the short way: from yaw 170 to -170 the raw
  // difference is -340, which becomes 20.
  const Rotation delta = (TargetRotation() + Rotation(-now.pitch, -now.yaw, -now.roll)).Normalized();
  PlaceInWorld(TogglePartA, TogglePartA->GetWorldLocation(),
                       now + Rotation(delta.pitch * blend, delta.yaw * blend, delta.roll * blend));
}

// --- RequirementGate

RequirementGate::RequirementGate() = default;

// Compares one saved option level with its minimum. The loop does not stop at a match, so the last
// of several entries for a type wins. An unknown type or absent save data counts as not met.
bool RequirementGate::MeetsRequirement(uint8_t type) const {
  if (type > 3) return false;
  int32_t minimum = kTypeDefaults[type];
  for (const RequiredLevelEntry& entry : RequiredLevels)
    if (entry.Type == type) minimum = entry.Minimum;
  GameSaveData* data = SaveDataOf(const_cast<RequirementGate*>(this));
  return data && OptionLevelOfType(data->Options, type) >= minimum;
}

// Tests only the types whose bit is set in RequirementFlags; with no such bit the gate counts as
// met.
bool RequirementGate::MeetsAllRequirements() const {
  for (uint8_t type : kRequirementOrder)
    if ((RequirementFlags & kTypeBits[type]) && !MeetsRequirement(type)) return false;
  return true;
}

// Produces at most one line: the chosen names joined by the separator, then the heading's text.
// Flags 0x09 give the first and second names, followed by the heading. The output is cleared first
// and stays empty when no name qualifies, which callers use as a signal.
void RequirementGate::BuildRequirementText(DynamicArray<WideText>& out, const WideText& heading, bool onlyUnmet) const {
  out.Empty();
  std::u16string line;
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    const uint8_t type = kRequirementOrder[i];
    if (!(RequirementFlags & kTypeBits[type])) continue;
    if (onlyUnmet && MeetsRequirement(type)) continue;
    if (any) line += kNameSeparator;
    line += kRequirementNames[i];
    any = true;
  }
  if (!any) return;
  line += kHeadingSeparator;
  line += MakeKeyedText(heading).GetText().View();
  out.Add(WideText(line));
}

void RequirementGate::ActivateWithDelay(ObjectBase* instigator) {
  const WeakObjectPtr<RequirementGate> self(this);
  Super::ActivateWithDelay(instigator);
  // The base activation may end with this actor destroyed, so no member is touched until the weak
  // pointer has been checked.
  if (!self) return;
  DynamicArray<WideText> lines;
  if (MeetsAllRequirements()) {
    BuildRequirementText(lines, WideText(kConfirmHeading), false);
    // Empty here means that no requirement is flagged, so there is nothing to confirm and the gate
    // passes straight away.
    if (lines.IsEmpty()) {
      Proceed();
      return;
    }
    MessageMenu* message = ShowScreenManagerMessage(GetScreenManager(this), JoinTexts(lines, WideText(kLineSeparator)));
    // Leaving before the input changes matters: without a message no answer could arrive to hand
    // input back to the game.
    if (!message) return;
    BindWeakMember(message->FirstAnswer, this, &RequirementGate::Proceed);
    BindWeakMember(message->SecondAnswer, this, &RequirementGate::OnCancelled);
    SetScreenManagerUiInputMode(GetScreenManager(this), true, true);
    if (PlayerControl* control = GetWorld() ? GetWorld()->GetFirstLocalPlayerControl() : nullptr)
      control->SetInputMode(InputModeRecord::GameAndUI());
    SetLocalControlMenuBit(this, true);
    return;
  }
  // Lists only the requirements that failed, and the input mode stays as it is because the popup
  // asks for no answer.
  BuildRequirementText(lines, WideText(kRefusalHeading), true);
  if (lines.IsEmpty()) return;
  ShowManagerPopup(GetScreenManager(this), lines, kRefusalPopupSeconds, false, nullptr, 0, 0.0f, 0, false, 0, 0.0f, false);
}

// Passes the gate without testing the requirements again. The event goes out first with false,
// meaning a pass made now, and progress is recorded only if the actor outlives its handlers.
void RequirementGate::Proceed() {
  const WeakObjectPtr<RequirementGate> self(this);
  PassedEvent.Raise(this, false);
  if (!self) return;
  ReturnInputToGame(this);
  RecordActorProgress(NameValue(kPassedKey), WideText(kPassedValue));
  SetActorComponentFlag(this, false);
}

void RequirementGate::OnCancelled() { ReturnInputToGame(this); }

void RequirementGate::OnStartPlay() {
  // The actor bases' start of play, which binds the component's handlers.
  Super::OnStartPlay();
  if (!TracksProgress || !StateComponent) return;
  // A gate passed earlier is recognised by the value Proceed recorded. It loses its component and
  // raises the event with true, so that listeners can tell a restored pass from a new one.
  if (FindActorProgress(NameValue(kPassedKey)) == WideText(kPassedValue)) {
    ActorStateComponent* component = StateComponent;
    // The member is cleared before the destruction, so nothing reached from there finds a
    // component that is going away.
    StateComponent = nullptr;
    component->DestroyComponent(true);
    PassedEvent.Raise(this, true);
  }
}

// --- RootedStateActor

RootedStateActor::RootedStateActor() {
  AssignRootComponent(StateComponent);
  ExtraFlag = false;
}

// --- PoseKeepingActor

void PoseKeepingActor::OnStartPlay() {
  Super::OnStartPlay();
  // A part assigned beforehand is kept; the root is only the fallback.
  if (!PosePart) PosePart = GetRootComponent();
  if (PlacedComponent* part = PosePart.Get()) {
    PoseSavedLocation = part->GetWorldLocation();
    PoseSavedRotation = part->GetWorldRotation();
  }
}

void PoseKeepingActor::RestorePose() {
  // Depends on OnStartPlay having saved the pose, and does nothing if the part no longer exists.
  if (PlacedComponent* part = PosePart.Get()) PlaceInWorld(part, PoseSavedLocation, PoseSavedRotation);
}

// --- ProgressGoalActor

void ProgressGoalActor::ResetOptionLevels() {
  GameStateManager* manager = GetGameStateManager(this);
  if (!manager) return;
  if (OptionResetBits & 0x01) manager->SetOptionLevel0(0);
  if (OptionResetBits & 0x08) manager->SetOptionLevel3(0);
  // The order and the crossed numbers follow the gate's types: bits 0x06 clear OptionLevel2 and
  // OptionLevel1. Bits that are not set leave their levels alone.
  if (OptionResetBits & 0x02) manager->SetOptionLevel2(0);
  if (OptionResetBits & 0x04) manager->SetOptionLevel1(0);
}

void ProgressGoalActor::Complete() {
  // Levels are reset before the event, so its handlers already see the new values. The rest
  // follows the same order as the gate's Proceed.
  ResetOptionLevels();
  const WeakObjectPtr<ProgressGoalActor> self(this);
  GoalEvent.Raise(this, false);
  if (!self) return;
  ReturnInputToGame(this);
  RecordActorProgress(NameValue(kGoalKey), WideText(kGoalValue));
  SetActorComponentFlag(this, false);
}

// --- HingedDoorActor

HingedDoorActor::HingedDoorActor() {
  primaryTick.canEverTick = true;
  AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("DoorRoot")));
  TriggerPart = CreateDefaultSubobject<BoxVolume>(NameValue("DoorTrigger"));
  TriggerPart->AttachInConstructor(GetRootComponent());
  TriggerPart->SetBoxExtent(Vector3(kTriggerExtent, kTriggerExtent, kTriggerExtent));
  TriggerPart->SetCollisionMode(CollisionMode::QueryOnly);
  // All channels are ignored first and the character channel is then opened again; the reverse
  // order would wipe out the overlap response.
  TriggerPart->SetResponseToAllChannels(CollisionResponse::Ignore);
  TriggerPart->SetResponseToChannel(CollisionChannel_Character, CollisionResponse::Overlap);
}

void HingedDoorActor::OnStartPlay() {
  Super::OnStartPlay();
  for (DynamicArray<DoorHingeRecord>* hinges : {&HingesA, &HingesB})
    for (DoorHingeRecord& hinge : *hinges) {
      hinge.Owner = this;
      // Resolves the part by name unless one is already set. A hinge whose name matches nothing
      // still runs its timing and events, but turns nothing.
      if (!hinge.Part)
        for (ActorComponent* component : GetComponents())
          if (component->GetName() == hinge.PartName) hinge.Part = CastObject<PlacedComponent>(component);
    }
  // The handle check keeps a repeated start of play from binding the contact handler twice.
  if (!triggerBinding_.IsValid())
    triggerBinding_ = AddWeakMember(TriggerPart->onBeginOverlap, this, &HingedDoorActor::OnTriggerContact);
  // Sends the initial state through SetState so that the hinges become active; storing the number
  // alone would start no movement.
  SetState(State);
}

void HingedDoorActor::OnTriggerContact(ShapeComponent*, Actor* other, ShapeComponent*) {
  // Only characters not controlled by a player hold the door. Each is listed once, and Tick takes
  // it off the list again.
  if (!other || !IsGameCharacterObject(other) || IsPlayerControlled(other)) return;
  for (const WeakObjectPtr<Actor>& blocker : Blockers)
    if (blocker.Get() == other) return;
  Blockers.Add(WeakObjectPtr<Actor>(other));
}

// State 0 is held open, 1 opens and 2 closes. Progress is left untouched, so a door reversed
// halfway continues from where it stands.
void HingedDoorActor::SetState(uint8_t state) {
  State = state;
  for (DynamicArray<DoorHingeRecord>* hinges : {&HingesA, &HingesB})
    for (DoorHingeRecord& hinge : *hinges) {
      hinge.Opening = state != 2;
      hinge.Active = true;
    }
}

namespace {

// A curve of (x, y) pairs at x; fallback for a curve without a whole point.
float PairCurveEnd(const DynamicArray<float>& curve) { return curve.Num() >= 2 ? curve[2 * (curve.Num() / 2) - 1] : 1.0f; }

}  // namespace

// Reads a flat list of x, y pairs by linear interpolation, with x expected to rise. Values beyond
// either end take that end's y, and an odd trailing number is ignored. For 0, 0, 1, 10 an x of
// 0.25 gives 2.5.
float PairCurveValue(const DynamicArray<float>& curve, float x, float fallback) {
  const int32_t points = curve.Num() / 2;
  if (points < 1) return fallback;
  if (x <= curve[0]) return curve[1];
  for (int32_t i = 1; i < points; ++i) {
    const float x0 = curve[2 * (i - 1)], y0 = curve[2 * (i - 1) + 1];
    const float x1 = curve[2 * i], y1 = curve[2 * i + 1];
    if (x <= x1) return x1 > x0 ? y0 + (y1 - y0) * (x - x0) / (x1 - x0) : y1;
  }
  return curve[2 * (points - 1) + 1];
}

// Advances one hinge by d seconds and tells whether it still counts as moving. A running delay
// counts too, so the door does not change state while a hinge is waiting.
bool HingedDoorActor::StepHinge(DoorHingeRecord& hinge, float d) {
  if (!hinge.Active) return false;
  if (hinge.Delay > 0.0f) {
    hinge.Delay -= d;
    if (hinge.Delay <= 0.0f) {
      if (hinge.Opening) OpeningStartedEvent.Raise(this, hinge, hinge.OpenTime);
      else ClosingStartedEvent.Raise(this, hinge, hinge.CloseTime);
      hinge.Delay = 0.0f;
    }
    return true;
  }
  if (!(hinge.Angle > 0.0f)) {
    hinge.Active = false;
    return false;
  }
  const float time = hinge.Opening ? hinge.OpenTime : hinge.CloseTime;
  // With no positive time the whole angle is covered in one step of kMaxStep. Closing gets a
  // negative rate, so Progress runs between 0 and Angle in both directions.
  const float rate = (time > 0.0f ? hinge.Angle / time : hinge.Angle / kMaxStep) * (hinge.Opening ? 1.0f : -1.0f);
  hinge.Progress = std::clamp(hinge.Progress + rate * d, 0.0f, hinge.Angle);
  const float f = hinge.Progress / hinge.Angle;
  // v runs forward through the curve in both directions, which is why closing reads 1 - f and the
  // yaw below turns it back. Without curves, Angle 80 and Progress 20 give v 0.25 opening and 0.75
  // closing, and both yield a yaw of -20.
  const float v = hinge.Opening ? PairCurveValue(hinge.OpeningCurve, f, f)
                                 : PairCurveValue(hinge.ClosingCurve, 1.0f - f, 1.0f - f);
  if (PlacedComponent* part = hinge.Part.Get()) {
    Rotation rotation = part->GetRelativeRotation();
    rotation.yaw = -(hinge.Opening ? v : 1.0f - v) * hinge.Angle;
    rotation.pitch = PairCurveValue(hinge.SecondaryCurve, hinge.Opening ? 1.0f - v : v, 0.0f) * kSecondaryFactor;
    part->PlaceAt(part->GetRelativeLocation(), rotation.Normalized());
  }
  // The hinge is done once v reaches the last y of its curve, or 1 when there is no curve. The
  // closed event is raised per hinge, not once per door.
  hinge.Active = v < PairCurveEnd(hinge.Opening ? hinge.OpeningCurve : hinge.ClosingCurve);
  if (!hinge.Active && !hinge.Opening) ClosedEvent.Raise(this);
  // The finishing step itself normally still reports movement; the inactive hinge returns false
  // from the next tick on.
  return v >= 0.0f;
}

void HingedDoorActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  // Caps the step so that a long frame cannot make the door jump.
  const float d = std::min(deltaSeconds, kMaxStep);
  // Runs backwards because RemoveAt shifts the later entries. A blocker is dropped when it is
  // gone, dead, outside the trigger or taken over by a player.
  for (int32_t i = Blockers.Num() - 1; i >= 0; --i) {
    Actor* blocker = Blockers[i].Get();
    if (!blocker || blocker->IsPendingKill() || !TriggerPart->IsOverlappingActor(blocker) || IsPlayerControlled(blocker) ||
        IsGameCharacterDead(blocker))
      Blockers.RemoveAt(i);
  }
  const bool held = HeldOpen || !Blockers.IsEmpty();
  // A held door opens and stays in state 0. Once released it goes to state 2 and closes.
  if (State != 0 && held) SetState(0);
  else if (State == 0 && !held) SetState(2);
  bool moving = false;
  // One count for two arrays: each index is checked against the array it reads.
  const int32_t count = std::max(HingesA.Num(), HingesB.Num());
  for (int32_t i = 0; i < count; ++i) {
    // StepHinge stands on the left of the or so that it is called for each hinge; the other way
    // round, one moving hinge would stop the rest from being stepped.
    if (i < HingesA.Num()) moving = StepHinge(HingesA[i], d) || moving;
    if (i < HingesB.Num()) moving = StepHinge(HingesB[i], d) || moving;
  }
  // Once no hinge moves, a door that is not held switches between opening and closing, so it keeps
  // cycling.
  if (!moving && State != 0) SetState(State == 1 ? 2 : 1);
}

// --- PhysicsPulseActor and TimedPhysicsActor

void PhysicsPulseActor::OnStartPlay() {
  Super::OnStartPlay();
  // Without PulseEnabled the countdown is not started here, and Tick leaves early for as long as
  // it is not above zero.
  if (!PulseEnabled || IsPendingKill()) return;
  PulseCountdown = kPulseSeconds;
  RootPart->SetSimulatePhysics(true);
  SetTickEnabled(true);
}

void PhysicsPulseActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  if (!(PulseCountdown > 0.0f)) return;
  PulseCountdown -= deltaSeconds;
  // The countdown is at or below zero from now on, so simulation is switched off once.
  if (PulseCountdown <= 0.0f) RootPart->SetSimulatePhysics(false);
}

TimedPhysicsActor::TimedPhysicsActor() { primaryTick.canEverTick = true; }

void TimedPhysicsActor::OnStartPlay() {
  Super::OnStartPlay();
  if (!PhysicsFlag) return;
  PhysicsCountdown = kPhysicsSeconds;
  StateComponent->SetSimulatePhysics(true);
}

void TimedPhysicsActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  if (PhysicsCountdown > 0.0f) {
    PhysicsCountdown -= deltaSeconds;
    if (PhysicsCountdown <= 0.0f) StateComponent->SetSimulatePhysics(false);
    return;
  }
  // Reached on the tick after the countdown ends, or on the first tick when PhysicsFlag was off;
  // ticking then stops.
  SetTickEnabled(false);
}

GW_DESCRIBE_STRUCT(RequiredLevelEntry, d) {
  d.Member("Type", &RequiredLevelEntry::Type).Member("Minimum", &RequiredLevelEntry::Minimum);
}

// The saved pose, the ready flag and the remaining time are left out, as they are set during play.
GW_DESCRIBE_CLASS(ToggleActor, d) {
  d.Member("ToggleEnabled", &ToggleActor::ToggleEnabled)
      .Member("ToggleTime", &ToggleActor::ToggleTime)
      .Member("ToggleRotationA", &ToggleActor::ToggleRotationA)
      .Member("ToggleRotationB", &ToggleActor::ToggleRotationB)
      .Member("ToggleOffsetA", &ToggleActor::ToggleOffsetA)
      .Member("ToggleOffsetB", &ToggleActor::ToggleOffsetB)
      .Member("ToggleState", &ToggleActor::ToggleState)
      .Function("Toggle", &ToggleActor::Toggle, {"Component"});
  d.Event(ToggleActor::ToggledEvent);
}

GW_DESCRIBE_CLASS(RequirementGate, d) {
  d.Member("RequirementFlags", &RequirementGate::RequirementFlags)
      .Member("RequiredLevels", &RequirementGate::RequiredLevels)
      .Function("Proceed", &RequirementGate::Proceed)
      .Function("OnCancelled", &RequirementGate::OnCancelled);
  d.Event(RequirementGate::PassedEvent);
}

GW_DESCRIBE_CLASS(RootedStateActor, d) { d.Member("RootedOffset", &RootedStateActor::RootedOffset); }
// Nothing to publish; the cast keeps the unused parameter from causing a warning.
GW_DESCRIBE_CLASS(PoseKeepingActor, d) { (void)d; }
GW_DESCRIBE_CLASS(ProgressGoalActor, d) {
  d.Member("OptionResetBits", &ProgressGoalActor::OptionResetBits);
  d.Event(ProgressGoalActor::GoalEvent);
}

// Part, Owner, Progress, Opening and Active are not described. PartName is the described link to
// the part, which OnStartPlay looks up.
GW_DESCRIBE_STRUCT(DoorHingeRecord, d) {
  d.Member("PartName", &DoorHingeRecord::PartName)
      .Member("Angle", &DoorHingeRecord::Angle)
      .Member("Delay", &DoorHingeRecord::Delay)
      .Member("OpenTime", &DoorHingeRecord::OpenTime)
      .Member("CloseTime", &DoorHingeRecord::CloseTime)
      .Member("OpeningCurve", &DoorHingeRecord::OpeningCurve)
      .Member("ClosingCurve", &DoorHingeRecord::ClosingCurve)
      .Member("SecondaryCurve", &DoorHingeRecord::SecondaryCurve);
}
GW_DESCRIBE_CLASS(HingedDoorActor, d) {
  d.Member("State", &HingedDoorActor::State)
      .Member("HeldOpen", &HingedDoorActor::HeldOpen)
      .Member("HingesA", &HingedDoorActor::HingesA)
      .Member("HingesB", &HingedDoorActor::HingesB);
  d.Event(HingedDoorActor::OpeningStartedEvent).Event(HingedDoorActor::ClosingStartedEvent).Event(HingedDoorActor::ClosedEvent);
}
GW_DESCRIBE_CLASS(PhysicsPulseActor, d) { d.Member("PulseEnabled", &PhysicsPulseActor::PulseEnabled); }
GW_DESCRIBE_CLASS(TimedPhysicsActor, d) { d.Member("PhysicsFlag", &TimedPhysicsActor::PhysicsFlag); }
