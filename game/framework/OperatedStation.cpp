/*
 * Seats the player's pawn at a station, takes marks and a submission, and lets the pawn go again.
 * ActivateWithDelay saves the pawn's pose and starts a blend that Tick steps; at its end SeatReady
 * opens the station to input. A submission either solves the station and exits, or starts a retry
 * delay and a reset. ExitStation takes the input away, and FinishExit, at once or by timer,
 * returns movement to the pawn. Solved stations can be kept in the level's saved progress, and one
 * found there at start of play begins solved, with no input bound.
 */
#include "game/framework/OperatedStation.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/ActorUserAccess.h"
#include "game/framework/StationSubObject.h"
#include "game/framework/TintedWidget.h"
#include "runtime/math/Quaternion.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/ViewingObject.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/object/Objects.h"
#include "game/base/NamedBindingListReflection.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/ActorControlHooks.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Pawn.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The value event's name while the station is left unsolved.
const NameValue kStationValueName("StationValue");
// The control's keyed reaction to a wrong submission.
const NameValue kFailedKey("StationFailed");
// The station's actions while seated, of the player's mappings: reset, submit, leave, and the
// mark (held while drawing).
const NameValue kResetAction("ResolveAction");
const NameValue kSubmitAction("ActionA");
const NameValue kLeaveAction("GiveUp");
const NameValue kMarkAction("Look");
// The four axes the seated player works the control with, read by name.
const NameValue kStationAxes[] = {NameValue("MoveForward"), NameValue("MoveRight"), NameValue("Turn"),
                                  NameValue("LookUp")};

// Null for a pawn that is no Character; callers then skip the movement steps and still do the
// rest.
CharacterMovementComponent* MotionOf(Pawn* character) {
  auto* body = CastObject<Character>(character);
  return body ? body->GetCharacterMovement() : nullptr;
}

// The character's view part (a GameCharacter's ViewComponent), found by name below the root.
PlacedComponent* ViewPartOf(Pawn* character) {
  if (!character) return nullptr;
  static const NameValue name("ViewComponent");
  for (ActorComponent* component : character->GetComponents())
    if (auto* placed = CastObject<PlacedComponent>(component); placed && placed->GetName() == name) return placed;
  return nullptr;
}

PlayerControl* AsPlayerControl(ObjectBase* object) { return CastObject<PlayerControl>(object); }

PlacedComponent* RootOf(Pawn* character) { return character ? character->GetRootComponent() : nullptr; }

// The bit sits on the pawn's root and not on the station, so another station's ActivateWithDelay
// also sees that this pawn is taken.
void SetSeatedBit(Pawn* character, bool on) {
  if (PlacedComponent* root = RootOf(character)) {
    if (on) root->placementFlags |= OperatedStation::kSeatedPlacementBit;
    else root->placementFlags &= static_cast<uint8_t>(~OperatedStation::kSeatedPlacementBit);
  }
}

// Progress is keyed by the current level's name, so equal record texts in two levels do not meet.
// Null without a state manager or save data, which callers treat as nothing recorded.
KeyedProgressEntry* StationProgressOf(const ObjectBase* actor) {
  GameStateManager* manager = GetGameStateManager(const_cast<ObjectBase*>(actor));
  GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  return data ? &FindOrAddKeyedProgress(*data, WideText(GetCurrentLevelName(actor, true))) : nullptr;
}

bool IsDefaultRecordText(const WideText& text) {
  return text.IsEmpty() || CompareWideTextNoCase(text.CStr(), OperatedStation::kDefaultRecordText) == 0;
}

}  // namespace

