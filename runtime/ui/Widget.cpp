/*
 * Implements the behaviour widgets inherit: their place in the tree, set-up and closing, layout
 * and default input answers. A parent is found through the panel slot or, without one, the host
 * user widget; a widget with neither can sit directly on a player's screen. Layout takes two
 * passes: Measure caches sizes from the leaves up, then Arrange hands geometry down. Both passes
 * and the pointer handlers use the hosted native widget when there is one.
 */
#include "runtime/ui/Widget.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/ui/UserWidget.h"

GW_DESCRIBE_STRUCT(WidgetMargin, d) {
  d.Member("Left", &WidgetMargin::Left).Member("Top", &WidgetMargin::Top);
  d.Member("Right", &WidgetMargin::Right).Member("Bottom", &WidgetMargin::Bottom);
}

GW_DESCRIBE_CLASS(Widget, d) {
  d.Member("Visibility", &Widget::Visibility).Member("ColourAndOpacity", &Widget::ColourAndOpacity);
  d.Member("RenderScale", &Widget::RenderScale).Member("RenderTranslation", &Widget::RenderTranslation);
  d.Member("RenderAngle", &Widget::RenderAngle).Member("RenderPivot", &Widget::RenderPivot);
  d.Member("LayoutScale", &Widget::LayoutScale);
}

Widget::Widget() = default;

Widget::~Widget() {
  // Leave wherever the widget still is; the other side may already have gone (it cleared us).
  // The host's link to this widget reads null by itself from now on.
  if (PanelSlot* slot = GetSlot())
    if (Panel* panel = slot->GetPanel()) panel->DetachSlot(slot);
  // Find, not Get, so that destroying a widget cannot bring a new application into being after
  // Shutdown.
  if (onScreen_)
    if (UiApplication* app = UiApplication::Find())
      if (WidgetScreen* screen = app->FindScreen(screenPlayer_)) screen->Remove(this);
}

void Widget::SetOwnerContext(ObjectBase* worldContext, ObjectBase* playerControl, int32_t playerIndex) {
  worldContext_.Set(worldContext);
  player_.Set(playerControl);
  playerIndex_ = playerIndex;
}

// The player is asked only when there is no context object; a context without a world answers
// null.
World* Widget::GetWorld() const {
  if (ObjectBase* context = GetWorldContext()) return context->GetWorld();
  if (ObjectBase* player = GetOwningPlayer()) return player->GetWorld();
  return nullptr;
}

// True when this widget and its parents are all visible and the topmost one is on a screen. Only
// the top is asked about the screen, since AddToScreen takes a widget out of its parent first.
bool Widget::ToolkitStateQuery(int32_t argument) const {
  (void)argument;
  const Widget* top = this;
  for (const Widget* w = this; w; w = w->GetParentWidget()) {
    if (!w->IsVisible()) return false;
    top = w;
  }
  return top->IsOnScreen();
}

PanelSlot* Widget::GetSlot() const { return slot_.GetEvenIfDestroying(); }

// Zero also stands for a slot of another kind, not just for no slot.
WidgetVector2 Widget::GetSlotSizeOrZero() const {
  const auto* slot = CastObject<FreePlacementSlot>(GetSlot());
  return slot ? slot->GetSize() : WidgetVector2{0, 0};
}
UserWidget* Widget::GetHostUserWidget() const { return hostUserWidget_.GetEvenIfDestroying(); }

Panel* Widget::GetParentPanel() const {
  const PanelSlot* slot = GetSlot();
  return slot ? slot->GetPanel() : nullptr;
}

// A slot decides the answer alone: if its panel is gone the result is null and the host is not
// tried.
Widget* Widget::GetParentWidget() const {
  if (const PanelSlot* slot = GetSlot()) return slot->GetPanel();
  return GetHostUserWidget();
}

