/*
 * The handlers turn press and release events into held flags, arrow colours, a raised event or a
 * call back into the screen manager. The describe blocks at the end tie each handler to the event
 * that GameWidgetBase declares for it, so a new handler needs an entry there too. The routing
 * widgets share ClearActiveScreen, which has to run before the manager routes the step. Arrows are
 * looked up when the tree is initialized and held weakly, so a missing one simply goes uncoloured.
 */
#include "game/screens/NavigationWidgets.h"

#include "game/framework/WidgetInputHandlers.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"

namespace {
// Clears the root menu's active screen so the manager's routing reaches the root menu.
ScreenManager* ClearActiveScreen(GameWidgetBase* widget) {
  ScreenManager* manager = widget->GetScreenManager();
  if (manager) manager->SetRootMenuActiveScreen(nullptr);
  // Returned even when null, so a caller can clear and route within one condition.
  return manager;
}
}  // namespace

void RouteBackWidget::HandlePrimaryNegative(bool released) {
  StateA = 0;
  StateB = 0;
  // The released flag is passed on as it came, so this widget routes the release as well as the
  // press.
  if (ScreenManager* manager = ClearActiveScreen(this)) manager->RoutePrimaryNegative(released);
}

// Either event on one side clears the other side, so the two flags are never 1 together: pressing
// negative gives 1 and 0, and pressing positive after that gives 0 and 1.
void PressTrackingWidget::HandlePrimaryNegative(bool released) {
  NegativeHeld = released ? 0 : 1;
  PositiveHeld = 0;
}

void PressTrackingWidget::HandlePrimaryPositive(bool released) {
  PositiveHeld = released ? 0 : 1;
  NegativeHeld = 0;
}

// Turning the widget on or off forgets what was held, so no direction stays marked across the
// change.
void PressTrackingWidget::SetDisabled(uint8_t disabled) {
  Disabled = disabled;
  NegativeHeld = 0;
  PositiveHeld = 0;
}

void ValueStepperWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  PreviousArrow = FindChildByName(NameValue(kPreviousArrowName));
  NextArrow = FindChildByName(NameValue(kNextArrowName));
}

// Value is only read here: with Value 3, a step of -1 raises the event with 2 while the field
// still holds 3, unless a listener writes it. No limit is applied to the sum.
void ValueStepperWidget::Step(int32_t step, bool released, Widget* arrow) {
  if (Locked) return;
  // A release only restores the colour; the event and the cue belong to the press, so one push
  // makes one step.
  if (released) {
    if (arrow) arrow->SetColour(kNormalColour);
    return;
  }
  ValueChildEvent.Raise(this, Value + step);
  TriggerCueFor(StepCue.Get(), this);
  if (arrow) arrow->SetColour(kPressedColour);
}

void ValueStepperWidget::HandlePrimaryNegative(bool released) { Step(-1, released, PreviousArrow.Get()); }
void ValueStepperWidget::HandlePrimaryPositive(bool released) { Step(1, released, NextArrow.Get()); }

// A press sets the timer to -20 whatever it held before; a release leaves it as it is.
void HoldResetWidgetA::HandleSecondaryPositive(bool released) {
  if (!released) HoldTimer = kHoldRestart;
}

// The constant is shared with HoldResetWidgetA, so changing it there moves both timers.
void HoldResetWidgetB::HandleSecondaryPositive(bool released) {
  if (!released) HoldTimer = HoldResetWidgetA::kHoldRestart;
}

// Cleared goes to 0 on both events, while Held follows the input: 1 on press, 0 on release.
void HeldPairWidget::HandleSecondaryPositive(bool released) {
  Cleared = 0;
  Held = released ? 0 : 1;
}

// The child names are those of ValueStepperWidget, so renaming them there also changes what this
// widget finds.
void SecondaryRouteWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  ArrowA = FindChildByName(NameValue(ValueStepperWidget::kPreviousArrowName));
  ArrowB = FindChildByName(NameValue(ValueStepperWidget::kNextArrowName));
}

