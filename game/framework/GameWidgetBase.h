#pragma once
// GameWidgetBase: the base of the game's widgets. It keeps a weak reference to the screen manager
// of its world's hub (cached on first use), its own z-order and add-to-screen flag, the parent
// widget that navigation links it to, and the state of a show: Show makes the widget the
// manager's current widget, hides its alpha and marks it shown-pending; the first settled tick
// reports its geometry, the next one completes the show (OnShown restores the alpha, or a
// fade-in raises it).
//
// The tree set-up (BaseInitialize, the toolkit's one-time initialise) gives every text of the
// tree the manager's owner font, records it for shrink-to-fit and links the game widgets inside
// the tree to this one. While FitHeight or FitWidth is set, each settled tick lowers the font of
// every recorded text that overflows its available size by one unit (hiding it meanwhile) until
// all fit. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/Objects.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/ui/FontRecord.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UserWidget.h"

class FontAsset;
class ScreenManager;
struct ClassRecord;

class GameWidgetBase : public UserWidget {
  GW_CLASS(GameWidgetBase, UserWidget)

 public:
  // The widget's script events (no native body; the event log records them).
  static inline const ScriptEvent<void()> StartedEvent{"StartedEvent"};
  static inline const ScriptEvent<void()> ShownEvent{"ShownEvent"};
  // Raised once after each show, on the first settled frame, with that frame's geometry.
  static inline const ScriptEvent<void(WidgetGeometry)> FirstGeometryEvent{"FirstGeometryEvent", {"Geometry"}};
  // Raised by SetAsActiveScreen with whether the widget became the root menu's active screen.
  static inline const ScriptEvent<void(bool)> ActiveScreenChangedEvent{"ActiveScreenChangedEvent", {"Active"}};
  static inline const ScriptEvent<void()> FirstAnswerEvent{"FirstAnswerEvent"};
  static inline const ScriptEvent<void()> SecondAnswerEvent{"SecondAnswerEvent"};
  static inline const ScriptEvent<bool()> QueryOpenMenuBackEvent{"QueryOpenMenuBackEvent"};
  // Raised when the widget stops being the screen the player works in.
  static inline const ScriptEvent<void()> ScreenDeactivatedEvent{"ScreenDeactivatedEvent"};
  void FireScreenDeactivatedEvent() { ScreenDeactivatedEvent.Raise(this); }
  // Its native step: a widget the player leaves goes off the screen as its close takes it
  // (HideAndPrompt), so a screen left for another no longer stays drawn beneath it; a widget
  // already hidden is left alone. The script side still hears the event.
  void HandleScreenDeactivated();
  // The menu input the screen manager routes to the one widget that should receive it.
  static inline const ScriptEvent<void()> FireConfirmEvent{"FireConfirmEvent"};
  static inline const ScriptEvent<void()> FireBackEvent{"FireBackEvent"};
  static inline const ScriptEvent<void(bool)> FirePrimaryNegativeEvent{"FirePrimaryNegativeEvent", {"Released"}};
  static inline const ScriptEvent<void(bool)> FirePrimaryPositiveEvent{"FirePrimaryPositiveEvent", {"Released"}};
  static inline const ScriptEvent<void(bool)> FireSecondaryNegativeEvent{"FireSecondaryNegativeEvent", {"Released"}};
  static inline const ScriptEvent<void(bool)> FireSecondaryPositiveEvent{"FireSecondaryPositiveEvent", {"Released"}};

  // Shrink-to-fit stops lowering a text's font at this size (our choice of the lower bound: a
  // text that cannot fit even then is shown at it and the fitting ends).
  static constexpr int32_t kMinimumFitFontSize = 6;
  // The available size of a text that sits neither in a placed panel nor in an option row (our
  // choice: large enough that such a text never counts as overflowing on a 1280 x 720 screen).
  static constexpr float kDefaultFitSize = 4096.0f;

  // The screen manager of the widget's world's hub; cached once found (null without a hub).
  ScreenManager* GetScreenManager();
  // The manager's owner font; null without a manager (or without a font in its data).
  FontAsset* GetOwnerFont();
  bool IsStartEventPending() const { return StartPending != 0; }

  // The tree set-up, run once by the toolkit when the widget's tree exists: caches the manager,
  // runs the toolkit's initialise, adopts every widget of the tree, then OnTreeInitialized.
  void BaseInitialize() override;
  // One widget of the tree: a text is recorded for shrink-to-fit, given the owner font (when
  // ApplyOwnerFont is set and there is one) and its text set again in keyed form; a game widget
  // becomes a child of owner (listed once) with owner as its parent. Null is skipped.
  static void AdoptTreeWidget(GameWidgetBase* owner, Widget* visited);
  // Called last by the tree set-up; subclasses add their own steps.
  virtual void OnTreeInitialized() {}
  // The size text may fill when it does not sit in a placed panel: an option row answers its
  // content box (true); the base answers false (the default size applies).
  virtual bool GetFitAvailableSize(const TextWidget* text, WidgetVector2& available) const;

