#include "game/framework/OperatedStation.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/object/Objects.h"
#include "game/base/NamedBindingListReflection.h"
#include "runtime/reflect/Describe.h"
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

PlayerControl* AsPlayerControl(ObjectBase* object) { return CastObject<PlayerControl>(object); }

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
  primaryTick.startEnabled = false;
  SeatPart = CreateDefaultSubobject<PlainRoot>(NameValue("SeatPart"));
  SeatPart->AttachInConstructor(GetRootComponent());
  SeatPart->SetRelativeScale(Vector3(0.5f, 0.5f, 0.5f));
  StationTrigger = CreateDefaultSubobject<BoxVolume>(NameValue("StationTrigger"));
  StationTrigger->AttachInConstructor(GetRootComponent());
  StationTrigger->SetBoxExtent(Vector3(kTriggerHalfExtent, kTriggerHalfExtent, 50.0f));
  ViewAnchor = CreateDefaultSubobject<PlainRoot>(NameValue("ViewAnchor"));
  ViewAnchor->AttachInConstructor(GetRootComponent());
  StationRecord.FirstText = WideText(kDefaultRecordText);
}

LocalPlayerControl* OperatedStation::Control() const { return AsLocalPlayerControl(StationControl.Get()); }

void OperatedStation::OnStartPlay() {
  StationRecord.Kind = kRecordKind;
  Super::OnStartPlay();
  if (IsDefaultRecordText(StationRecord.FirstText)) StationRecord.FirstText = WideText(GetName().ToString());
  const Vector3 scale = StationTrigger->GetWorldScale();
  const Vector3 extent = StationTrigger->boxExtent;
  TriggerReach = std::sqrt(std::pow(scale.y * extent.y, kReachPower) + std::pow(scale.z * extent.z, kReachPower));
  if (IsStationRecorded()) {
    SetSolvedLook();
    bool done = false;
    BroadcastNamedBindings(DoneHandlers, &done);
    DoneEvent.Raise(this, false);
    return;
  }
  StationControl = LocalControlObject(GetLocalPlayerControl(this));
  PlayerControl* control = AsPlayerControl(StationControl.Get());
  if (!control) return;
  // Bound once; the station's input is on the control's stack only while seated.
  InputComponent* input = control->EnableInputFor(this);
  struct Binding {
    NameValue action;
    InputEvent event;
    const char* function;
    bool consumes;
  };
  for (const Binding& b : {Binding{kResetAction, InputEvent::Pressed, "ResetStation", false},
                           Binding{kSubmitAction, InputEvent::Pressed, "SubmitStation", false},
                           Binding{kLeaveAction, InputEvent::Pressed, "LeaveStation", false},
                           Binding{kMarkAction, InputEvent::Pressed, "PressMark", true},
                           Binding{kMarkAction, InputEvent::Released, "ReleaseMark", true}}) {
    InputActionBinding* binding = input ? input->BindActionByFunctionName(b.action, b.event, this, NameValue(b.function)) : nullptr;
    if (binding && !b.consumes) binding->flags &= ~InputBindingFlag::kConsumeInput;
  }
  control->DisableInputFor(this);
}

void OperatedStation::OnEndPlay(EndPlayReason reason) {
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(ExitTimer);
  Super::OnEndPlay(reason);
}

void OperatedStation::SetSolvedLook() {
  Solved = true;
  SetActorComponentFlag(this, false);
  SetTickEnabled(false);
}

bool OperatedStation::IsStationRecorded() const {
  KeyedProgressEntry* entry = StationProgressOf(this);
  if (!entry) return false;
  const DynamicArray<TwoTextEntry> records = entry->Records;
  return FindTwoTextEntryByText(records, StationRecord.FirstText);
}

void OperatedStation::OnStationSolved() {
  if (KeyedProgressEntry* entry = StationProgressOf(this)) AppendTwoTextEntry(entry->Records, StationRecord);
  if (GameStateManager* manager = GetGameStateManager(this)) manager->RequestSave(true);
}