UserWidget* Widget::GetContainingUserWidget() const {
  for (Widget* parent = GetParentWidget(); parent; parent = parent->GetParentWidget())
    if (auto* user = CastObject<UserWidget>(parent)) return user;
  return nullptr;
}

Widget* Widget::GetRootWidget() {
  Widget* top = this;
  while (Widget* parent = top->GetParentWidget()) top = parent;
  return top;
}

// Takes a snapshot, so that callers can run code that changes the tree without disturbing the
// iteration.
void CollectChildren(Widget* widget, std::vector<Widget*>& out) {
  out.clear();
  widget->ForEachChild([&](Widget* child) { out.push_back(child); });
}

bool IsStillChildOf(const Widget* child, const Widget* parent) {
  return child && child->IsUsable() && child->GetParentWidget() == parent;
}

namespace {

// Depth first: a child is tested, then its descendants, then the next sibling. A nested user
// widget can match by its own name, but its contents are not searched.
Widget* FindByName(Widget* widget, NameValue name) {
  std::vector<Widget*> children;
  CollectChildren(widget, children);
  for (Widget* child : children) {
    if (!IsStillChildOf(child, widget)) continue;
    if (child->GetName() == name) return child;
    if (child->IsA<UserWidget>()) continue;  // its tree is its own
    if (Widget* found = FindByName(child, name)) return found;
  }
  return nullptr;
}

void VisitDescendants(Widget* widget, const std::function<void(Widget*)>& visit) {
  std::vector<Widget*> children;
  CollectChildren(widget, children);
  for (Widget* child : children) {
    if (!IsStillChildOf(child, widget)) continue;
    visit(child);
    // The visit may have removed the child or marked it for destruction, so it is checked again
    // before going deeper. Unlike FindByName, this does enter nested user widgets.
    if (IsStillChildOf(child, widget)) VisitDescendants(child, visit);
  }
}

}  // namespace

Widget* Widget::FindChildByName(NameValue name) { return name.IsNone() ? nullptr : FindByName(this, name); }

void Widget::ForEachDescendant(const std::function<void(Widget*)>& visit) { VisitDescendants(this, visit); }

void Widget::RemoveWidgetFromParent() {
  if (PanelSlot* slot = GetSlot()) {
    if (Panel* panel = slot->GetPanel()) panel->RemoveChild(this);
    return;
  }
  if (UserWidget* host = GetHostUserWidget()) {
    // SetRootWidget cuts both links and runs RunClose on this widget, so neither is repeated here.
    host->SetRootWidget(nullptr);
    return;
  }
  if (onScreen_) {
    if (UiApplication* app = UiApplication::Find())
      if (WidgetScreen* screen = app->FindScreen(screenPlayer_)) screen->Remove(this);
    onScreen_ = false;
    RunClose();
  }
}

void Widget::OnMarkedForDestruction() {
  Super::OnMarkedForDestruction();
  // Only a place on the screen is given up at once; a slot still held at the end is detached by
  // the destructor.
  if (onScreen_) RemoveWidgetFromParent();
  BaseTeardown();
}

void Widget::AddToScreen(int32_t zOrder) {
  if (!IsUsable()) return;
  if (GetSlot() || GetHostUserWidget()) RemoveWidgetFromParent();
  // screenPlayer_ is where the widget was last added and can differ from playerIndex_: shown for
  // player 0 and then given to player 1, it leaves screen 0 and joins screen 1. RunClose is not
  // called on this move, so a widget already set up is not set up again below.
  if (onScreen_)
    if (WidgetScreen* screen = UiApplication::Get().FindScreen(screenPlayer_)) screen->Remove(this);
  UiApplication::Get().GetScreen(playerIndex_).Add(this, zOrder);
  screenPlayer_ = playerIndex_;
  onScreen_ = true;
  screenZ_ = zOrder;
  RunSetUp();
}

