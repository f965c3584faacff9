/*
 * Scales and offsets one content widget inside the view's area and turns pointer and wheel input
 * into changes of that scale and offset. Pointer moves add up to a drag, which pans through PanBy
 * and feeds the velocity trackers; Tick later pans by the same route from those trackers.
 * PlaceChildren records Extent, which the clamping in PanBy relies on, and clamps the offset again
 * at each layout. ZoomBy therefore leaves Offset alone and lets the next layout pull it into
 * range.
 */
#include "game/screens/ZoomPanView.h"

#include <algorithm>
#include <cmath>

#include "runtime/reflect/Describe.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/ui/Widget.h"

namespace {
const NameValue& DragButton() {
  static const NameValue button("LeftMouseButton");
  return button;
}
}  // namespace

WidgetVector2 ZoomPanView::ContentSize() const { return Content->GetDesiredSize(); }

WidgetVector2 ZoomPanView::MeasureDesiredSize(float layoutScale) {
  (void)layoutScale;
  if (Content->GetVisibility() == WidgetVisibility_Collapsed) return kDefaultSize;
  const WidgetVector2 size = ContentSize();
  return {size.X * Scale, size.Y * Scale};
}

// Limits one axis of the offset so that scaled content larger than the view cannot pull an edge
// inside it; content that fits gets 0. With content 200, view 100, scale 2 and margin 50, upper is
// 50 + 25 = 75 and lower is 75 - 150 = -75. PlaceChildren turns these into a left edge at 0 and at
// -300, the latter putting the right edge at 100.
float ZoomPanView::ClampPanOffset(float content, float view, float offset, float margin) const {
  const float s = Scale;
  if (s <= 0.0f || s * content <= view) return 0.0f;
  const float upper = margin - (view * kClampK - content * kClampK) * (kClampC / s);
  const float lower = upper + (view - s * content) * (kClampC / s);
  return std::clamp(offset, std::min(lower, upper), std::max(lower, upper));
}

void ZoomPanView::PlaceChildren(const WidgetGeometry& geometry, ArrangedChildren& arranged) {
  const float k = geometry.Scale > 0 ? geometry.Scale : 1.0f;
  // Kept in unscaled units, even for collapsed content, since PanBy clamps against it between
  // layouts.
  Extent = {geometry.Size.X / k, geometry.Size.Y / k};
  if (Content->GetVisibility() == WidgetVisibility_Collapsed) return;
  const WidgetVector2 size = ContentSize();
  // The smaller ratio makes both axes fit: 200 by 100 content in a 100 by 100 view gets 0.5.
  if (FitLocked && size.X > 0.0f && size.Y > 0.0f) Scale = std::min(Extent.Y / size.Y, Extent.X / size.X);
  if (Scale > 0.0f) {
    Offset.X = ClampPanOffset(size.X, Extent.X, Offset.X, Margin.X / Scale);
    Offset.Y = ClampPanOffset(size.Y, Extent.Y, Offset.Y, Margin.Y / Scale);
  }
  // Offset is in content units, so it is multiplied by Scale; Margin takes off half of the growth
  // that ZoomBy's scaling added, which keeps the zoom centred.
  const WidgetVector2 local{Scale * Offset.X + Extent.X * 0.5f - size.X * 0.5f - Margin.X,
                            Scale * Offset.Y + Extent.Y * 0.5f - size.Y * 0.5f - Margin.Y};
  arranged.push_back({WidgetGeometry::Make({geometry.Position.X + local.X * k, geometry.Position.Y + local.Y * k},
                                           {size.X * Scale * k, size.Y * Scale * k}, k),
                      Content});
}

bool ZoomPanView::PanBy(WidgetVector2 delta) {
  if (FitLocked || Scale <= 0.0f) return false;
  const WidgetVector2 before = Offset;
  const WidgetVector2 size = ContentSize();
  // Dividing by Scale makes the content follow the pointer: a move of 10 at scale 2 changes the
  // offset by 5.
  Offset.X = ClampPanOffset(size.X, Extent.X, Offset.X + delta.X / Scale, Margin.X / Scale);
  Offset.Y = ClampPanOffset(size.Y, Extent.Y, Offset.Y + delta.Y / Scale, Margin.Y / Scale);
  return Offset.X != before.X || Offset.Y != before.Y;
}

// Ends the fit lock even when the scale stays the same, as PlaceChildren would otherwise overwrite
// the new scale. Three notches from 1 give 1.3; a fitted scale below 1 goes to at least 1 on the
// first notch, whichever its direction.
bool ZoomPanView::ZoomBy(float amount) {
  PreviousScale = Scale;
  FitLocked = 0;
  const float s = Scale + amount * kZoomRate;
  Scale = s < 1.0f ? 1.0f : std::min(s, kMaxScale);
  const WidgetVector2 size = ContentSize();
  // Must follow the new Scale: half the growth per axis, so 200 wide content at scale 2 gets 100.
  Margin = {(size.X * Scale - size.X) * 0.5f, (size.Y * Scale - size.Y) * 0.5f};
  Invalidated.Broadcast();
  return Scale != PreviousScale;
}

