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
#include "runtime/world/PlainRoot.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

namespace {

constexpr char16_t kToggleHandler[] = u"ToggleActor::Toggle";
// Our choice: where the toggle's label floats, relative to the component.
const Vector3 kToggleLabelOffset{0.0f, 0.0f, 60.0f};
constexpr float kToggleReach = 220.0f;
constexpr float kToggleCone = 0.5f;

// The gate's texts and the popup's duration (our choices). The names are in the checking order
// 0x01, 0x08, 0x02, 0x04.
constexpr const char16_t* kRequirementNames[4] = {u"Full first skill", u"Full fourth rank", u"Full third set",
                                                  u"Full second strength"};
constexpr uint8_t kRequirementOrder[4] = {0, 3, 1, 2};  // the types behind those names
constexpr char16_t kNameSeparator[] = u" / ";
constexpr char16_t kHeadingSeparator[] = u" : ";
constexpr char16_t kConfirmHeading[] = u"Enter the gate";
constexpr char16_t kRefusalHeading[] = u"Not yet met";
constexpr char16_t kLineSeparator[] = u"\n";
constexpr float kRefusalPopupSeconds = 3.0f;

// The requirement types: flag bit, capped option level and default minimum.
constexpr uint8_t kTypeBits[4] = {0x01, 0x02, 0x04, 0x08};
constexpr int32_t kTypeDefaults[4] = {5, 5, 4, 4};

GameSaveData* SaveDataOf(ObjectBase* context) {
  GameStateManager* manager = GetGameStateManager(context);
  return manager ? manager->GetSaveData() : nullptr;
}

// The save data's option level of a requirement type: 0 first, 1 third, 2 second, 3 fourth.
int32_t OptionLevelOfType(const SaveOptionsRecord& options, uint8_t type) {
  switch (type) {
    case 0: return options.OptionLevel0;
    case 1: return options.OptionLevel2;
    case 2: return options.OptionLevel1;
    default: return options.OptionLevel3;
  }
}

// Back to the game's input after the gate's screen.
void ReturnInputToGame(ObjectBase* context) {
  SetScreenManagerUiInputMode(GetScreenManager(context), false, false);
  SetLocalControlMenuBit(context, false);
  if (World* world = context->GetWorld())
    if (PlayerControl* control = world->GetFirstLocalPlayerControl()) control->SetInputMode(InputModeRecord::GameOnly());
}

}  // namespace

// --- ToggleActor

