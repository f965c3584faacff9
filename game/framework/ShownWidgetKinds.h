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

class ImageWidget;

// A prompt that answers the player's menu keys once it is shown: the first completed show binds
// its three handlers, under three fixed actions, into the input list of the player's screen
// overlay (once; HandlersBound records it). Each handler raises the prompt's event of that
// answer while the prompt is visible.
class InputPromptWidget : public GameWidgetBase {
  GW_CLASS(InputPromptWidget, GameWidgetBase)

 public:
  // The three actions (our choice: the overlay's menu keys).
  static constexpr const char* kAcceptAction = "MenuConfirm";
  static constexpr const char* kDeclineAction = "MenuBack";
  static constexpr const char* kDismissAction = "MenuEscape";
  static inline const ScriptEvent<void()> PromptAcceptedEvent{"PromptAcceptedEvent"};
  static inline const ScriptEvent<void()> PromptDeclinedEvent{"PromptDeclinedEvent"};
  static inline const ScriptEvent<void()> PromptDismissedEvent{"PromptDismissedEvent"};

  void OnShown() override;
  void OnAccept();
  void OnDecline();
  void OnDismiss();

  uint8_t HandlersBound = 0;
};

// Shows the progress catalogue's latest unlock once shown: its image child's material takes the
// unlock's picture and count and the child is shown (visibility 3); without an unlock the child is
// collapsed (visibility 1).
class UnlockSummaryWidget : public GameWidgetBase {
  GW_CLASS(UnlockSummaryWidget, GameWidgetBase)

 public:
  // Our choices: the image child's name and the material's two parameters.
  static constexpr const char* kImageChildName = "SummaryImage";
  static constexpr const char* kTextureParameter = "UnlockTexture";
  static constexpr const char* kCountParameter = "UnlockCount";

  void OnShown() override;
  ImageWidget* GetImageChild();

 private:
  WeakObjectPtr<ImageWidget> image_;
};
