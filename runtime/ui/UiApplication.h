#pragma once
// UiApplication: the widget application: one per process while the engine runs (made when the
// engine starts, gone at the pre-exit). It holds each player's screen, overlays, keyboard focus and
// pointer state, routes input to the widgets, and runs the toolkit's frame steps:
//   UpdateInput            (frame, before the engine tick)  queued pointer and key events routed
//   UpdateFrame(delta)     (frame, before the engine tick)  layout pass, then Tick of screen widgets
//   ApplyReply(...)        (frame, after the engine tick)   the pending reply of each player
//   PostTickUpdate(true)   (frame, after the engine tick)   layout again, then the overlay draw pass
// None of them runs on idle frames. Game thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "core/InputReplyRecord.h"
#include "core/StdFunction.h"
#include "core/StdUniquePtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/WidgetInputEvent.h"
#include "runtime/ui/WidgetPathDescription.h"
#include "runtime/ui/WidgetScreen.h"

class ObjectBase;
class ScreenOverlayBase;
class Widget;

class UiApplication {
 public:
  // The headless screen size (our choice; -res=WxH changes it).
  static constexpr int32_t kDefaultScreenWidth = 1280;
  static constexpr int32_t kDefaultScreenHeight = 720;

  // The application when one exists, else null.
  static UiApplication* Find();
  // The application, made on first request.
  static UiApplication& Get();
  // Ends the application (screens, overlays and focus are forgotten; widgets live on).
  static void Shutdown();

  // Screens.
  WidgetScreen& GetScreen(int32_t playerIndex);
  WidgetScreen* FindScreen(int32_t playerIndex);
  WidgetVector2 GetScreenSize() const { return screenSize_; }
  void SetScreenSize(int32_t width, int32_t height);
  // The player index of a player control object (0 until the input layer says otherwise).
  void SetPlayerIndexResolver(std::function<int32_t(const ObjectBase*)> resolver) { resolver_ = std::move(resolver); }
  int32_t ResolvePlayerIndex(const ObjectBase* playerControl) const;

  // The view a player's screen shows (the overlay's surface projects through it).
  void SetPlayerView(int32_t playerIndex, const ScreenProjection& view);
  ScreenProjection GetPlayerView(int32_t playerIndex);
  // The player control whose view the player's screen shows (the engine sets it each frame with
  // the view; null until then or once it is gone). The capture projects world widgets through it.
  void SetPlayerControl(int32_t playerIndex, ObjectBase* control) { players_[playerIndex].Control.Set(control); }
  ObjectBase* GetPlayerControl(int32_t playerIndex) const;

  // Overlays: drawn after the widgets of their player's screen, in the order they were added.
  void AddOverlay(int32_t playerIndex, ScreenOverlayBase* overlay);
  void RemoveOverlay(ScreenOverlayBase* overlay);
  // Adds the overlay unless the player has it already (its place is kept); overlays that have
  // gone are dropped.
  void ShowOverlay(int32_t playerIndex, ScreenOverlayBase* overlay);
  // The draw list of the player's latest overlay draw pass.
  const std::vector<DrawListEntry>& GetOverlayDrawList(int32_t playerIndex);

  // The live user widgets made in the world of the context object (or everywhere when it has no
  // world) that are of the class or derive from it.
  std::vector<Widget*> CollectWidgetsOfClass(const ObjectBase* worldContext, const ClassRecord* cls);
  void RegisterLiveWidget(Widget* widget);

  // Input entry points (the input layer calls these; tests may too). Pointer events hit-test the
  // player's screen: the innermost hit-testable widget under the point gets the event, and an
  // unhandled reply bubbles to its parents. Key events go to the focused widget and bubble.
  InputReplyRecord RoutePointerDown(const WidgetPointerEvent& event);
  InputReplyRecord RoutePointerUp(const WidgetPointerEvent& event);
  InputReplyRecord RoutePointerMove(const WidgetPointerEvent& event);
  InputReplyRecord RoutePointerWheel(const WidgetPointerEvent& event);
  InputReplyRecord RouteKeyDown(const WidgetKeyEvent& event);
  InputReplyRecord RouteKeyUp(const WidgetKeyEvent& event);
  // Queued forms, routed by UpdateInput on the next frame.
  void QueuePointerEvent(int kind, const WidgetPointerEvent& event);  // 0 down, 1 up, 2 move, 3 wheel
  void QueueKeyEvent(bool down, const WidgetKeyEvent& event);
  // The pointer from the input layer's mouse keys: the axes "MouseX" and "MouseY" move a cursor
  // kept here by their value (screen pixels, y downwards; our choice), kept on the screen, and
  // queue a move; a mouse button going down or up queues a press or a release at the cursor.
  // Other keys are not pointer input and are ignored.
  void ApplyPointerInput(NameValue key, bool isAxis, float value);
  WidgetVector2 GetCursorPosition() const { return cursor_; }
  // The innermost hit-testable widget at the point and its parents up to the screen (leaf first).
  std::vector<Widget*> HitTest(int32_t playerIndex, WidgetVector2 point);