OperatedStation::OperatedStation() {
  primaryTick.canEverTick = true;
  // The tick stays off until ActivateWithDelay turns it on; SetSolvedLook and the end of the
  // reveal turn it off.
  primaryTick.startEnabled = false;
  SeatPart = CreateDefaultSubobject<PlainRoot>(NameValue("SeatPart"));
  SeatPart->AttachInConstructor(GetRootComponent());
  SeatPart->SetRelativeScale(Vector3(0.5f, 0.5f, 0.5f));
  StationTrigger = CreateDefaultSubobject<BoxVolume>(NameValue("StationTrigger"));
  StationTrigger->AttachInConstructor(GetRootComponent());
  StationTrigger->SetBoxExtent(Vector3(kTriggerHalfExtent, kTriggerHalfExtent, 50.0f));
  ViewAnchor = CreateDefaultSubobject<PlainRoot>(NameValue("ViewAnchor"));
  ViewAnchor->AttachInConstructor(GetRootComponent());
  SubObject = CreateDefaultSubobject<StationSubObject>(NameValue("StationSubObject"));
  SubObject->AttachInConstructor(GetRootComponent());
  StationMesh = CreateDefaultSubobject<SkeletalMeshComponent>(NameValue("StationMesh"));
  StationMesh->AttachInConstructor(GetRootComponent());
  StationRecord.FirstText = WideText(kDefaultRecordText);
}

LocalPlayerControl* OperatedStation::Control() const { return AsLocalPlayerControl(StationControl.Get()); }

void OperatedStation::OnStartPlay() {
  StationRecord.Kind = kRecordKind;
  Super::OnStartPlay();
  // Records are matched by this text, so stations left on the default would share one record and
  // count as solved together. The actor's name takes its place, before IsStationRecorded looks it
  // up.
  if (IsDefaultRecordText(StationRecord.FirstText)) StationRecord.FirstText = WideText(GetName().ToString());
  const Vector3 scale = StationTrigger->GetWorldScale();
  const Vector3 extent = StationTrigger->boxExtent;
  // The half extents are multiplied by the world scale, so a resized trigger gets a matching
  // reach. The X side plays no part.
  TriggerReach = std::sqrt(std::pow(scale.y * extent.y, kReachPower) + std::pow(scale.z * extent.z, kReachPower));
  if (!StationMaterial) {
    // A material in slot 0 that is already mutable is used as it is; otherwise a mutable one is
    // made from it and put in the slot, giving the station a material whose parameters it can set.
    MaterialVariant* material = CastObject<MutableMaterial>(StationMesh->GetMaterial(0));
    if (!material) {
      material = MaterialVariant::CreateMutable(CastObject<MaterialVariant>(StationMesh->GetMaterial(0)), this);
      StationMesh->SetMaterial(0, material);
    }
    StationMaterial = material;
  }
  if (MaterialVariant* material = StationMaterial.Get())
    material->SetNamedTexture(NameValue(kImageParameter), GetCatalogRowObject(CatalogKey));
  // A station solved earlier stops here, before control and input are set up. Its done handlers
  // get false, where SubmitStation passes true, so they can tell a restored result from a new one.
  if (IsStationRecorded()) {
    SetSolvedLook();
    bool done = false;
    BroadcastNamedBindings(DoneHandlers, &done);
    DoneEvent.Raise(this, false);
    return;
  }
  StationControl = LocalControlObject(GetLocalPlayerControl(this));
  PlayerControl* control = AsPlayerControl(StationControl.Get());
  if (!control) {
    ViewAnchor->SetFlagModeA(true, 2);
    return;
  }
  // Bound once; the station's input is on the control's stack only while seated.
  InputComponent* input = control->EnableInputFor(this);
  struct Binding {
    NameValue action;
    InputEvent event;
    // Bound by text: each name must match a Function entry in the class description at the end of
    // this file, so rename both together.
    const char* function;
    bool consumes;
  };
  for (const Binding& b : {Binding{kResetAction, InputEvent::Pressed, "ResetStation", false},
                           Binding{kSubmitAction, InputEvent::Pressed, "SubmitStation", false},
                           Binding{kLeaveAction, InputEvent::Pressed, "LeaveStation", false},
                           Binding{kMarkAction, InputEvent::Pressed, "PressMark", true},
                           Binding{kMarkAction, InputEvent::Released, "ReleaseMark", true}}) {
    InputActionBinding* binding = input ? input->BindActionByFunctionName(b.action, b.event, this, NameValue(b.function)) : nullptr;
    // Reset, submit and leave let the input travel on to other listeners; the mark's press and
    // release keep theirs.
    if (binding && !b.consumes) binding->flags &= ~InputBindingFlag::kConsumeInput;
  }
  if (input)
    for (const NameValue& axis : kStationAxes) input->AddDelegateEntry(axis);
  control->DisableInputFor(this);
  ViewAnchor->SetFlagModeA(true, 2);
}