  // Places the widget (only when it sits in a FreePlacementSlot) at the anchor's placed position
  // plus anchorFactor times the anchor's size, less ownFactor times its own size; the sizes are
  // the placement sizes when useSlotSizes is set, else the measured ones. A null or dead anchor
  // places nothing.
  void PlaceNextToWidget(GameWidgetBase* anchor, WidgetVector2 anchorFactor, WidgetVector2 ownFactor, bool useSlotSizes);
  // The slot's size when placed freely; (0, 0) without a slot or panel; the parent panel's free
  // slot's size when that is not automatic; else the cached size.
  WidgetVector2 GetPlacementSize() const;
  // The layout scale times the free slot's position (size) when useSlot is set and the slot is
  // one; else times PlacedPosition (the measured size).
  WidgetVector2 GetScaledPosition(bool useSlot) const;
  WidgetVector2 GetScaledSize(bool useSlot) const;
  WidgetVector2 GetSlotPositionOrZero() const;
  // Appends the live user widgets of the context's world to out; a class deriving from
  // GameWidgetBase keeps only widgets of that class, any other class (or none) filters nothing.
  static void CollectWidgetsOfClass(ObjectBase* context, ClassRecord* cls, DynamicArray<Widget*>& out);
  // Where search (ignoring case) begins in the text's string set in its font at fontSize: the
  // width of its line up to it and the height of the lines down to it; (0, one line height)
  // when it does not occur.
  static WidgetVector2 MeasureTextBeforeMatch(const TextWidget* text, const WideText& search, float fontSize);
  // The size of text in the font at scale 1.
  static WidgetVector2 MeasureText(const WideText& text, const FontRecord& font);

  // Makes this widget (active) or nothing the root menu's active screen, then raises
  // ActiveScreenChangedEvent with active. Without a manager only the event is raised.
  void SetAsActiveScreen(bool active);
  // How -show-widget shows it: on the screen, then ShowWithFade(SwitchFadeSeconds).
  void ShowOnItsOwn() override;

  // Starts showing the widget (see the file comment); while the manager's message screen is
  // visible only the current widget is recorded.
  virtual void Show();
  virtual void ShowWithFade(float fadeSeconds);
  // Completes a show: the alpha comes back (unless a fade-in runs) and the manager's current
  // widget is cleared when it is this one.
  virtual void OnShown();
  // Hides the widget (collapsed, alpha back, no pending shown event); when the query event
  // answers true the message screen asks for confirmation with the two answer events.
  virtual void HideAndPrompt();
  // Makes the start-up events of Tick fire again.
  void RearmStartEvents() {
    SettledFlag = 0;
    StartPending = 1;
  }

  // The frame step: the base tick; the shown event (once the geometry was reported); the settle
  // test (a first frame does nothing more); then the start event, the geometry event, the fade
  // step and the shrink-to-fit step.
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // One shrink-to-fit step (see the file comment); clears both flags, then raises again the one
  // whose test found an overflow.
  void RunShrinkToFitStep();

  // The number text child (kNumberChildName, a text widget) shows the decimal form of the int;
  // nothing for a null value or without such a child.
  void ShowIntInChild(const int32_t* value);
  void SetChildNumberText(const int32_t* value) { ShowIntInChild(value); }
  // The name of the number text child (our choice).
  static constexpr const char* kNumberChildName = "Number";
  // The label text child (kLabelChildName, a text widget) shows the text as a keyed text (its
  // localised form); nothing without such a child.
  void SetChildText(const WideText& text);
  static constexpr const char* kLabelChildName = "Label";

  // The desired size becomes the cached desired size (what placement falls back on).
  virtual void CacheDesiredSize() { CachedDesiredSize = GetDesiredSize(); }

  // Whether a back step may return to where the widget was opened from (our choice: it always
  // may).
  virtual bool CanNavigateBack() const { return true; }
  // The restore step: a menu holding values of its own restores or re-applies them. Our choice
  // of when: the screen manager runs it for each open screen and its menus when it closes them
  // all at once, so a change left unconfirmed does not outlive the menus. Nothing by default.
  virtual void RestoreStep() {}

  // The answer handlers the message screen binds (they raise the two answer events).
  void RaiseFirstAnswer() { FirstAnswerEvent.Raise(this); }
  void RaiseSecondAnswer() { SecondAnswerEvent.Raise(this); }

  // Members, in order (the Describe block names the reflected ones).
  int32_t ZOrder = 0;
  WeakObjectRef Manager;  // the screen manager, once found
  uint8_t ApplyOwnerFont = 1;
  uint8_t SecondStyleByte = 1;
  DynamicArray<WeakObjectPtr<GameWidgetBase>> ChildWidgets;
  uint8_t SettledFlag = 0;
  uint8_t AddToScreenFlag = 0;
  uint8_t ShownPending = 0;
  uint8_t GeometryReported = 0;
  uint8_t StartPending = 1;
  float StoredOpacity = 1.0f;
  float FadeDuration = 0.0f;
  float FadeTimeLeft = 0.0f;
  WeakObjectPtr<GameWidgetBase> ParentWidget;
  WidgetVector2 ScreenPosition;
  WidgetVector2 CachedDesiredSize;  // the cached size GetPlacementSize falls back on
  WidgetVector2 PlacedPosition;     // the position PlaceNextToWidget gave last
  DynamicArray<WeakObjectPtr<TextWidget>> AutoFitTexts;  // every text of the tree, in visit order
  uint8_t FitHeight = 0;
  uint8_t FitWidth = 0;
  // The fade time of a show by -show-widget (class data sets it; 0: no fade).
  float SwitchFadeSeconds = 0.0f;
};

// The widget when it is still usable (not freed, not being destroyed), else null: the manager and
// the widgets hold one another by plain pointers that the object system does not clear.
template <class T>
T* LiveWidget(T* widget) {
  return IsObjectUsable(widget) ? widget : nullptr;
}
