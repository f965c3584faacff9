/*
 * Carries out the key, axis, open and close steps of several widgets. Ticks and calls first test
 * the pending flag, timer, held keys or hub flag that governs them, then act on children found by
 * name, the overlay or the screen manager. Axis values pass through HandleAxis, whose checks come
 * before the derived class's ApplyAxisValue. Delayed closing comes back into the same method
 * through a timer.
 */
#include "game/framework/StepWidgetKinds.h"

#include "game/central/CentralAccess.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/DrawableRenderTarget.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"

namespace {

template <std::size_t N>
bool AnyKeyHeld(ObjectBase* context, const char* const (&keys)[N]) {
  for (const char* key : keys)
    if (IsControlKeyHeld(context, NameValue(key))) return true;
  return false;
}

// Without a timer service the timer counts as not running, so a pending step is not held up.
bool TimerRunning(const ObjectBase* context, TimerHandle handle) {
  TimerService* timers = GetWorldTimerService(context);
  return timers && timers->IsTimerActive(handle);
}

}  // namespace

// The linked widget takes precedence, so a step still reaches it when forwarding is null. The
// false passed to Raise means pressed, not released.
void ForwardPrimaryStep(GameWidgetBase* forwarding, GameWidgetBase* linked, bool positive) {
  GameWidgetBase* target = linked ? linked : forwarding;
  if (!target) return;
  if (positive) GameWidgetBase::FirePrimaryPositiveEvent.Raise(target, false);
  else GameWidgetBase::FirePrimaryNegativeEvent.Raise(target, false);
}

void KeySteppingWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  if (!StepPending || TimerRunning(this, StepTimer)) return;
  const bool negative = AnyKeyHeld(this, kNegativeKeys);
  // Negative wins when keys of both sets are held, so one tick never steps both ways.
  const bool positive = !negative && AnyKeyHeld(this, kPositiveKeys);
  if (!negative && !positive) return;
  ForwardPrimaryStep(ParentWidget.Get(), LinkedWidget.Get(), positive);
  RemoveTopOverlayTextEntries(this, kStepOverlayEntries);
  // Clearing the flag makes a held key step once per pending request instead of on every tick.
  // Until a key is held the request stays pending.
  StepPending = 0;
}

bool AxisHandlerWidget::HandleAxis(float value) {
  if (AnyKeyHeld(this, kHoldKeys) || value == 0.0f || !GetHubInputDeviceFlag(this)) return false;
  ApplyAxisValue(value);
  return true;
}

Widget* AxisResizeWidget::GetDrawingChild() {
  if (!DrawingChild.Get()) DrawingChild = FindChildByName(NameValue(kDrawingName));
  return DrawingChild.Get();
}

void AxisResizeWidget::ApplyAxisValue(float value) {
  Widget* drawing = GetDrawingChild();
  // Only a child in a free placement slot has a size to change here; in another kind of slot the
  // value has no effect.
  auto* slot = drawing ? CastObject<FreePlacementSlot>(drawing->GetSlot()) : nullptr;
  if (!slot) return;
  WidgetVector2 size = slot->GetSize();
  // The reference points into the local copy of the size, so nothing changes on the slot until
  // SetSize. A width of 10 with a value of -3 gives 10 - 12 = -2, which is held at 0.
  float& side = Axis == 0 ? size.X : size.Y;
  side += value * kFactor;
  if (side < 0.0f) side = 0.0f;
  slot->SetSize(size);
}

void AxisRefreshWidget::ApplyAxisValue(float value) {
  // Stored before the update so that drawing triggered by UpdateResource can read the new value;
  // it is kept even without a bound canvas.
  LastValue = value;
  if (DrawableRenderTarget* resource = BoundResource.Get()) resource->UpdateResource();
}

void DoneMarkingMenu::NavigateBack() {
  GameWidgetBaseTwo::NavigateBack();
  // Asked for after the base step, so the flag is cleared on the widget that is current once going
  // back has run.
  if (GameWidgetBase* current = GetScreenManagerCurrentWidget(GetScreenManager())) current->ShownPending = 0;
  Done = 1;
}