void OperatedStation::OnEndPlay(EndPlayReason reason) {
  // Drops a delayed exit that is still waiting, so it does not finish for a station that has left
  // play.
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(ExitTimer);
  Super::OnEndPlay(reason);
}

// Sets the final reveal value in one step, for a station that starts out solved; a fresh solve
// reaches its look through the fade in Tick.
void OperatedStation::SetSolvedLook() {
  Solved = true;
  if (MaterialVariant* material = StationMaterial.Get()) material->SetNamedScalar(NameValue(kRevealParameter), kSolvedScalar);
  SetActorComponentFlag(this, false);
  SetTickEnabled(false);
}

// FirstText alone decides the match. Changing a station's text, or the name of an actor whose text
// was left at the default, makes an earlier solve unfindable.
bool OperatedStation::IsStationRecorded() const {
  KeyedProgressEntry* entry = StationProgressOf(this);
  if (!entry) return false;
  const DynamicArray<TwoTextEntry> records = entry->Records;
  return FindTwoTextEntryByText(records, StationRecord.FirstText);
}

void OperatedStation::OnStationSolved() {
  // The record is appended before the save is requested, so that save can contain it.
  if (KeyedProgressEntry* entry = StationProgressOf(this)) AppendTwoTextEntry(entry->Records, StationRecord);
  if (GameStateManager* manager = GetGameStateManager(this)) manager->RequestSave(true);
}

// Accepts an optional sign and then digits only, and leaves out untouched when it answers false.
// "-12" skips the sign, builds 1, then 1 * 10 + 2 = 12, and gives -12; "12a" is refused.
bool OperatedStation::ReadLevelNumber(const WideText& text, int32_t& out) {
  const std::u16string_view view = text.View();
  if (view.size() <= 1) return false;
  size_t i = (view[0] == u'-' || view[0] == u'+') ? 1 : 0;
  // At most nine digits, so the largest value is 999999999, which fits an int32_t and keeps the
  // sum below from overflowing.
  if (i == view.size() || view.size() - i > 9) return false;
  int32_t value = 0;
  for (; i < view.size(); ++i) {
    if (view[i] < u'0' || view[i] > u'9') return false;
    value = value * 10 + (view[i] - u'0');
  }
  out = view[0] == u'-' ? -value : value;
  return true;
}

void OperatedStation::ActivateWithDelay(ObjectBase* instigator) {
  (void)instigator;
  SetTickEnabled(true);
  LocalPlayerControl* control = Control();
  if (!control) return;
  // A pawn already seated is turned away; going on would overwrite the saved start pose and
  // restart the blend.
  if (const PlacedComponent* root = RootOf(GetLocalControlPawn(control)); root && (root->placementFlags & kSeatedPlacementBit))
    return;
  GetCatalogRowValue(CatalogKey, ExpectedValue);
  const WideText savedLevel = GetHubSavedLevelName(GetWorldHub(this));
  ObjectBase* summaryImage = nullptr;
  uint8_t summaryCount = 0;
  if (UsesUnlockSummary && savedLevel.View().size() > 1 && GetCatalogUnlockSummary(summaryImage, summaryCount))
    ApplyUnlockSummary(summaryImage, summaryCount);
  int32_t level = 0;
  // The catalog's value read above stands unless the hub's saved level is listed. With CatalogKey
  // 12 and OverrideLevels 15 and 18, a saved level "15" switches to OverrideValue, while "20" or a
  // name that is no number keeps the catalog's.
  if (ReadLevelNumber(savedLevel, level)) {
    bool listed = level == CatalogKey;
    for (const int32_t each : OverrideLevels) listed = listed || each == level;
    if (listed) ExpectedValue = OverrideValue;
  }
  // The overlay shows the helper's picture while seated only for seat options 0 and 3.
  SetOverlayPictureShown(this, SeatOption == 0 || SeatOption == 3);
  ControlSetBusy(control, true);
  Pawn* character = GetLocalControlPawn(control);
  // Movement is stopped and deactivated so that it does not work against SeatBlend, which places
  // the pawn itself. The Custom mode also serves as the mark FinishExit looks for before it
  // restores Walking.
  if (CharacterMovementComponent* motion = MotionOf(character)) {
    motion->StopMovementImmediately();
    motion->SetMovementMode(MovementMode::Custom);
    motion->Deactivate();
  }
  ActorControlHookB(character, AsPlayerControl(StationControl.Get()));
  if (character) {
    SeatStartLocation = character->GetLocation();
    // The view part's rotation is preferred because SeatBlend turns that part; the pawn's own
    // rotation serves when there is none.
    const PlacedComponent* view = ViewPartOf(character);
    SeatStartRotation = view ? view->GetWorldRotation() : character->GetRotation();
  }
  SetCharacterViewFlagBit(character, kViewFlagBit, false);
  SetSeatedBit(character, true);
  // Zero starts the blend in Tick; a negative time means that none is running. RevealTime works
  // the same way.
  SeatBlendTime = 0.0f;
  // The view takes as long as the pawn's blend, so both arrive together.
  if (Actor* target = ViewTarget.Get()) BlendViewTo(target, kSeatBlendSeconds);
  if (IsPlayerCharacterMainObject(character)) {
    SetPlayerMainUsedActor(character, this);
    SetPlayerMainHelperPart(character, true);
  }
}

