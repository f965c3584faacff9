/*
 * Keeps each player's widget screen, pointer capture, keyboard focus, hover list and overlays, and
 * drives input, layout and overlay drawing for them. Input is queued as it arrives, and
 * UpdateInput routes it in order: pointer events along a hit-test or capture path, keys from the
 * focused widget, both climbing through the parents until one handles them. Hit tests read cached
 * geometry, so they answer for the last layout rather than for changes made since. Capture, focus,
 * hover and overlays are weak references, so a destroyed object drops out of them.
 */
#include "runtime/ui/UiApplication.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/TextEncoding.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/modules/RuntimeEvents.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/ScreenOverlayBase.h"
#include "runtime/ui/Widget.h"
#include "runtime/world/GameViewport.h"

static_assert(kReplyCapturePointer == InputReplyRecord::kCaptureBit, "the reply and the toolkit agree on the capture bit");

namespace {

std::unique_ptr<UiApplication>& Instance() {
  static std::unique_ptr<UiApplication> app;
  return app;
}

const SettingRegistration gDragTriggerDistance("UI.DragTriggerDistance", SettingKind::Float, u"5",
                                               "pixels a pointer travels with a button down before it counts as a drag");

// -res=WxH: the headless screen size.
const SwitchDeclaration gResolutionSwitch{"res", SwitchForm::Value};

void ApplyResolutionSwitch(UiApplication& app) {
  std::u16string value;
  if (!GetSwitchValue(GetRuntimeCommandLine(), u"res", value)) return;
  // The viewport reads the switch once, with the one rule and the one error line for a bad value;
  // the screen takes the size it settled on.
  const ViewportSize size = GetViewportSize();
  app.SetScreenSize(size.width, size.height);
}

// The application lives while the engine runs.
const RuntimeEventHandle gMakeAtStart = AddRuntimeEventHandler(RuntimeEvent::EngineStarted, [] { UiApplication::Get(); });
const RuntimeEventHandle gEndAtExit = AddRuntimeEventHandler(RuntimeEvent::PreExit, [] { UiApplication::Shutdown(); });

// Gives an object's world as an identity to compare with another; the cast pointer is only
// compared, so do not use it as an object.
const ObjectBase* WorldKeyOf(const ObjectBase* object) {
  if (!object) return nullptr;
  if (const World* world = object->GetWorld()) return reinterpret_cast<const ObjectBase*>(world);
  return nullptr;
}

// The point in the widget's untransformed space: the inverse of its render transform (scale,
// angle and translation about the pivot, as the painter applies them to it and its children).
// A transform that flattens the widget (a zero scale) leaves no point inside it.
WidgetVector2 UntransformPoint(const Widget& widget, WidgetVector2 point) {
  const WidgetVector2 scale = widget.RenderScale;
  const WidgetVector2 move = widget.RenderTranslation;
  // The plain case skips the trigonometry and returns the point without rounding.
  if (scale.X == 1 && scale.Y == 1 && move.X == 0 && move.Y == 0 && widget.RenderAngle == 0) return point;
  // An infinite point lies in no finite geometry, and returning here keeps the divisions by scale
  // below from dividing by zero.
  if (scale.X == 0 || scale.Y == 0) return {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
  const WidgetGeometry& g = widget.GetCachedGeometry();
  const double px = g.Position.X + widget.RenderPivot.X * g.Size.X;
  const double py = g.Position.Y + widget.RenderPivot.Y * g.Size.Y;
  const double dx = point.X - px - move.X, dy = point.Y - py - move.Y;
  const double angle = widget.RenderAngle * M_PI / 180.0;
  const double c = std::cos(angle), s = std::sin(angle);
  // The steps undo the transform in reverse: move, then angle, then scale. With the pivot at (100,
  // 100), scale 2 and angle 90, the point (100, 140) has dy = 40, turns back to x = 40, y = 0, and
  // becomes (120, 100).
  const double x = dx * c + dy * s, y = -dx * s + dy * c;
  return {static_cast<float>(px + x / scale.X), static_cast<float>(py + y / scale.Y)};
}

// Appends the innermost hit-testable widget under the point and its parents (leaf first).
bool HitTestTree(Widget* widget, WidgetVector2 point, std::vector<Widget*>& path) {
  // A widget that fails this check takes its whole subtree out of the hit test.
  if (!IsObjectUsable(widget) || !widget->IsSelfHitTestable()) return false;
  // The point is replaced on purpose: the children receive it in this widget's space, so nested
  // transforms are undone one level at a time.
  point = UntransformPoint(*widget, point);
  const bool inside = widget->GetCachedGeometry().Contains(point);
  // Only a clipping widget may give up here; a child of any other may stick out of its parent and
  // still be hit.
  if (!inside && widget->ClipsChildren()) return false;
  std::vector<Widget*> children;
  CollectChildrenInPaintOrder(widget, children);
  std::reverse(children.begin(), children.end());  // the top one first
  for (Widget* child : children) {
    if (HitTestTree(child, point, path)) {
      // Added after the recursion returns, which puts the leaf first and the root last. A parent
      // joins the path even when the point is outside its own geometry.
      path.push_back(widget);
      return true;
    }
  }
  if (!inside) return false;
  path.push_back(widget);
  return true;
}

// Calls the handler along the path and stops at the first handled reply. Replies that were not
// handled are dropped, so an empty or uninterested path gives the default reply.
template <class Handler>
InputReplyRecord Bubble(const std::vector<Widget*>& path, Handler&& handler) {
  // Weak copies: a handler may destroy widgets further up the path.
  std::vector<WeakObjectRef> weak;
  for (Widget* widget : path) weak.emplace_back(widget);
  for (const WeakObjectRef& ref : weak) {
    auto* widget = ref.GetAs<Widget>();
    if (!widget) continue;
    InputReplyRecord reply = handler(widget);
    if (reply.Handled) return reply;
  }
  return {};
}

}  // namespace

InputReplyRecord HandledReply() {
  InputReplyRecord reply;
  reply.Handled = true;
  return reply;
}

UiApplication::UiApplication() = default;

UiApplication* UiApplication::Find() { return Instance().get(); }

UiApplication& UiApplication::Get() {
  std::unique_ptr<UiApplication>& app = Instance();
  if (!app) {
    app.reset(new UiApplication());
    // The instance is already stored at this point, so a call to Get made while the switch is
    // applied finds it instead of making a second one.
    ApplyResolutionSwitch(*app);
  }
  return *app;
}

void UiApplication::Shutdown() {
  // Moving the pointer out first makes Find answer null while the widgets are detached; the
  // application itself is destroyed when this function returns.
  std::unique_ptr<UiApplication> app = std::move(Instance());
  if (!app) return;
  // Widgets outlive the application: they are simply no longer on a screen.
  for (auto& [index, screen] : app->screens_)
    for (Widget* widget : screen->GetWidgetsInOrder()) widget->onScreen_ = false;
}

WidgetScreen& UiApplication::GetScreen(int32_t playerIndex) {
  // The map owns screens through pointers, so a returned reference stays good when screens for
  // other players are added.
  std::unique_ptr<WidgetScreen>& screen = screens_[playerIndex];
  if (!screen) screen = std::make_unique<WidgetScreen>(playerIndex);
  return *screen;
}

WidgetScreen* UiApplication::FindScreen(int32_t playerIndex) {
  auto found = screens_.find(playerIndex);
  return found == screens_.end() ? nullptr : found->second.get();
}

void UiApplication::SetScreenSize(int32_t width, int32_t height) {
  // Each side is kept at 1 or more: (0, -5) becomes 1 by 1, so later code has no empty screen to
  // handle.
  screenSize_ = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

int32_t UiApplication::ResolvePlayerIndex(const ObjectBase* playerControl) const {
  // Without a resolver, or with a null control, the answer is the first player.
  return resolver_ && playerControl ? resolver_(playerControl) : 0;
}

void UiApplication::SetPlayerView(int32_t playerIndex, const ScreenProjection& view) { players_[playerIndex].View = view; }

ObjectBase* UiApplication::GetPlayerControl(int32_t playerIndex) const {
  auto found = players_.find(playerIndex);
  return found == players_.end() ? nullptr : found->second.Control.Get();
}

ScreenProjection UiApplication::GetPlayerView(int32_t playerIndex) {
  ScreenProjection view = players_[playerIndex].View;
  // The stored view's own screen size is overridden in the copy, so callers get the current size
  // even after SetScreenSize.
  view.ScreenSize = screenSize_;
  return view;
}

void UiApplication::AddOverlay(int32_t playerIndex, ScreenOverlayBase* overlay) {
  if (!overlay) return;
  // Removing it from all players first means an added overlay belongs to this player alone and
  // moves to the end of the list, where it is drawn last.
  RemoveOverlay(overlay);
  players_[playerIndex].Overlays.emplace_back(overlay);
}

// Unlike AddOverlay, this leaves an overlay that the player already has in its place, and does not
// take it away from other players.
void UiApplication::ShowOverlay(int32_t playerIndex, ScreenOverlayBase* overlay) {
  if (!overlay) return;
  std::vector<WeakObjectRef>& overlays = players_[playerIndex].Overlays;
  std::erase_if(overlays, [](const WeakObjectRef& r) { return r.Get() == nullptr; });
  const WeakObjectRef ref(overlay);
  // Slot and serial must both agree for two references to count as the same overlay.
  for (const WeakObjectRef& r : overlays)
    if (r.slotIndex == ref.slotIndex && r.serial == ref.serial) return;
  overlays.push_back(ref);
}

void UiApplication::RemoveOverlay(ScreenOverlayBase* overlay) {
  const WeakObjectRef ref(overlay);
  for (auto& [index, player] : players_)
    std::erase_if(player.Overlays, [&](const WeakObjectRef& r) { return r.slotIndex == ref.slotIndex && r.serial == ref.serial; });
}

const std::vector<DrawListEntry>& UiApplication::GetOverlayDrawList(int32_t playerIndex) {
  return players_[playerIndex].OverlayDrawList;
}

void UiApplication::RegisterLiveWidget(Widget* widget) {
  // Dead references are swept only at multiples of 64 above 64 (128, 192 and so on), so a
  // registration does not usually pay for a pass over the list.
  if (liveWidgets_.size() > 64 && liveWidgets_.size() % 64 == 0)
    std::erase_if(liveWidgets_, [](const WeakObjectRef& r) { return r.Get() == nullptr; });
  liveWidgets_.emplace_back(widget);
}

std::vector<Widget*> UiApplication::CollectWidgetsOfClass(const ObjectBase* worldContext, const ClassRecord* cls) {
  std::erase_if(liveWidgets_, [](const WeakObjectRef& r) { return r.Get() == nullptr; });
  // A null context, or one without a world, gives null here, and the world filter below is then
  // skipped: widgets of every world match.
  const ObjectBase* world = WorldKeyOf(worldContext);
  std::vector<Widget*> found;
  for (const WeakObjectRef& ref : liveWidgets_) {
    auto* widget = ref.GetAs<Widget>();
    if (!widget || !widget->IsA(cls)) continue;
    // A widget's world comes from its world context, or from its owning player when it has no
    // context.
    if (world && WorldKeyOf(widget->GetWorldContext() ? widget->GetWorldContext() : widget->GetOwningPlayer()) != world) continue;
    found.push_back(widget);
  }
  return found;
}

std::vector<Widget*> UiApplication::HitTest(int32_t playerIndex, WidgetVector2 point) {
  std::vector<Widget*> path;
  WidgetScreen* screen = FindScreen(playerIndex);
  if (!screen) return path;
  const std::vector<Widget*> widgets = screen->GetWidgetsInOrder();
  // Walks the screen's order backwards so that the top widget is tried first; the first tree that
  // is hit wins and those below it get nothing.
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
    if (HitTestTree(*it, point, path)) break;
  return path;
}

void UiApplication::UpdateHover(int32_t playerIndex, const std::vector<Widget*>& path, const WidgetPointerEvent& event) {
  PlayerState& player = players_[playerIndex];
  std::vector<WeakObjectRef> now;
  for (Widget* widget : path) now.emplace_back(widget);
  auto contains = [](const std::vector<WeakObjectRef>& list, const WeakObjectRef& ref) {
    return std::any_of(list.begin(), list.end(),
                       [&](const WeakObjectRef& r) { return r.slotIndex == ref.slotIndex && r.serial == ref.serial; });
  };
  const std::vector<WeakObjectRef> before = std::move(player.Hovered);
  // The new list is stored before any handler runs, so a handler that asks or routes again meets
  // the new state. Leaves go out before enters: from {button, panel} to {label, panel}, the button
  // gets a leave, the label an enter and the panel neither.
  player.Hovered = now;
  for (const WeakObjectRef& ref : before)
    if (!contains(now, ref))
      if (auto* widget = ref.GetAs<Widget>()) widget->BasePointerLeave(event);
  for (const WeakObjectRef& ref : now)
    if (!contains(before, ref))
      if (auto* widget = ref.GetAs<Widget>()) widget->BasePointerEnter(widget->GetCachedGeometry(), event);
}

// The kinds are 0 press, 1 release, 2 move and 3 wheel; the same numbers are used in the input
// queue.
InputReplyRecord UiApplication::RoutePointer(int kind, const WidgetPointerEvent& event) {
  std::vector<Widget*> path;
  // A press ignores the capture and goes to what lies under the pointer; the other kinds follow
  // the capturing widget wherever the pointer is.
  Widget* captured = kind != 0 ? GetPointerCapture(event.UserIndex) : nullptr;
  if (captured) {
    for (Widget* widget = captured; widget; widget = widget->GetParentWidget()) path.push_back(widget);
  } else {
    path = HitTest(event.UserIndex, event.ScreenPosition);
  }
  // During a capture the path is the captured widget and its parents, so other widgets count as
  // left even with the pointer over them.
  if (kind == 2) UpdateHover(event.UserIndex, path, event);
  Widget* answered = nullptr;
  InputReplyRecord reply = Bubble(path, [&](Widget* widget) {
    const WidgetGeometry& g = widget->GetCachedGeometry();
    // Bubble stops at the first handled reply, so this ends as the widget that gave it and that
    // may receive the capture.
    answered = widget;
    if (kind == 0) return widget->BasePressHandler(g, event);
    if (kind == 1) return widget->BaseReleaseHandler(g, event);
    if (kind == 3) return widget->BaseWheelHandler(g, event);
    return widget->BaseInputHandlerA(g, event);
  });
  if (reply.Handled && (reply.FlagBits & kReplyCapturePointer) && IsObjectUsable(answered))
    CapturePointer(event.UserIndex, answered);
  // Tested after the capture flag, so a reply with both flags ends with no capture.
  if (reply.Handled && (reply.FlagBits & kReplyReleasePointer)) ReleasePointerCapture(event.UserIndex);
  return reply;
}

InputReplyRecord UiApplication::RoutePointerWheel(const WidgetPointerEvent& event) { return RoutePointer(3, event); }

void UiApplication::CapturePointer(int32_t playerIndex, Widget* widget) {
  PlayerState& player = players_[playerIndex];
  Widget* old = player.Capture.GetAs<Widget>();
  if (old == widget) return;
  // The new holder is stored before the old one is told, so its handler already sees the change.
  // An unusable widget counts as null, which releases the capture.
  player.Capture.Set(IsObjectUsable(widget) ? widget : nullptr);
  if (old) old->BaseCaptureLost();
}

void UiApplication::ReleasePointerCapture(int32_t playerIndex) { CapturePointer(playerIndex, nullptr); }

Widget* UiApplication::GetPointerCapture(int32_t playerIndex) const {
  auto found = players_.find(playerIndex);
  return found == players_.end() ? nullptr : found->second.Capture.GetAs<Widget>();
}

uint8_t UiApplication::QueryCursor(int32_t playerIndex, WidgetVector2 point) {
  WidgetPointerEvent event;
  event.ScreenPosition = point;
  event.UserIndex = playerIndex;
  for (Widget* widget : HitTest(playerIndex, point)) {
    const uint8_t cursor = widget->BaseCursorQuery(widget->GetCachedGeometry(), event);
    // A default answer means no opinion, and the question passes on to the parent.
    if (cursor != WidgetCursor_Default) return cursor;
  }
  return WidgetCursor_Default;
}

float UiApplication::GetDragTriggerDistance() { return gDragTriggerDistance->GetFloat(); }

InputReplyRecord UiApplication::RoutePointerDown(const WidgetPointerEvent& event) { return RoutePointer(0, event); }
InputReplyRecord UiApplication::RoutePointerUp(const WidgetPointerEvent& event) { return RoutePointer(1, event); }
InputReplyRecord UiApplication::RoutePointerMove(const WidgetPointerEvent& event) { return RoutePointer(2, event); }

InputReplyRecord UiApplication::RouteKey(bool down, const WidgetKeyEvent& event) {
  std::vector<Widget*> path;
  // With no focused widget the path is empty, and the key comes back unhandled.
  for (Widget* widget = GetKeyboardFocus(event.UserIndex); widget; widget = widget->GetParentWidget()) path.push_back(widget);
  return Bubble(path, [&](Widget* widget) {
    const WidgetGeometry& g = widget->GetCachedGeometry();
    return down ? widget->BaseKeyHandlerA(g, event) : widget->BaseKeyHandlerB(g, event);
  });
}

InputReplyRecord UiApplication::RouteKeyDown(const WidgetKeyEvent& event) { return RouteKey(true, event); }
InputReplyRecord UiApplication::RouteKeyUp(const WidgetKeyEvent& event) { return RouteKey(false, event); }

void UiApplication::QueuePointerEvent(int kind, const WidgetPointerEvent& event) {
  QueuedInput input;
  // Kinds 4 and 5 mark key events in the same queue, so a pointer kind is held to 0..3; a 7 would
  // become 3.
  input.Kind = std::clamp(kind, 0, 3);
  input.Pointer = event;
  queued_.push_back(std::move(input));
}

// Turns raw mouse input into queued pointer events. Axis values are distances added to the cursor,
// which stops at the screen's edges: at width 1280, 1270 plus 25 gives 1280. A button value other
// than 0 is a press and 0 a release; other keys are ignored.
void UiApplication::ApplyPointerInput(NameValue key, bool isAxis, float value) {
  static const NameValue kMouseX("MouseX"), kMouseY("MouseY");
  static const NameValue kButtons[] = {NameValue("LeftMouseButton"), NameValue("RightMouseButton"),
                                       NameValue("MiddleMouseButton")};
  WidgetPointerEvent event;
  if (isAxis) {
    if (key == kMouseX) {
      cursor_.X = std::clamp(cursor_.X + value, 0.0f, screenSize_.X);
    } else if (key == kMouseY) {
      cursor_.Y = std::clamp(cursor_.Y + value, 0.0f, screenSize_.Y);
    } else {
      return;
    }
    event.ScreenPosition = cursor_;
    QueuePointerEvent(2, event);
    return;
  }
  for (const NameValue& button : kButtons) {
    if (key != button) continue;
    event.ScreenPosition = cursor_;
    event.Button = key;
    QueuePointerEvent(value != 0.0f ? 0 : 1, event);
    return;
  }
}

void UiApplication::QueueKeyEvent(bool down, const WidgetKeyEvent& event) {
  QueuedInput input;
  input.Kind = down ? 4 : 5;
  input.Key = event;
  queued_.push_back(std::move(input));
}

void UiApplication::SetKeyboardFocus(int32_t playerIndex, Widget* widget) {
  PlayerState& player = players_[playerIndex];
  Widget* old = player.Focus.GetAs<Widget>();
  if (old == widget) return;
  player.Focus.Set(IsObjectUsable(widget) ? widget : nullptr);
  if (old) old->BaseFocusLost();
  // Focus is read again rather than taken from the argument, because the focus-lost handler may
  // have moved it or destroyed the widget.
  if (Widget* now = player.Focus.GetAs<Widget>()) now->BaseFocusReceived();
}

Widget* UiApplication::GetKeyboardFocus(int32_t playerIndex) const {
  auto found = players_.find(playerIndex);
  return found == players_.end() ? nullptr : found->second.Focus.GetAs<Widget>();
}

// Goes straight to the widget, past the queue and the focus, and its parents are not asked.
void UiApplication::SendKeyPressToWidget(Widget* widget, NameValue key) {
  if (!IsObjectUsable(widget)) return;
  WidgetKeyEvent event;
  event.Key = key;
  widget->BaseKeyHandlerA(widget->GetCachedGeometry(), event);  // the reply is not used
}

void UiApplication::TriggerWidgetCue(ObjectBase* cue, ObjectBase* context) {
  // Kept to a bounded history (our choice: the latest 256).
  if (cues_.size() >= 256) cues_.erase(cues_.begin());
  cues_.push_back({WeakObjectRef(cue), WeakObjectRef(context)});
}

void UiApplication::RecordToolkitCall(NameValue call, ObjectBase* target, int32_t argument) {
  // The oldest call makes room before the new one is added, so the history holds at most 256.
  if (toolkitCalls_.size() >= 256) toolkitCalls_.erase(toolkitCalls_.begin());
  toolkitCalls_.push_back({call, WeakObjectRef(target), argument});
}

void UiApplication::NotifyPressEnded(int32_t code) { lastPressEndCode_ = code; }

void UiApplication::UpdateInput() {
  // The queue is taken out whole, so events that a handler queues during routing wait for the next
  // update instead of extending this loop.
  std::vector<QueuedInput> inputs = std::move(queued_);
  queued_.clear();
  for (const QueuedInput& input : inputs) {
    if (input.Kind <= 3) RoutePointer(input.Kind, input.Pointer);
    else RouteKey(input.Kind == 4, input.Key);
  }
}

void UiApplication::UpdateFrame(float deltaSeconds) {
  ++frameUpdates_;
  currentTime_ += deltaSeconds;
  for (auto& [index, screen] : screens_) {
    // Layout comes before the tick so that widgets tick with geometry for the current screen size.
    screen->Layout(screenSize_);
    screen->TickWidgets(deltaSeconds);
  }
}

void UiApplication::PostTickUpdate(bool paint) {
  // What the game's tick changed settles before anything is drawn.
  for (auto& [index, screen] : screens_) screen->Layout(screenSize_);
  // Without painting, the layout above has still run, and each player's overlay draw list stays as
  // it was last painted.
  if (!paint) return;
  for (auto& [index, player] : players_) {
    // Each player gets a fresh surface, so one player's overlay drawing does not end up in
    // another's list.
    DrawSurface surface(static_cast<int32_t>(screenSize_.X), static_cast<int32_t>(screenSize_.Y));
    surface.SetProjection(player.View);
    // Drawing goes over a copy because an overlay may add or remove overlays from inside
    // DrawOverlay.
    const std::vector<WeakObjectRef> overlays = player.Overlays;
    for (const WeakObjectRef& ref : overlays)
      if (auto* overlay = ref.GetAs<ScreenOverlayBase>()) overlay->DrawOverlay(surface);
    player.OverlayDrawList = surface.TakeDrawList();
  }
}

bool UiApplication::FillWidgetPath(const SharedHolder<void>& widget, uint32_t filter, WidgetPathDescription& path) {
  DestroyPathElements(path);
  path.Valid = static_cast<bool>(widget);
  path.Filter = filter;
  // The path gets a single element that spans the whole screen; an empty holder leaves it cleared
  // and not valid.
  if (path.Valid) path.Add({WidgetGeometry::Make({0, 0}, screenSize_, 1), widget});
  return path.Valid;
}

void UiApplication::ApplyReply(const InputReplyRecord& reply, const WidgetPathDescription& path, uint32_t userIndex) {
  (void)reply, (void)path, (void)userIndex;
  // Headless there is no native pointer to capture or release; a reply is counted as applied.
  ++appliedReplies_;
}