void OpeningPanelWidget::OpenStep() {
  // The pending flag governs only the status text; the refresh, the panels and the fade run on
  // each call.
  if (OpenPending)
    if (auto* status = CastObject<TextWidget>(FindChildByName(NameValue(kStatusName))))
      status->SetText(DisplayText(WideText(kStatusText)));
  RefreshEvent.Raise(this);
  // Looked up after the refresh event, so panels its handlers add or replace are the ones shown.
  Widget* panels[2] = {FindChildByName(NameValue(kPanelNames[0])), FindChildByName(NameValue(kPanelNames[1]))};
  for (Widget* panel : panels)
    if (panel) panel->SetVisibility(WidgetVisibility_Visible);
  if (panels[1]) {
    // The target depends on the opacity at this moment: 0.8 fades to 0.4, and a second call after
    // that fades from 0.4 to 0.2.
    const float opacity = panels[1]->GetRenderOpacity();
    AddWidgetOpacityEntry(panels[1], NameValue(kFadeName), opacity, opacity * 0.5f, kFadeSeconds);
  }
  RunScreenManagerPendingCallable(GetScreenManager());
  OpenPending = 0;
}

void SavedOptionsDisplay::ShowSavedOptions() {
  GameSaveData* save = GetCurrentSaveData();
  if (!save) return;
  if (auto* count = CastObject<TextWidget>(FindChildByName(NameValue(kCountName))))
    count->SetText(DisplayText(WideText::FromUtf8(std::to_string(save->Options.OptionInt))));
  const int32_t word = save->Options.ProgressLevel;
  SetChildNumberText(&word);
}

void SavedOptionsDisplay::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  ShowSavedOptions();
}

// With a delay of 2 the first call starts the timer and returns; when it is due, the call with 0
// skips the timer part and closes. Zero and negative delays close at once.
void ClosingWidget::CloseAfter(float delay) {
  if (DropOverlayTexts) RemoveTopOverlayTextEntries(this, kStepOverlayEntries);
  if (delay > 0.0f) {
    TimerService* timers = GetWorldTimerService(this);
    if (timers && !timers->IsTimerActive(CloseTimer)) {
      // Held weakly because the widget may be destroyed before the timer is due.
      WeakObjectPtr<ClosingWidget> self(this);
      timers->StartTimer(CloseTimer, TimerCallable(this, [self] {
                           if (ClosingWidget* widget = self.Get()) widget->CloseAfter(0.0f);
                         }),
                         delay, false);
      return;
    }
    // Only a missing timer service gets past this line, and the widget then closes immediately
    // instead of staying open for good.
    if (timers) return;  // already counting down
  }
  // Read before the removal, because the widget is handed to this parent after it has left it.
  GameWidgetBase* parent = ParentWidget.Get();
  RemoveWidgetFromParent();
  HandToCategoryScreen(parent, this);
  SetHubStateFlag(this, true);
}

GW_DESCRIBE_CLASS(KeySteppingWidget, d) { d.Member("StepPending", &KeySteppingWidget::StepPending); }
GW_DESCRIBE_CLASS(AxisHandlerWidget, d) { d.Function("HandleAxis", &AxisHandlerWidget::HandleAxis, {"Value"}); }
GW_DESCRIBE_CLASS(AxisResizeWidget, d) { d.Member("Axis", &AxisResizeWidget::Axis); }
GW_DESCRIBE_CLASS(AxisRefreshWidget, d) { d.Member("LastValue", &AxisRefreshWidget::LastValue); }
GW_DESCRIBE_CLASS(DoneMarkingMenu, d) { d.Member("Done", &DoneMarkingMenu::Done); }
GW_DESCRIBE_CLASS(OpeningPanelWidget, d) {
  d.Member("OpenPending", &OpeningPanelWidget::OpenPending);
  d.Event(OpeningPanelWidget::RefreshEvent);
  d.Function("OpenStep", &OpeningPanelWidget::OpenStep);
}
GW_DESCRIBE_CLASS(SavedOptionsDisplay, d) { d.Function("ShowSavedOptions", &SavedOptionsDisplay::ShowSavedOptions); }
GW_DESCRIBE_CLASS(ClosingWidget, d) {
  d.Member("DropOverlayTexts", &ClosingWidget::DropOverlayTexts);
  d.Function("CloseAfter", &ClosingWidget::CloseAfter, {"Delay"});
}
