#pragma once
// Small game widgets defined by what they add when a show completes (OnShown, after the base)
// or when they hide (HideAndPrompt, after the base).
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/WeakObjectPtr.h"

// Shows its named child game widget along with itself.
class ChildShowingWidget : public GameWidgetBase {
  GW_CLASS(ChildShowingWidget, GameWidgetBase)

 public:
  // The child's name in the widget's tree (our choice).
  static constexpr const char* kShownChildName = "ShownChild";
  // The child, found by name on first use and kept; null while missing or of another class.
  GameWidgetBase* GetShownChild();
  void OnShown() override;

 private:
  WeakObjectPtr<GameWidgetBase> shownChild_;
};

// Takes a fixed colour once shown.
class TintResetWidget : public GameWidgetBase {
  GW_CLASS(TintResetWidget, GameWidgetBase)

 public:
  // Our choice: plain white, opaque.
  static constexpr LinearColour kShownColour{1.0f, 1.0f, 1.0f, 1.0f};
  void OnShown() override;
};

// Starts over once shown: it settles again and raises its start event on the next settled frame.
class RestartingWidget : public GameWidgetBase {
  GW_CLASS(RestartingWidget, GameWidgetBase)

 public:
  void OnShown() override;
};

// The root menu's active screen while it is shown: hiding it clears the manager's active screen
// and raises ActiveScreenChangedEvent with false.
class ActiveScreenWidget : public GameWidgetBase {
  GW_CLASS(ActiveScreenWidget, GameWidgetBase)

 public:
  void HideAndPrompt() override;
};