ToggleActor::ToggleActor() {
  primaryTick.canEverTick = true;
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

Vector3 ToggleActor::TargetLocation() const {
  return ToggleSavedLocation + (ToggleState == 1 ? ToggleOffsetA : ToggleOffsetB);
}

Rotation ToggleActor::TargetRotation() const {
  return ToggleSavedRotation + (ToggleState == 1 ? ToggleRotationA : ToggleRotationB);
}

void ToggleActor::OnStartPlay() {
  Super::OnStartPlay();
  ToggleSavedLocation = TogglePartB->GetWorldLocation();
  ToggleSavedRotation = TogglePartA->GetWorldRotation();
  TogglePartB->PlaceAt(TargetLocation(), TogglePartB->GetWorldRotation().Normalized());
  TogglePartA->PlaceAt(TogglePartA->GetWorldLocation(), TargetRotation());
  for (const WeakObjectPtr<Actor>& linked : LinkedActors)
    if (auto* toggle = CastObject<ToggleActor>(linked.Get())) toggle->ApplyLinkedState(ToggleState);
  ToggleReady = true;
}

void ToggleActor::ApplyLinkedState(uint8_t state) {
  ToggleState = state;
  if (!HasBegunPlay()) return;
  TogglePartB->PlaceAt(TargetLocation(), TogglePartB->GetWorldRotation());
  TogglePartA->PlaceAt(TogglePartA->GetWorldLocation(), TargetRotation());
}

void ToggleActor::Toggle(ObjectBase*) {
  if (!ToggleReady || !ToggleEnabled) return;
  if (ToggleState == 0 || ToggleState == 2) ToggleState = 1;
  else if (ToggleState == 1) ToggleState = 2;
  ToggleReady = false;
  ToggleComponent->SetComponentFlagBits(false);
  ToggleTimeLeft = ToggleTime;
  if (!(ToggleTimeLeft > 0.0f)) FinishToggle();
}

void ToggleActor::FinishToggle() {
  ToggleTimeLeft = 0.0f;
  const WeakObjectPtr<ToggleActor> self(this);
  GW_LOG(LogActors, Display, "%s toggled to state %d", GetName().ToNarrowString().c_str(), static_cast<int>(ToggleState));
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
  const float blend = std::min(1.0f, deltaSeconds * kPartBlendRate);
  const Vector3 at = TogglePartB->GetWorldLocation();
  TogglePartB->PlaceAt(at + (TargetLocation() - at) * blend, TogglePartB->GetWorldRotation());
  const Rotation now = TogglePartA->GetWorldRotation();
  const Rotation delta = (TargetRotation() + Rotation(-now.pitch, -now.yaw, -now.roll)).Normalized();
  TogglePartA->PlaceAt(TogglePartA->GetWorldLocation(),
                       now + Rotation(delta.pitch * blend, delta.yaw * blend, delta.roll * blend));
}

// --- RequirementGate

RequirementGate::RequirementGate() = default;

bool RequirementGate::MeetsRequirement(uint8_t type) const {
  if (type > 3) return false;
  int32_t minimum = kTypeDefaults[type];
  for (const RequiredLevelEntry& entry : RequiredLevels)
    if (entry.Type == type) minimum = entry.Minimum;
  GameSaveData* data = SaveDataOf(const_cast<RequirementGate*>(this));
  return data && OptionLevelOfType(data->Options, type) >= minimum;
}

bool RequirementGate::MeetsAllRequirements() const {
  for (uint8_t type : kRequirementOrder)
    if ((RequirementFlags & kTypeBits[type]) && !MeetsRequirement(type)) return false;
  return true;
}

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
  if (!self) return;
  DynamicArray<WideText> lines;
  if (MeetsAllRequirements()) {
    BuildRequirementText(lines, WideText(kConfirmHeading), false);
    if (lines.IsEmpty()) {
      Proceed();
      return;
    }
    MessageMenu* message = ShowScreenManagerMessage(GetScreenManager(this), JoinTexts(lines, WideText(kLineSeparator)));
    if (!message) return;
    BindWeakMember(message->FirstAnswer, this, &RequirementGate::Proceed);
    BindWeakMember(message->SecondAnswer, this, &RequirementGate::OnCancelled);
    SetScreenManagerUiInputMode(GetScreenManager(this), true, true);
    if (PlayerControl* control = GetWorld() ? GetWorld()->GetFirstLocalPlayerControl() : nullptr)
      control->SetInputMode(InputModeRecord::GameAndUI());
    SetLocalControlMenuBit(this, true);
    return;
  }
  BuildRequirementText(lines, WideText(kRefusalHeading), true);
  if (lines.IsEmpty()) return;
  ShowManagerPopup(GetScreenManager(this), lines, kRefusalPopupSeconds, false, nullptr, 0, 0.0f, 0, false, 0, 0.0f, false);
}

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
  if (FindActorProgress(NameValue(kPassedKey)) == WideText(kPassedValue)) {
    ActorStateComponent* component = StateComponent;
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
  if (!PosePart) PosePart = GetRootComponent();
  if (PlacedComponent* part = PosePart.Get()) {
    PoseSavedLocation = part->GetWorldLocation();
    PoseSavedRotation = part->GetWorldRotation();
  }
}

void PoseKeepingActor::RestorePose() {
  if (PlacedComponent* part = PosePart.Get()) part->PlaceAt(PoseSavedLocation, PoseSavedRotation);
}

// --- ProgressGoalActor

void ProgressGoalActor::ResetOptionLevels() {
  GameStateManager* manager = GetGameStateManager(this);
  if (!manager) return;
  if (OptionResetBits & 0x01) manager->SetOptionLevel0(0);
  if (OptionResetBits & 0x08) manager->SetOptionLevel3(0);
  if (OptionResetBits & 0x02) manager->SetOptionLevel2(0);
  if (OptionResetBits & 0x04) manager->SetOptionLevel1(0);
}

void ProgressGoalActor::Complete() {
  ResetOptionLevels();
  const WeakObjectPtr<ProgressGoalActor> self(this);
  GoalEvent.Raise(this, false);
  if (!self) return;
  ReturnInputToGame(this);
  RecordActorProgress(NameValue(kGoalKey), WideText(kGoalValue));
  SetActorComponentFlag(this, false);
}

GW_DESCRIBE_STRUCT(RequiredLevelEntry, d) {
  d.Member("Type", &RequiredLevelEntry::Type).Member("Minimum", &RequiredLevelEntry::Minimum);
}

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
GW_DESCRIBE_CLASS(PoseKeepingActor, d) { (void)d; }
GW_DESCRIBE_CLASS(ProgressGoalActor, d) {
  d.Member("OptionResetBits", &ProgressGoalActor::OptionResetBits);
  d.Event(ProgressGoalActor::GoalEvent);
}