  // Pointer capture per player: while a widget holds it, the player's pointer moves, releases
  // and wheel events go to it (and bubble from it) wherever the pointer is. A handled reply with
  // kReplyCapturePointer gives it to the widget that answered, one with kReplyReleasePointer
  // releases it. The widget that loses it gets BaseCaptureLost.
  void CapturePointer(int32_t playerIndex, Widget* widget);
  void ReleasePointerCapture(int32_t playerIndex);
  Widget* GetPointerCapture(int32_t playerIndex) const;
  // The cursor at the point: the first answer other than the default, from the innermost widget up.
  uint8_t QueryCursor(int32_t playerIndex, WidgetVector2 point);
  // How far (pixels) the pointer travels with a button down before it counts as a drag.
  static float GetDragTriggerDistance();

  // Keyboard focus per player: the previous widget gets BaseFocusLost, the new one
  // BaseFocusReceived. Null clears it.
  void SetKeyboardFocus(int32_t playerIndex, Widget* widget);
  Widget* GetKeyboardFocus(int32_t playerIndex) const;
  // A synthetic key press straight to the widget (user 0, no modifiers, no repeat) with its cached
  // geometry; no routing, and the reply is dropped.
  void SendKeyPressToWidget(Widget* widget, NameValue key);
  // The press that began on a widget ended (code 3: ended by the game).
  void NotifyPressEnded(int32_t code);
  int32_t GetLastPressEndCode() const { return lastPressEndCode_; }

  // Feedback cues: fire and forget; headless they are only recorded (cue, context), in order.
  void TriggerWidgetCue(ObjectBase* cue, ObjectBase* context);
  struct TriggeredCue {
    WeakObjectRef Cue;
    WeakObjectRef Context;
  };
  const std::vector<TriggeredCue>& GetTriggeredCues() const { return cues_; }
  // Opaque toolkit calls the game hands over for their own sake (a call name, its target, one
  // argument): headless they are only recorded, in order, the last 256 kept.
  void RecordToolkitCall(NameValue call, ObjectBase* target, int32_t argument);
  struct ToolkitCall {
    NameValue Call;
    WeakObjectRef Target;
    int32_t Argument = 0;
  };
  const std::vector<ToolkitCall>& GetToolkitCalls() const { return toolkitCalls_; }

  // Frame steps (see above).
  void UpdateInput();
  void UpdateFrame(float deltaSeconds);
  void PostTickUpdate(bool paint);
  // The path to a viewport's widget: valid with one element (the widget over the whole screen)
  // when the widget exists. Whatever the path held before is released first.
  bool FillWidgetPath(const SharedHolder<void>& widget, uint32_t filter, WidgetPathDescription& path);
  void ApplyReply(const InputReplyRecord& reply, const WidgetPathDescription& path, uint32_t userIndex);
  uint64_t GetAppliedReplyCount() const { return appliedReplies_; }
  uint64_t GetFrameUpdates() const { return frameUpdates_; }
  // The toolkit's clock: the sum of the deltas UpdateFrame was given (native ticks read it).
  double GetCurrentTime() const { return currentTime_; }

 private:
  UiApplication();
  InputReplyRecord RoutePointer(int kind, const WidgetPointerEvent& event);
  InputReplyRecord RouteKey(bool down, const WidgetKeyEvent& event);
  void UpdateHover(int32_t playerIndex, const std::vector<Widget*>& path, const WidgetPointerEvent& event);

  struct QueuedInput {
    int Kind = 0;  // 0-3 pointer (down, up, move, wheel), 4 key down, 5 key up
    WidgetPointerEvent Pointer;
    WidgetKeyEvent Key;
  };
  struct PlayerState {
    WeakObjectRef Focus;
    WeakObjectRef Capture;
    std::vector<WeakObjectRef> Hovered;
    std::vector<WeakObjectRef> Overlays;
    std::vector<DrawListEntry> OverlayDrawList;
    ScreenProjection View;
    WeakObjectRef Control;
  };

  WidgetVector2 screenSize_{kDefaultScreenWidth, kDefaultScreenHeight};
  std::map<int32_t, std::unique_ptr<WidgetScreen>> screens_;
  std::map<int32_t, PlayerState> players_;
  std::vector<WeakObjectRef> liveWidgets_;
  std::vector<QueuedInput> queued_;
  WidgetVector2 cursor_;
  std::function<int32_t(const ObjectBase*)> resolver_;
  int32_t lastPressEndCode_ = 0;
  std::vector<TriggeredCue> cues_;
  std::vector<ToolkitCall> toolkitCalls_;
  uint64_t appliedReplies_ = 0;
  uint64_t frameUpdates_ = 0;
  double currentTime_ = 0;
};

// A handled reply (Handled = true); the default record answers unhandled.
InputReplyRecord HandledReply();