void SecondaryRouteWidget::HandleSecondaryPositive(bool released) {
  // Dropping releases here means the manager is sent presses alone, which is why the call below
  // passes a fixed false.
  if (Locked || released) return;
  for (Widget* arrow : {ArrowA.Get(), ArrowB.Get()})
    if (arrow) arrow->SetColour(kRoutedColour);
  if (ScreenManager* manager = ClearActiveScreen(this)) manager->RouteSecondaryPositive(false);
}

void RootRouteWidget::HandleSecondaryPositive(bool released) {
  if (released) return;
  if (ScreenManager* manager = ClearActiveScreen(this)) manager->RouteSecondaryPositive(false);
}

GW_DESCRIBE_CLASS(RouteBackWidget, d) {
  d.Member("StateA", &RouteBackWidget::StateA).Member("StateB", &RouteBackWidget::StateB);
  d.Event(GameWidgetBase::FirePrimaryNegativeEvent, &RouteBackWidget::HandlePrimaryNegative);
}

GW_DESCRIBE_CLASS(PressTrackingWidget, d) {
  d.Member("Disabled", &PressTrackingWidget::Disabled)
      .Member("NegativeHeld", &PressTrackingWidget::NegativeHeld)
      .Member("PositiveHeld", &PressTrackingWidget::PositiveHeld);
  d.Event(GameWidgetBase::FirePrimaryNegativeEvent, &PressTrackingWidget::HandlePrimaryNegative)
      .Event(GameWidgetBase::FirePrimaryPositiveEvent, &PressTrackingWidget::HandlePrimaryPositive);
  d.Function("SetDisabled", &PressTrackingWidget::SetDisabled, {"Disabled"});
}

GW_DESCRIBE_CLASS(ValueStepperWidget, d) {
  d.Member("Locked", &ValueStepperWidget::Locked).Member("Value", &ValueStepperWidget::Value);
  // ValueChildEvent has no handler because this widget raises it itself; the two events after it
  // are received.
  d.Event(ValueStepperWidget::ValueChildEvent)
      .Event(GameWidgetBase::FirePrimaryNegativeEvent, &ValueStepperWidget::HandlePrimaryNegative)
      .Event(GameWidgetBase::FirePrimaryPositiveEvent, &ValueStepperWidget::HandlePrimaryPositive);
}

GW_DESCRIBE_CLASS(HoldResetWidgetA, d) {
  d.Member("HoldTimer", &HoldResetWidgetA::HoldTimer);
  d.Event(GameWidgetBase::FireSecondaryPositiveEvent, &HoldResetWidgetA::HandleSecondaryPositive);
}

GW_DESCRIBE_CLASS(HoldResetWidgetB, d) {
  d.Member("HoldTimer", &HoldResetWidgetB::HoldTimer);
  d.Event(GameWidgetBase::FireSecondaryPositiveEvent, &HoldResetWidgetB::HandleSecondaryPositive);
}

GW_DESCRIBE_CLASS(HeldPairWidget, d) {
  d.Member("Cleared", &HeldPairWidget::Cleared).Member("Held", &HeldPairWidget::Held);
  d.Event(GameWidgetBase::FireSecondaryPositiveEvent, &HeldPairWidget::HandleSecondaryPositive);
}

GW_DESCRIBE_CLASS(SecondaryRouteWidget, d) {
  d.Member("Locked", &SecondaryRouteWidget::Locked);
  d.Event(GameWidgetBase::FireSecondaryPositiveEvent, &SecondaryRouteWidget::HandleSecondaryPositive);
}

GW_DESCRIBE_CLASS(RootRouteWidget, d) {
  d.Event(GameWidgetBase::FireSecondaryPositiveEvent, &RootRouteWidget::HandleSecondaryPositive);
}
