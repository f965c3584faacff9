#pragma once
// Game widgets defined by a key, axis, open or close step: the key-stepping widget, the two axis
// handlers, the done-marking menu, the opening panel, the saved-options display and the closing
// widget. Each step that needs a player control, an overlay, a hub or a screen manager skips that
// part without one. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/world/TimerHandle.h"

class DrawableRenderTarget;

// Overlay texts a pending step drops (the three the step's prompt added).
inline constexpr int32_t kStepOverlayEntries = 3;

// While its timer is not running and a step is pending, a held key of the first set steps its
// linked widget negatively and one of the second set positively (through its parent, which
// forwards it), then the overlay's top three texts go and the step is done.
class KeySteppingWidget : public GameWidgetBase {
  GW_CLASS(KeySteppingWidget, GameWidgetBase)

 public:
  // Our choices: the two key sets.
  static inline const char* const kNegativeKeys[] = {"Left", "Gamepad_DPad_Left"};
  static inline const char* const kPositiveKeys[] = {"Right", "Gamepad_DPad_Right"};
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  uint8_t StepPending = 0;
  TimerHandle StepTimer;
  WeakObjectPtr<GameWidgetBase> LinkedWidget;
};

// Raises the primary step event (positive or negative, pressed) on the linked widget, or on the
// forwarding widget itself without one: how a parent forwards a step to the widget linked to it.
void ForwardPrimaryStep(GameWidgetBase* forwarding, GameWidgetBase* linked, bool positive);

// An axis handler: unless one of its hold keys is down, a non-zero value while the hub's input
// mode flag is set is applied (ApplyAxisValue).
class AxisHandlerWidget : public GameWidgetBase {
  GW_CLASS(AxisHandlerWidget, GameWidgetBase)

 public:
  static inline const char* const kHoldKeys[] = {"LeftShift", "Gamepad_LeftTrigger"};  // our choice
  // Answers whether the value was applied.
  bool HandleAxis(float value);

 protected:
  virtual void ApplyAxisValue(float value) = 0;
};

// Resizes its named child's drawing along one axis (0: width, else height) by the value times
// its factor.
class AxisResizeWidget : public AxisHandlerWidget {
  GW_CLASS(AxisResizeWidget, AxisHandlerWidget)

 public:
  static inline const char* const kDrawingName = "Drawing";  // our choice
  static constexpr float kFactor = 4.0f;                     // our choice: pixels per unit of axis
  Widget* GetDrawingChild();

  int32_t Axis = 0;
  WeakObjectPtr<Widget> DrawingChild;

 protected:
  void ApplyAxisValue(float value) override;
};

// Redraws its bound canvas with the value kept as its last value.
class AxisRefreshWidget : public AxisHandlerWidget {
  GW_CLASS(AxisRefreshWidget, AxisHandlerWidget)

 public:
  float LastValue = 0.0f;
  WeakObjectPtr<DrawableRenderTarget> BoundResource;

 protected:
  void ApplyAxisValue(float value) override;
};

// A menu whose back step, after the base, clears the shown-pending flag of the manager's current
// widget and marks itself done.
class DoneMarkingMenu : public GameWidgetBaseTwo {
  GW_CLASS(DoneMarkingMenu, GameWidgetBaseTwo)

 public:
  void NavigateBack() override;
  uint8_t Done = 0;
};

// Opens its two panels: a pending open shows the status text, runs its refresh, shows both
// panels, fades the second to half its opacity and runs the manager's pending callable once.
class OpeningPanelWidget : public GameWidgetBase {
  GW_CLASS(OpeningPanelWidget, GameWidgetBase)

 public:
  // Our choices: the child names, the 8-character status text, the fade's name and length.
  static inline const char* const kStatusName = "Status";
  static inline const char* const kPanelNames[2] = {"PanelA", "PanelB"};
  static inline const char16_t* const kStatusText = u"Opening.";
  static inline const char* const kFadeName = "OpenFade";
  static constexpr float kFadeSeconds = 0.5f;
  static inline const ScriptEvent<void()> RefreshEvent{"OpenRefreshEvent"};
  void OpenStep();

  uint8_t OpenPending = 0;
};

// Shows the saved options' count (OptionInt) in its count text and the 16-bit progress word
// through the number child (SetChildNumberText).
class SavedOptionsDisplay : public GameWidgetBase {
  GW_CLASS(SavedOptionsDisplay, GameWidgetBase)

 public:
  static inline const char* const kCountName = "CountText";  // our choice
  void ShowSavedOptions();
  void OnTreeInitialized() override;
};

// Closes after a delay: with DropOverlayTexts the overlay's top three texts go; a positive delay
// starts its one-shot timer (unless it runs, which then calls CloseAfter(0) once due); otherwise
// it leaves its parent, hands itself to its category screen parent and sets the hub's state flag.
class ClosingWidget : public GameWidgetBase {
  GW_CLASS(ClosingWidget, GameWidgetBase)

 public:
  void CloseAfter(float delay);

  uint8_t DropOverlayTexts = 0;
  TimerHandle CloseTimer;
};
