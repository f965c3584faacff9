/*
 * Dismisses the popup on a step of the first axis and, over the first category screen, repeats
 * that step on the linked data screen's item list. Both axis handlers lead into Step, which
 * filters the input, calls Dismiss and then forwards. The dismiss timer's handle is the only
 * record that a dismissal is running.
 */
#include "game/screens/CategoryLinkedPopup.h"

#include "game/central/CentralAccess.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/CategoryScreens.h"
#include "game/screens/CompletionEntryViewer.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/WorldQueries.h"

namespace {
bool UsesAlternativeInput() {
  // The codes are fetched only because the call fills them; the flag counts only when the call
  // succeeds.
  DynamicArray<LayoutCodeRecord> codes;
  bool alternative = false;
  return GetHubLayoutCodes(0, codes, alternative) && alternative;
}
void ForwardToLinked(CategoryLinkedPopup* widget, bool positive) {
  CategoryDataScreen* screen = widget ? widget->LinkedScreen.Get() : nullptr;
  CompletionEntryViewer* list = screen ? screen->GetListWidget() : nullptr;
  // A missing popup, linked screen or list ends here, so callers need no checks of their own.
  if (!list) return;
  if (positive) GameWidgetBase::FirePrimaryPositiveEvent.Raise(list, false);
  else GameWidgetBase::FirePrimaryNegativeEvent.Raise(list, false);
}
}  // namespace

void ForwardPrimaryNegativeToLinked(CategoryLinkedPopup* widget) { ForwardToLinked(widget, false); }
void ForwardPrimaryPositiveToLinked(CategoryLinkedPopup* widget) { ForwardToLinked(widget, true); }

void AssignLinkedWidgetAsset(CategoryLinkedPopup* widget, ObjectBase* object) {
  CategoryDataScreen* screen = widget ? widget->LinkedScreen.Get() : nullptr;
  if (CompletionEntryViewer* list = screen ? screen->GetListWidget() : nullptr) list->LinkedAsset = WeakObjectRef(object);
}

bool CategoryLinkedPopup::IsDismissing() const {
  const TimerService* timers = GetWorldTimerService(this);
  // Without a timer service this is false, so nothing holds back a second step.
  return timers && timers->IsTimerActive(DismissTimer);
}

void CategoryLinkedPopup::Dismiss(float delay) {
  // The popup binds no input of its own on the overlay, so there is none to remove.
  RemoveWidgetFromParent();
  AssignLinkedWidgetAsset(this, Asset.Get());
  // While this timer runs, Step ignores the axis: with a delay of 0.25 a press 0.1 seconds later
  // does nothing. OnDismissTimer then resets the handle.
  if (TimerService* timers = GetWorldTimerService(this))
    timers->StartTimer(DismissTimer, TimerCallable::Weak(this, &CategoryLinkedPopup::OnDismissTimer), delay, false, delay);
}

void CategoryLinkedPopup::Step(bool positive, bool released) {
  if (released || IsDismissing() || UsesAlternativeInput()) return;
  // The parent is read before the dismissal takes the popup off it.
  const bool overFirstCategory = CastObject<CategoryScreenOne>(ParentWidget.Get()) != nullptr;
  Dismiss(kDismissDelay);
  // Forwarded after Dismiss, so the list has already been given the popup's asset when the step
  // reaches it.
  if (overFirstCategory) positive ? ForwardPrimaryPositiveToLinked(this) : ForwardPrimaryNegativeToLinked(this);
}

void CategoryLinkedPopup::HandlePrimaryNegative(bool released) { Step(false, released); }
void CategoryLinkedPopup::HandlePrimaryPositive(bool released) { Step(true, released); }

GW_DESCRIBE_CLASS(CategoryLinkedPopup, d) {
  d.Event(GameWidgetBase::FirePrimaryNegativeEvent, &CategoryLinkedPopup::HandlePrimaryNegative)
      .Event(GameWidgetBase::FirePrimaryPositiveEvent, &CategoryLinkedPopup::HandlePrimaryPositive);
  d.Function("Dismiss", &CategoryLinkedPopup::Dismiss, {"Delay"});
}
GW_DESCRIBE_CLASS(WidgetVariantB, d) { (void)d; }
