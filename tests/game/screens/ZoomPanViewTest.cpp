/*
 * Checks the zooming and panning of a view around one piece of content, including the limits of
 * both. MakeView caches the content's size and places it once, which is how the view learns its
 * extent, so zooming and panning come after it. Zooming sets Scale and Margin, and panning then
 * moves Offset within the room this gives. The last test drives the same panning through pointer
 * events.
 */
#include "game/screens/ZoomPanView.h"

#include "tests/runtime/ui/UiTestSupport.h"

namespace {

class FixedContent : public NativeWidget {
 public:
  explicit FixedContent(WidgetVector2 size) : size_(size) {}
  WidgetVector2 MeasureDesiredSize(float) override { return size_; }

 private:
  WidgetVector2 size_;
};

ZoomPanView MakeView(WidgetVector2 contentSize, WidgetVector2 extent) {
  ZoomPanView view;
  view.Content = SharedHolder<NativeWidget>(MakeShared<FixedContent>(contentSize));
  view.Content->CacheDesiredSize(1);
  ArrangedChildren arranged;
  view.PlaceChildren(WidgetGeometry::Make({0, 0}, extent, 1), arranged);
  return view;
}

TEST(ZoomPanViewTest, ZoomStaysAtOrAboveOneAndMakesRoomToPan) {
  struct Case {
    float amount;
    float scale;
    WidgetVector2 margin;
    bool changed;
  };
  // An amount of 5 adds 0.5 to the scale, and -3 would fall below 1 and is refused. The margin is
  // half of what the content gains: 200 * 0.5 / 2 = 50 across and 100 * 0.5 / 2 = 25 down.
  const Case cases[] = {{-3, 1.0f, {0, 0}, false}, {5, 1.5f, {50, 25}, true}, {100, ZoomPanView::kMaxScale, {300, 150}, true}};
  for (const Case& c : cases) {
    ZoomPanView view = MakeView({200, 100}, {200, 100});
    EXPECT_EQ(view.ZoomBy(c.amount), c.changed) << c.amount;
    EXPECT_EQ(view.Scale, c.scale) << c.amount;
    EXPECT_EQ(view.Margin, c.margin) << c.amount;
  }
}

TEST(ZoomPanViewTest, PanningIsClampedAndRefusedWhileTheContentFits) {
  ZoomPanView view = MakeView({200, 100}, {200, 100});
  EXPECT_FALSE(view.PanBy({30, 0})) << "the content fits: no panning";
  view.ZoomBy(10);  // scale 2
  EXPECT_TRUE(view.PanBy({30, 0}));
  // The movement is divided by the scale, 30 / 2 = 15.
  EXPECT_EQ(view.Offset.X, 15.0f);
  view.PanBy({10000, 0});
  const float clamped = view.Offset.X;
  EXPECT_FALSE(view.PanBy({10000, 0})) << "at the edge nothing moves";
  EXPECT_EQ(view.Offset.X, clamped);
  // The offset stands at one edge and -5 leads back from it, so only the lock can refuse this pan.
  view.FitLocked = 1;
  EXPECT_FALSE(view.PanBy({-5, 0}));
}

TEST(ZoomPanViewTest, AZeroScaleOrContentSizeNeverDivides) {
  ZoomPanView view = MakeView({0, 0}, {200, 100});
  view.FitLocked = 1;
  ArrangedChildren arranged;
  view.PlaceChildren(WidgetGeometry::Make({0, 0}, {200, 100}, 1), arranged);
  EXPECT_EQ(view.Scale, 1.0f) << "nothing to fit: the scale stays";
  view.FitLocked = 0;
  // Set directly, because ZoomBy keeps the scale at 1 or above.
  view.Scale = 0.0f;
  EXPECT_EQ(view.ClampPanOffset(100, 50, 7, 0), 0.0f);
  EXPECT_FALSE(view.PanBy({5, 5}));
  // Emptied so that the single entry checked below comes from this placement.
  arranged.clear();
  view.PlaceChildren(WidgetGeometry::Make({0, 0}, {200, 100}, 1), arranged);
  ASSERT_EQ(arranged.size(), 1u);
  EXPECT_TRUE(std::isfinite(arranged[0].Geometry.Position.X));
}

TEST(ZoomPanViewTest, ADragPansOnceItPassesTheTriggerDistance) {
  // The content is twice the extent, so there is room to pan without zooming in.
  ZoomPanView view = MakeView({400, 200}, {200, 100});
  view.ZoomBy(0);
  WidgetPointerEvent event;
  event.Button = NameValue("LeftMouseButton");
  const WidgetGeometry g = WidgetGeometry::Make({0, 0}, {200, 100}, 1);
  EXPECT_TRUE(view.OnPointerDown(g, event).Handled);
  // The press was at the event's default position, and this lies 2 beyond the trigger distance
  // from it.
  event.ScreenPosition = {UiApplication::GetDragTriggerDistance() + 2, 0};
  const InputReplyRecord reply = view.OnPointerMove(g, event);
  EXPECT_TRUE(reply.Handled);
  EXPECT_NE(reply.FlagBits & kReplyCapturePointer, 0);
  EXPECT_EQ(view.Dragging, 1);
  EXPECT_TRUE(view.OnPointerUp(g, event).Handled);
  EXPECT_EQ(view.Dragging, 0);
  event.ScreenPosition = {100, 0};
  // The position changed again, but releasing the button ended the drag.
  EXPECT_FALSE(view.OnPointerMove(g, event).Handled) << "no button held: no drag";
}

}  // namespace