void ZoomPanView::ApplyMomentum(float deltaSeconds) {
  // While a drag is past the trigger distance the pointer alone pans; the glide waits until
  // DragDistance is set back to 0.
  if (DragDistance >= UiApplication::GetDragTriggerDistance()) return;
  const float vx = VelocityX.Advance(deltaSeconds);
  const float vy = VelocityY.Advance(deltaSeconds);
  const WidgetVector2 step{vx != 0.0f ? vx * deltaSeconds : 0.0f, vy != 0.0f ? vy * deltaSeconds : 0.0f};
  if (step.X != 0.0f || step.Y != 0.0f) PanBy(step);
}

void ZoomPanView::Tick(const WidgetGeometry& geometry, double currentTime, float deltaSeconds) {
  (void)geometry;
  // Stored for OnPointerMove, whose velocity samples carry the time of the latest tick.
  Now = currentTime;
  ApplyMomentum(deltaSeconds);
}

InputReplyRecord ZoomPanView::OnPointerDown(const WidgetGeometry& g, const WidgetPointerEvent& e) {
  (void)g;
  // Done before the button test, so a press of any button stops a glide.
  VelocityX.Reset();
  VelocityY.Reset();
  InputReplyRecord reply;
  if (e.Button != DragButton()) return reply;
  DragDistance = 0.0f;
  ButtonHeld = true;
  LastPointer = e.ScreenPosition;
  reply.Handled = true;
  return reply;
}

InputReplyRecord ZoomPanView::OnPointerMove(const WidgetGeometry& g, const WidgetPointerEvent& e) {
  InputReplyRecord reply;
  // The toolkit's move events carry no set of held buttons: the view keeps whether its drag
  // button went down on it.
  if (!ButtonHeld) return reply;
  const WidgetVector2 delta{e.ScreenPosition.X - LastPointer.X, e.ScreenPosition.Y - LastPointer.Y};
  LastPointer = e.ScreenPosition;
  // Adds up the path travelled, not the distance from the press: 3 right and 4 down count 7, and
  // moving back adds more. LastPointer advances below the trigger too, so the content does not
  // jump when panning starts.
  DragDistance += std::fabs(delta.X) + std::fabs(delta.Y);
  if (DragDistance < UiApplication::GetDragTriggerDistance()) return reply;
  VelocityX.AddSample(delta.X, Now);
  VelocityY.AddSample(delta.Y, Now);
  const bool moved = PanBy(delta);
  reply.Handled = true;
  // Capture is requested once per drag, on the first move past the trigger.
  if (!HasCapture) {
    reply.FlagBits |= kReplyCapturePointer;
    HasCapture = true;
    Dragging = 1;
    const float k = g.Scale > 0 ? g.Scale : 1.0f;
    CursorPosition = {(e.ScreenPosition.X - g.Offset.X) / k, (e.ScreenPosition.Y - g.Offset.Y) / k};
  }
  if (moved) CursorPosition = {CursorPosition.X + delta.X, CursorPosition.Y + delta.Y};
  return reply;
}

InputReplyRecord ZoomPanView::OnPointerUp(const WidgetGeometry& g, const WidgetPointerEvent& e) {
  (void)g;
  InputReplyRecord reply;
  if (e.Button != DragButton()) return reply;
  DragDistance = 0.0f;
  reply.Handled = true;
  reply.FlagBits |= kReplyReleasePointer;
  Dragging = 0;
  HasCapture = false;
  ButtonHeld = false;
  // Without KeepMomentum the samples are dropped here, so the next Tick has nothing to glide on.
  if (!KeepMomentum) {
    VelocityX.Reset();
    VelocityY.Reset();
  }
  return reply;
}

InputReplyRecord ZoomPanView::OnWheel(const WidgetGeometry& g, const WidgetPointerEvent& e) {
  (void)g;
  InputReplyRecord reply;
  // A notch that cannot change the scale, such as zooming in at kMaxScale, is reported as not
  // handled.
  reply.Handled = ZoomBy(e.WheelDelta);
  return reply;
}

uint8_t ZoomPanView::OnCursorQuery(const WidgetGeometry& g, const WidgetPointerEvent& e) const {
  (void)g, (void)e;
  // The cursor is hidden by the same threshold that starts panning, so a plain click leaves it
  // visible.
  return DragDistance < UiApplication::GetDragTriggerDistance() ? WidgetCursor_Default : WidgetCursor_None;
}

// Takes a child that was added before the native view existed; OnSlotAdded handles those added
// afterwards. With no child, Content stays the null widget.
SharedHolder<NativeWidget> ZoomPanViewWidget::CreateNativeWidget() {
  auto view = MakeShared<ZoomPanView>();
  NativeView = view;
  if (GetChildCount() > 0)
    if (Widget* content = GetChildAt(0)) view->Content = content->TakeNativeWidget();
  return SharedHolder<NativeWidget>(view);
}

void ZoomPanViewWidget::OnSlotAdded(PanelSlot* slot) {
  if (ZoomPanView* view = NativeView.Get(); view && GetHostedNativeWidget() && slot->GetContent())
    view->Content = slot->GetContent()->TakeNativeWidget();
}

GW_DESCRIBE_CLASS(ZoomPanViewWidget, d) { (void)d; }