void Widget::Measure() {
  if (!IsUsable() || !TakesSpace()) {
    desiredSize_ = {};
    return;
  }
  // Children go first because ComputeDesiredSize may read their cached sizes, as UserWidget does
  // with its root.
  ForEachChild([](Widget* child) { child->Measure(); });
  if (!nativeBuilt_) RebuildNativeWidget();
  desiredSize_ = hosted_ ? hosted_->CacheDesiredSize(LayoutScale) : ComputeDesiredSize();
}

void Widget::Arrange(const WidgetGeometry& allotted) {
  // Stored even when the widget is then skipped, so the cached geometry is always the latest
  // allotted.
  geometry_ = allotted;
  if (!IsUsable() || !TakesSpace()) return;
  if (!hosted_) {
    ArrangeChildren(allotted);
    return;
  }
  // Hold the native widget: placing children may release it.
  const SharedHolder<NativeWidget> hosted = hosted_;
  ArrangedChildren arranged;
  hosted->PlaceChildren(allotted, arranged);
  // Native children with no widget behind them are passed over.
  for (const ArrangedChild& child : arranged)
    if (Widget* widget = child.Child ? child.Child->GetReflectedWidget() : nullptr) widget->Arrange(child.Geometry);
}

void Widget::RebuildNativeWidget() {
  // Records the attempt, not the result: when CreateNativeWidget gives null, Measure does not try
  // again on each pass.
  nativeBuilt_ = true;
  hosted_ = CreateNativeWidget();
}

// nativeBuilt_ stays set, so the next Measure creates no replacement and uses ComputeDesiredSize.
void Widget::ReleaseNativeWidget() { hosted_ = SharedHolder<NativeWidget>(); }

// The proxy is made once and kept, so repeated calls hand out the same one.
SharedHolder<NativeWidget> Widget::TakeNativeWidget() {
  if (!proxy_) proxy_ = MakeWidgetNativeProxy(this);
  return proxy_;
}

void Widget::RunInitialize() {
  if (initialised_) return;
  // Set before the calls below, so a nested RunInitialize returns at once. The native widget is
  // built before BaseInitialize so that it can already be used there.
  initialised_ = true;
  if (!nativeBuilt_) RebuildNativeWidget();
  BaseInitialize();
}

void Widget::RunSetUp() {
  if (setUp_) return;
  setUp_ = true;
  BaseHandlerA();
}

// A hosted native widget answers the pointer; otherwise unhandled.
InputReplyRecord Widget::BasePressHandler(const WidgetGeometry& g, const WidgetPointerEvent& e) {
  return hosted_ ? hosted_->OnPointerDown(g, e) : InputReplyRecord();
}
InputReplyRecord Widget::BaseReleaseHandler(const WidgetGeometry& g, const WidgetPointerEvent& e) {
  return hosted_ ? hosted_->OnPointerUp(g, e) : InputReplyRecord();
}
InputReplyRecord Widget::BaseInputHandlerA(const WidgetGeometry& g, const WidgetPointerEvent& e) {
  return hosted_ ? hosted_->OnPointerMove(g, e) : InputReplyRecord();
}
// Keys are not offered to the hosted native widget; the unhandled reply lets a routed key bubble
// to the parent.
InputReplyRecord Widget::BaseKeyHandlerA(const WidgetGeometry&, const WidgetKeyEvent&) { return {}; }
InputReplyRecord Widget::BaseWheelHandler(const WidgetGeometry& g, const WidgetPointerEvent& e) {
  return hosted_ ? hosted_->OnWheel(g, e) : InputReplyRecord();
}
uint8_t Widget::BaseCursorQuery(const WidgetGeometry& g, const WidgetPointerEvent& e) const {
  return hosted_ ? hosted_->OnCursorQuery(g, e) : static_cast<uint8_t>(WidgetCursor_Default);
}
void Widget::BaseCaptureLost() {
  if (hosted_) hosted_->OnCaptureLost();
}
InputReplyRecord Widget::BaseKeyHandlerB(const WidgetGeometry&, const WidgetKeyEvent&) { return {}; }
