#pragma once
// GameWidgetBase: the base of the game's widgets. It keeps a pointer to the screen manager of
// its world's hub (cached on first use), its own z-order and add-to-screen flag, the parent
// widget that navigation links it to, and the state of a show: Show makes the widget the
// manager's current widget, hides its alpha and marks it shown-pending; the first settled tick
// reports its geometry, the next one completes the show (OnShown restores the alpha, or a
// fade-in raises it). Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/ui/UserWidget.h"

class ScreenManager;

class GameWidgetBase : public UserWidget {
  GW_CLASS(GameWidgetBase, UserWidget)

 public:
  // The widget's script events (no native body; the event log records them).
  static inline const ScriptEvent<void()> StartedEvent{"StartedEvent"};
  static inline const ScriptEvent<void()> ShownEvent{"ShownEvent"};
  static inline const ScriptEvent<void()> FirstAnswerEvent{"FirstAnswerEvent"};
  static inline const ScriptEvent<void()> SecondAnswerEvent{"SecondAnswerEvent"};
  static inline const ScriptEvent<bool()> QueryOpenMenuBackEvent{"QueryOpenMenuBackEvent"};
  // Raised when the widget stops being the screen the player works in.
  static inline const ScriptEvent<void()> ScreenDeactivatedEvent{"ScreenDeactivatedEvent"};
  void FireScreenDeactivatedEvent() { ScreenDeactivatedEvent.Raise(this); }
  // The menu input the screen manager routes to the one widget that should receive it.
  static inline const ScriptEvent<void()> FireConfirmEvent{"FireConfirmEvent"};
  static inline const ScriptEvent<void()> FireBackEvent{"FireBackEvent"};
  static inline const ScriptEvent<void(bool)> FirePrimaryNegativeEvent{"FirePrimaryNegativeEvent", {"Released"}};
  static inline const ScriptEvent<void(bool)> FirePrimaryPositiveEvent{"FirePrimaryPositiveEvent", {"Released"}};
  static inline const ScriptEvent<void(bool)> FireSecondaryNegativeEvent{"FireSecondaryNegativeEvent", {"Released"}};
  static inline const ScriptEvent<void(bool)> FireSecondaryPositiveEvent{"FireSecondaryPositiveEvent", {"Released"}};

  // The screen manager of the widget's world's hub; cached once found (null without a hub).
  ScreenManager* GetScreenManager();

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

  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  // The answer handlers the message screen binds (they raise the two answer events).
  void RaiseFirstAnswer() { FirstAnswerEvent.Raise(this); }
  void RaiseSecondAnswer() { SecondAnswerEvent.Raise(this); }

  // Members, in order (the Describe block names the reflected ones).
  int32_t ZOrder = 0;
  ScreenManager* Manager = nullptr;
  uint8_t ApplyOwnerFont = 1;
  uint8_t SecondStyleByte = 1;
  DynamicArray<GameWidgetBase*> ChildWidgets;
  uint8_t SettledFlag = 0;
  uint8_t AddToScreenFlag = 0;
  uint8_t ShownPending = 0;
  uint8_t GeometryReported = 0;
  uint8_t StartPending = 1;
  float StoredOpacity = 1.0f;
  float FadeDuration = 0.0f;
  float FadeTimeLeft = 0.0f;
  GameWidgetBase* ParentWidget = nullptr;
  WidgetVector2 ScreenPosition;
  WidgetVector2 CachedDesiredSize;
};

// The widget when it is still usable (not freed, not being destroyed), else null: the manager and
// the widgets hold one another by plain pointers that the object system does not clear.
template <class T>
T* LiveWidget(T* widget) {
  return IsObjectUsable(widget) ? widget : nullptr;
}