void OperatedStation::ApplyUnlockSummary(ObjectBase* texture, uint8_t count) {
  // Handlers of the value event may destroy the station, so a weak reference is kept to test after
  // each raise.
  const WeakObjectPtr<OperatedStation> self(this);
  // Materials are gathered before any event is raised, so handlers that change the components
  // cannot disturb the walk over them. One shared by several slots is listed once and raises one
  // event.
  DynamicArray<WeakObjectPtr<MutableMaterial>> materials;
  for (ActorComponent* component : GetComponents())
    if (auto* mesh = CastObject<SkeletalMeshComponent>(component))
      for (int32_t slot = 0; slot < mesh->GetMaterialCount(); ++slot)
        if (auto* material = CastObject<MutableMaterial>(mesh->GetMaterial(slot)); material && !materials.Contains(material))
          materials.Add(material);
  for (const WeakObjectPtr<MutableMaterial>& each : materials) {
    MutableMaterial* material = each.Get();
    // An earlier handler may have let this material go.
    if (!material) continue;
    material->SetNamedTexture(NameValue(kUnlockImageParameter), texture);
    material->SetNamedScalar(NameValue(kUnlockCountParameter), static_cast<float>(count));
    ValueEvent.Raise(this, NameValue(kUnlockValueName), 1.0f);
    if (!self) return;
  }
}

void OperatedStation::BlendViewTo(Actor* target, float seconds) {
  auto* control = AsPlayerControl(StationControl.Get());
  if (ViewingObject* viewing = control ? control->GetViewingObject() : nullptr)
    viewing->SetViewTarget(target, seconds, ViewBlendKind::EaseInOut, kViewBlendExponent);
}

// Does nothing unless the controlled pawn is the player's main object. The value tells the stage:
// 1 seated, 4 wrong submission, 5 solved, 6 exit begun, 0 exit finished.
void OperatedStation::NotifyMain(uint8_t value) {
  Pawn* character = GetLocalControlPawn(Control());
  if (!IsPlayerCharacterMainObject(character)) return;
  NotifyPlayerMainPoints(character, ViewAnchor->GetWorldLocation(), StationTrigger->GetWorldBounds().GetCenter(), this,
                         value);
}

// Splits the way from the seat to the trigger's centre along the trigger's own axes, so the result
// does not depend on how the station is turned. A centre 80 units ahead and 30 up gives along 80
// and across 30; across follows the up vector, not the right one.
void OperatedStation::GetSeatOffsets(float& along, float& across) const {
  const Vector3 offset = StationTrigger->GetWorldBounds().GetCenter() - ViewAnchor->GetWorldLocation();
  along = Vector3::Dot(offset, StationTrigger->GetForwardVector());
  across = Vector3::Dot(offset, StationTrigger->GetUpVector());
}

// Shares ScalarName with SetScalarOnOne, whereas SetStationScalar drives the reveal parameter of
// the station's own material. Entries whose material is gone are skipped.
void OperatedStation::SetScalarOnAll(float x) {
  for (const WeakObjectPtr<MaterialVariant>& each : ScalarMaterials)
    if (MaterialVariant* material = each.Get()) material->SetNamedScalar(ScalarName, x);
}

