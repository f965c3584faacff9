#pragma once
// CategoryLinkedPopup: the popup a category screen shows over its data screen's item list. The
// first axis dismisses it (unless a dismissal is already running or the player uses the other
// input device) and, over the first category screen, passes the step on to the linked list.
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/TimerService.h"

class CategoryDataScreen;

class CategoryLinkedPopup : public GameWidgetBase {
  GW_CLASS(CategoryLinkedPopup, GameWidgetBase)

 public:
  // The delay of a dismissal by the axis (our choice).
  static constexpr float kDismissDelay = 0.25f;

  // Takes the popup off its parent, hands its asset to the linked screen's item list and starts
  // the dismiss timer, during which the axis is ignored.
  void Dismiss(float delay);
  bool IsDismissing() const;
  void HandlePrimaryNegative(bool released);
  void HandlePrimaryPositive(bool released);

  WeakObjectPtr<CategoryDataScreen> LinkedScreen;
  WeakObjectRef Asset;
  TimerHandle DismissTimer;

 private:
  void OnDismissTimer() { DismissTimer = TimerHandle(); }
  void Step(bool positive, bool released);
};

// The linked popup a completion entry viewer replaces (CompletionEntryViewer::ReplaceLinkedScreen):
// only classes of this kind replace the one shown. Its timer, screen and asset stand in its base.
class WidgetVariantB : public CategoryLinkedPopup {
  GW_CLASS(WidgetVariantB, CategoryLinkedPopup)
};

// The first axis's step (with released false) raised on the item list of the linked data screen.
void ForwardPrimaryNegativeToLinked(CategoryLinkedPopup* widget);
void ForwardPrimaryPositiveToLinked(CategoryLinkedPopup* widget);
// The item list of the linked data screen takes a reference to the object as its asset (a null
// object clears it); nothing without a linked screen or list.
void AssignLinkedWidgetAsset(CategoryLinkedPopup* widget, ObjectBase* object);