bool OperatedStation::ReadLevelNumber(const WideText& text, int32_t& out) {
  const std::u16string_view view = text.View();
  if (view.size() <= 1) return false;
  size_t i = (view[0] == u'-' || view[0] == u'+') ? 1 : 0;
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
  GetCatalogRowValue(CatalogKey, ExpectedValue);
  int32_t level = 0;
  if (ReadLevelNumber(GetHubSavedLevelName(GetWorldHub(this)), level)) {
    bool listed = level == CatalogKey;
    for (const int32_t each : OverrideLevels) listed = listed || each == level;
    if (listed) ExpectedValue = OverrideValue;
  }
  ControlSetBusy(control, true);
  if (Pawn* character = GetLocalControlPawn(control)) SeatStartLocation = character->GetLocation();
  SeatBlendTime = 0.0f;
}

void OperatedStation::SeatBlend(float x) {
  Pawn* character = GetLocalControlPawn(Control());
  if (!character) return;
  character->SetLocation(SeatStartLocation + (ViewAnchor->GetWorldLocation() - SeatStartLocation) * x);
  if (x >= 1.0f) {
    PostSeatValue = 0.6f;
    ControlSetHelperValue(Control(), false);
  }
}

void OperatedStation::SeatReady() {
  LocalPlayerControl* control = Control();
  ControlSetHelperValue(control, false);
  ControlSetMode(control, 1);
  ControlSetBusy(control, true);
  StationReady = true;
  if (PlayerControl* input = AsPlayerControl(StationControl.Get())) input->EnableInputFor(this);
}

void OperatedStation::PressMark() {
  if (!StationReady || RetryDelay > 0.0f) return;
  PressActive = Marks.Num() < MarkLimit;
  if (PressActive) ControlSetHelperFlag(Control());
}

void OperatedStation::ReleaseMark() {
  PressActive = false;
  ControlRefreshValueEvent(Control());
}

void OperatedStation::SubmitStation() {
  LocalPlayerControl* control = Control();
  const WeakObjectPtr<OperatedStation> self(this);
  if (ControlFireValueChanged(control, CatalogKey, CatalogSubKey, ExpectedValue)) {
    Solved = true;
    if (CallsSolvedHook) OnStationSolved();
    SetActorComponentFlag(this, false);
    SetTickEnabled(false);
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
  RetryDelay = 1.0f;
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
  FastExit = false;
  PressActive = false;
  if (PlayerControl* input = AsPlayerControl(StationControl.Get())) input->DisableInputFor(this);
  if (immediate) {
    FinishExit();
    return;
  }
  if (TimerService* timers = GetWorldTimerService(this))
    timers->StartTimer(ExitTimer, TimerCallable::Weak(this, &OperatedStation::FinishExitFromTimer), seconds);
}

void OperatedStation::FinishExit() {
  RemoveMarks(Marks.Num() > 0 ? kMarkRemovalTotal / static_cast<float>(Marks.Num()) : 0.0f);
  LocalPlayerControl* control = Control();
  ControlSetBusy(control, false);
  ControlRunHelperAction(control);
  ControlRefreshValueEvent(control);
  ControlSetMode(control, 0);
  StationReady = false;
  PressActive = false;
  if (!Solved && StateComponent) StateComponent->RefreshComponentFlag();
}

void OperatedStation::RemoveMarks(float step) {
  float delay = kMarkRemovalStart;
  for (int32_t i = Marks.Num() - 1; i >= 0; --i) {
    if (Actor* mark = Marks[i].Get()) {
      mark->SetLifeSpan(delay);
      delay += step;
    }
  }
  Marks.Empty();
}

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
  if (SeatBlendTime < 0.0f) return;
  SeatBlendTime += deltaSeconds;
  const float x = std::min(1.0f, SeatBlendTime / kSeatBlendSeconds);
  SeatBlend(x);
  if (x < 1.0f) return;
  SeatBlendTime = -1.0f;
  SeatReady();
}

GW_DESCRIBE_CLASS(OperatedStation, d) {
  d.Member("CatalogKey", &OperatedStation::CatalogKey)
      .Member("CatalogSubKey", &OperatedStation::CatalogSubKey)
      .Member("OverrideValue", &OperatedStation::OverrideValue)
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
      .Function("ReleaseMark", &OperatedStation::ReleaseMark);
}