void OperatedStation::SetScalarOnOne(float x) {
  if (MaterialVariant* material = ScalarMaterial.Get()) material->SetNamedScalar(ScalarName, x);
}

void OperatedStation::SetStationScalar(float x) {
  if (MaterialVariant* material = StationMaterial.Get()) material->SetNamedScalar(NameValue(kRevealParameter), x);
}

void OperatedStation::SeatBlend(float x) {
  Pawn* character = GetLocalControlPawn(Control());
  // A held pawn is not moved, yet Tick goes on counting and still calls SeatReady at the end.
  if (!character || IsUserHeld(character)) return;
  // Measured from the saved start and not from the last step, so frame length adds no drift. From
  // (0, 0, 0) to an anchor at (200, 0, 100), x = 0.25 gives (50, 0, 25). The anchor is read at
  // each step, so one that moves is followed.
  character->SetLocation(SeatStartLocation + (ViewAnchor->GetWorldLocation() - SeatStartLocation) * x);
  const Rotation rotation =
      Quaternion::Slerp(SeatStartRotation.ToQuaternion(), ViewAnchor->GetWorldQuaternion(), x).ToRotation();
  if (auto* control = AsPlayerControl(StationControl.Get())) control->SetControlRotation(rotation);
  if (PlacedComponent* view = ViewPartOf(character)) view->SetWorldRotation(rotation);
  if (x >= 1.0f) {
    PostSeatValue = 0.6f;
    ControlSetHelperValue(Control(), false);
    SetSeatedBit(character, true);
  }
}

void OperatedStation::SeatReady() {
  LocalPlayerControl* control = Control();
  NotifyMain(1);
  ControlSetHelperValue(control, false);
  // Seated, the control lets go of what it had selected, and the station's own label steps back
  // (deselected) while the station holds the input.
  ControlSetSelectedObject(control, nullptr);
  StateComponent->SetComponentSelected(false);
  ActorControlHookA(this, AsPlayerControl(StationControl.Get()));
  ControlSetMode(control, 1);
  // The helper's mode stays on, but not its menu bit: the seated task takes no menu input.
  ControlSetModeBit(control, 0, false);
  ControlSetBusy(control, true);
  // PressMark refuses presses until this is set, and FinishExit clears it.
  StationReady = true;
  RecreateContextBackdrop(this, true);
  ViewAnchor->SetFlagModeA(false, 2);
}

void OperatedStation::PressMark() {
  if (!StationReady || RetryDelay > 0.0f) return;
  // A press counts only while there is room: with MarkLimit 3, two marks allow another press and
  // three do not.
  PressActive = Marks.Num() < MarkLimit;
  if (PressActive) ControlSetHelperFlag(Control());
}

void OperatedStation::ReleaseMark() {
  // No ready or delay test here, so a release ends a press even if the state changed while it was
  // held.
  PressActive = false;
  ControlRefreshValueEvent(Control());
}

void OperatedStation::SubmitStation() {
  LocalPlayerControl* control = Control();
  // Each broadcast below can destroy the station, so this is tested before its members are touched
  // again.
  const WeakObjectPtr<OperatedStation> self(this);
  if (ControlFireValueChanged(control, CatalogKey, CatalogSubKey, ExpectedValue)) {
    // Set before any handler or the exit runs: ExitStation then skips its "left unsolved" event
    // and FinishExit skips the component refresh.
    Solved = true;
    // Without CallsSolvedHook the solve is not recorded from here, and the station may start
    // unsolved again next time.
    if (CallsSolvedHook) OnStationSolved();
    // The reveal runs from 0 to 1 over FadeDuration on the station's own step, which then stops.
    RevealTime = 0.0f;
    NotifyMain(5);
    SetActorComponentFlag(this, false);
    BroadcastNamedBindings(SolvedHandlers, nullptr);
    if (!self) return;
    SolvedEvent.Raise(this);
    bool done = true;
    BroadcastNamedBindings(DoneHandlers, &done);
    if (!self) return;
    DoneEvent.Raise(this, true);
    ExitStation(false);
    return;
  }
  NotifyMain(4);
  RetryDelay = 1.0f;
  // Taken before ResetStation, at the end of this path, moves the anchor.
  RetryLocation = ViewAnchor->GetWorldLocation();
  PressActive = false;
  ControlRefreshValueEvent(control);
  ControlHandleKeyedEvent(control, kFailedKey);
  BroadcastNamedBindings(FailedHandlers, nullptr);
  if (!self) return;
  FailedEvent.Raise(this);
  ResetStation();
}

