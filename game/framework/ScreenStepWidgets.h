#pragma once
// Screens and widgets defined by a back, focus or flag step, and small operations: the back-step
// screen (one of several leave steps, chosen by its data), flag handlers, the fading screen, the
// fade pair, the keyed entry, the panel-entry lookup and the screen relation test. Each step that
// needs the screen manager does nothing of it without one. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "runtime/math/LinearColour.h"
#include "runtime/reflect/DisplayText.h"

class IndexedWidget;
class Panel;

// How a back-step screen leaves (BackStep), and what it does when it loses focus.
enum class BackStepStyle : uint8_t {
  ClearAndNotify = 0,     // clears its state bytes and the active screen; raises its active-screen event (false)
  ClearAndRouteBack = 1,  // clears its state bytes and the active screen; routes back
  HighlightOffAndRouteBack = 2,  // its image's highlight scalar to 0, clears the active screen, routes back
  RouteBackAndDeactivate = 3,    // clears the active screen, routes back, raises its deactivated event
  HandOverToFirstChild = 4,      // its first game widget child becomes the active screen; it leaves its parent
  RouteBack = 5,                 // clears the active screen, routes back
  HidePrompt = 6,                // hides the manager's prompt screen
  PopOverlayThenParentBack = 7,  // with PopOverlay, drops the overlay's top three texts; its parent's back event
};

class BackStepScreen : public GameWidgetBase {
  GW_CLASS(BackStepScreen, GameWidgetBase)

 public:
  // Our choices: the highlight image's name and scalar, the two children whose colours a focus
  // loss restores, and their default colour.
  static inline const char* const kImageName = "HighlightImage";
  static inline const char* const kHighlightScalar = "Highlight";
  static inline const char* const kColourChildNames[2] = {"FrameA", "FrameB"};
  static constexpr LinearColour kDefaultColour{1.0f, 1.0f, 1.0f, 1.0f};

  void BackStep();
  // Unless locked: with RestoreOnFocusLoss the two children take their default colour; with
  // either focus flag the active screen is cleared and the second navigation axis is routed
  // negatively.
  void BaseFocusLost() override;

  uint8_t Style = 0;  // a BackStepStyle
  uint8_t StateA = 0;
  uint8_t StateB = 0;
  uint8_t Locked = 0;
  uint8_t RestoreOnFocusLoss = 0;
  uint8_t RouteOnFocusLoss = 0;
  uint8_t PopOverlay = 0;
};

// Flag handlers bound by name: the flag with one of two events; a float reset to 20 when the
// flag is false; the negated flag stored and answered.
class FlagHandlerWidget : public GameWidgetBase {
  GW_CLASS(FlagHandlerWidget, GameWidgetBase)

 public:
  static constexpr float kResetValue = 20.0f;
  static inline const ScriptEvent<void()> FlagSetEvent{"FlagSetEvent"};
  static inline const ScriptEvent<void()> FlagClearedEvent{"FlagClearedEvent"};
  void SetFlagWithEvent(bool flag);
  void ResetValueWhenFalse(bool flag) {
    if (!flag) Value = kResetValue;
  }
  bool StoreNegated(bool flag) {
    Negated = !flag;
    return Negated;
  }
  // A getter of its count and a clear that answers 0.
  int32_t GetCount() const { return Count; }
  int32_t ClearCount() {
    Count = 0;
    return 0;
  }

  bool Flag = false;
  bool Negated = false;
  float Value = 0.0f;
  int32_t Count = 0;
};

// Fades out by the opacity given; at zero, when set to close, it removes itself and closes the
// manager's side screen.
class FadingScreen : public GameWidgetBase {
  GW_CLASS(FadingScreen, GameWidgetBase)

 public:
  void FadeBy(float opacity);
  uint8_t CloseAtZero = 1;
};

// Tints two children by a fading value and starts that fade over its fade time.
class FadePairWidget : public GameWidgetBase {
  GW_CLASS(FadePairWidget, GameWidgetBase)

 public:
  static inline const char* const kChildNames[2] = {"FadeA", "FadeB"};  // our choice
  static inline const char* const kFadeEntryName = "PairFade";         // our choice
  void StartFade(float value);
  float FadeSeconds = 0.5f;  // our choice
};

// An entry's key and label: forwards its entry event with the entry's data and, when enabled,
// shows the label in its text child.
class KeyedEntryWidget : public GameWidgetBase {
  GW_CLASS(KeyedEntryWidget, GameWidgetBase)

 public:
  static inline const char* const kLabelName = "EntryLabel";  // our choice
  static inline const ScriptEvent<void(int32_t)> EntryEvent{"EntryEvent", {"Key"}};
  void Forward();
  // A copy of the label child's display text (empty without it).
  DisplayText CopyLabelText();

  int32_t EntryKey = 0;
  DisplayText EntryLabel;
  uint8_t Enabled = 1;
  WeakObjectRef Pointer;  // the pointer field a setter stores
  void SetPointer(ObjectBase* object) { Pointer = WeakObjectRef(object); }
};

// Makes popup rows: a widget of the class asked for, kept only when it is a popup text row; the
// placeholder child then leaves, the row shows, the marker child moves to its fixed place and the
// row joins the row panel, centred across.
class PopupRowHost : public GameWidgetBase {
  GW_CLASS(PopupRowHost, GameWidgetBase)

 public:
  // Our choices: the child names and the marker's place.
  static inline const char* const kPanelName = "RowPanel";
  static inline const char* const kPlaceholderName = "Placeholder";
  static inline const char* const kMarkerName = "RowMarker";
  static constexpr WidgetVector2 kMarkerPlace{8.0f, 8.0f};
  // The new row, or null (a class that makes no popup row makes nothing that stays).
  GameWidgetBase* MakePopupRow(ClassRecord* rowClass);
};

// The child at the index of the panel when it is an IndexedWidget; null otherwise.
IndexedWidget* GetIndexedPanelEntry(Panel* panel, int32_t index);

// How two widgets' screens relate: 0 when both share their root screen, 1 when the manager's
// current screens hold the widget's root screen, 2 otherwise (also for a null widget).
int32_t GetScreenRelation(Widget* widget, Widget* other, const DynamicArray<Widget*>& currentScreens);