void OperatedStation::ExitStation(bool immediate) {
  if (!Solved) ValueEvent.Raise(this, kStationValueName, 0.0f);
  const float seconds = FastExit ? kFastExitSeconds : kExitSeconds;
  // FastExit is spent by one exit; it has been read into seconds just above.
  FastExit = false;
  // No blend is needed when the view target is the pawn itself.
  if (Actor* target = ViewTarget.Get(); target && target != GetLocalControlPawn(Control()))
    BlendViewTo(GetLocalControlPawn(Control()), immediate ? kImmediateViewBlendSeconds : seconds);
  NotifyMain(6);
  PressActive = false;
  // Input goes at once, even when the rest waits for the timer, so nothing more can be marked or
  // submitted during the view's return.
  if (PlayerControl* input = AsPlayerControl(StationControl.Get())) input->DisableInputFor(this);
  if (immediate) {
    FinishExit();
    return;
  }
  // Waits as long as the view blend, so the pawn can move again about when the view is back on it.
  if (TimerService* timers = GetWorldTimerService(this))
    timers->StartTimer(ExitTimer, TimerCallable::Weak(this, &OperatedStation::FinishExitFromTimer), seconds);
}

void OperatedStation::FinishExit() {
  if (SeatOption == 1 || SeatOption == 3) SubObject->Step();
  // The removals are spread over one total time however many marks there are: four marks go a
  // quarter of it apart. The count test avoids a division by zero.
  RemoveMarks(Marks.Num() > 0 ? kMarkRemovalTotal / static_cast<float>(Marks.Num()) : 0.0f);
  LocalPlayerControl* control = Control();
  ControlSetBusy(control, false);
  ControlRunHelperAction(control);
  ControlRefreshValueEvent(control);
  ControlSetMode(control, 0);
  Pawn* character = GetLocalControlPawn(control);
  const bool main = IsPlayerCharacterMainObject(character);
  // A main pawn that is held keeps its present movement state; its holder decides over that.
  if (!(main && IsUserHeld(character))) {
    // Walking is restored only from the mode ActivateWithDelay set. If something else has changed
    // the mode since, that choice stands.
    if (CharacterMovementComponent* motion = MotionOf(character); motion && motion->GetMovementMode() == MovementMode::Custom) {
      motion->SetMovementMode(MovementMode::Walking);
      motion->Activate();
    }
    ActorControlHookA(character, AsPlayerControl(StationControl.Get()));
  }
  SetSeatedBit(character, false);
  StationReady = false;
  PressActive = false;
  RecreateContextBackdrop(this, false);
  if (!Solved && StateComponent) StateComponent->RefreshComponentFlag();
  if (main) {
    NotifyMain(0);
    SetCharacterViewFlagBit(character, kViewFlagBit, true);
    SetPlayerMainHelperPart(character, false);
    // The control takes over the direction the view part faces, so steering resumes from what the
    // player sees.
    if (const PlacedComponent* view = ViewPartOf(character))
      if (auto* input = AsPlayerControl(StationControl.Get())) input->SetControlRotation(view->GetWorldRotation());
    // Cleared only while it still names this station, so another actor that has become the used
    // one is not lost.
    if (GetPlayerMainUsedActor(character) == this) SetPlayerMainUsedActor(character, nullptr);
  }
  // With the bars on, the main display follows its character again.
  if (TintedWidget::BarsEnabled())
    if (auto* main = CastObject<TintedWidget>(GetPlayerMainWidget(this, false))) main->ReadoutEnabled = true;
  ViewAnchor->SetFlagModeA(true, 2);
}

// Gives marks their life spans from the last in the list to the first, step seconds apart. For
// three marks the third gets the start delay, the second one step more and the first two steps
// more; marks already gone use up no step.
void OperatedStation::RemoveMarks(float step) {
  float delay = kMarkRemovalStart;
  for (int32_t i = Marks.Num() - 1; i >= 0; --i) {
    if (Actor* mark = Marks[i].Get()) {
      mark->SetLifeSpan(delay);
      delay += step;
    }
  }
  // Emptied at once although the actors live on until their time runs out, so PressMark has its
  // full limit again straight away.
  Marks.Empty();
}

// Begins the try again without leaving the seat. Both the reset action and a wrong submission end
// up here, and neither changes Solved.
void OperatedStation::ResetStation() {
  LocalPlayerControl* control = Control();
  ControlRunHelperAction(control);
  ControlRefreshValueEvent(control);
  // The seat is placed at the centre of the trigger's bounds.
  ViewAnchor->SetWorldLocation(StationTrigger->GetWorldLocation());
  RemoveMarks(Marks.Num() > 0 ? kMarkRemovalTotal / static_cast<float>(Marks.Num()) : 0.0f);
}

void OperatedStation::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  // A failed try keeps the press action off for RetryDelay seconds.
  if (RetryDelay > 0.0f) RetryDelay -= deltaSeconds;
  if (RevealTime >= 0.0f) {
    RevealTime += deltaSeconds;
    // With a FadeDuration of 2 seconds, 0.5 seconds in gives x = 0.25. A duration of zero or less
    // jumps to 1 at the first step instead of dividing by it.
    const float x = FadeDuration > 0.0f ? std::min(1.0f, RevealTime / FadeDuration) : 1.0f;
    SetStationScalar(x);
    if (x >= 1.0f) {
      RevealTime = -1.0f;
      SetTickEnabled(false);
    }
  }
  if (SeatBlendTime < 0.0f) return;
  SeatBlendTime += deltaSeconds;
  // Capped at 1, so a long frame ends the blend exactly on the anchor and not beyond it.
  const float x = std::min(1.0f, SeatBlendTime / kSeatBlendSeconds);
  SeatBlend(x);
  if (x < 1.0f) return;
  // Back to idle before SeatReady, so the seating step runs once for each blend.
  SeatBlendTime = -1.0f;
  SeatReady();
}

// These names are lookup keys and not just labels: the input bindings made in OnStartPlay reach
// their five functions through them.
GW_DESCRIBE_CLASS(OperatedStation, d) {
  d.Member("CatalogKey", &OperatedStation::CatalogKey)
      .Member("CatalogSubKey", &OperatedStation::CatalogSubKey)
      .Member("OverrideValue", &OperatedStation::OverrideValue)
      .Member("UsesUnlockSummary", &OperatedStation::UsesUnlockSummary)
      .Member("OverrideLevels", &OperatedStation::OverrideLevels)
      .Member("MarkLimit", &OperatedStation::MarkLimit)
      .Member("CallsSolvedHook", &OperatedStation::CallsSolvedHook)
      .Member("SeatOption", &OperatedStation::SeatOption)
      .Member("FadeDuration", &OperatedStation::FadeDuration)
      .Member("SolvedHandlers", &OperatedStation::SolvedHandlers)
      .Member("FailedHandlers", &OperatedStation::FailedHandlers)
      .Member("DoneHandlers", &OperatedStation::DoneHandlers)
      .Member("FastExit", &OperatedStation::FastExit)
      .Member("ExpectedValue", &OperatedStation::ExpectedValue)
      .Member("StationReady", &OperatedStation::StationReady)
      .Member("Solved", &OperatedStation::Solved)
      .Function("ResetStation", &OperatedStation::ResetStation)
      .Function("SubmitStation", &OperatedStation::SubmitStation)
      .Function("LeaveStation", &OperatedStation::LeaveStation)
      .Function("PressMark", &OperatedStation::PressMark)
      .Function("ReleaseMark", &OperatedStation::ReleaseMark)
      .Function("SetScalarOnAll", &OperatedStation::SetScalarOnAll, {"X"})
      .Function("SetScalarOnOne", &OperatedStation::SetScalarOnOne, {"X"})
      .Function("SetStationScalar", &OperatedStation::SetStationScalar, {"X"});
}
