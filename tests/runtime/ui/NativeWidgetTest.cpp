/*
 * Shows a native widget hosted by a reflected one. UiTestRowWidget builds a TestNativeRow from its
 * slots and then passes later slot changes on to it, while the row measures, places and ticks
 * during a frame and answers presses made on the host. The host owns the row through a shared
 * holder; the raw pointer kept beside it is for quick access and keeps nothing alive. A separate
 * test covers BoundValue, the type of the row's spacing, and the null native widget that fills
 * empty slots.
 */
#include "runtime/ui/NativeWidget.h"

#include <algorithm>

#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/Panel.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

// A native row: children left to right with a spacing, collapsed ones left out; the press on it
// is answered by the native widget.
class TestNativeRow : public NativeWidget {
 public:
  NativeChildCollection<NativeSlot> Children;
  BoundValue<float> Spacing{4, true};
  int ticks = 0;
  double lastTime = 0;

  WidgetVector2 MeasureDesiredSize(float) override {
    WidgetVector2 size;
    for (NativeSlot& slot : Children) {
      if (slot.Content->GetVisibility() == WidgetVisibility_Collapsed) continue;
      const WidgetVector2 d = slot.Content->GetDesiredSize();
      // The spacing goes between shown children: size.X is still 0 at the first one, so that adds
      // none. Widths of 10 and 30 give 10, then 10 + 4 + 30 = 44.
      size.X += d.X + (size.X > 0 ? Spacing.Get() : 0);
      size.Y = std::max(size.Y, d.Y);
    }
    return size;
  }
  void PlaceChildren(const WidgetGeometry& g, ArrangedChildren& arranged) override {
    // The loop holds references into Children, so the lock makes additions fail until the end of
    // this scope.
    CollectionLock lock(Children);
    float x = g.Position.X;
    for (NativeSlot& slot : Children) {
      if (slot.Content->GetVisibility() == WidgetVisibility_Collapsed) continue;
      const WidgetVector2 d = slot.Content->GetDesiredSize();
      arranged.push_back({WidgetGeometry::Make({x, g.Position.Y}, d, g.Scale), slot.Content});
      // The next child starts after this one and the gap: 0, then 0 + 10 + 4 = 14. A collapsed
      // child was skipped above and takes no gap.
      x += d.X + Spacing.Get();
      EXPECT_EQ(Children.Add(NativeSlot()), -1) << "a locked collection refuses additions";
    }
  }
  void Tick(const WidgetGeometry&, double currentTime, float) override {
    ++ticks;
    lastTime = currentTime;
  }
  InputReplyRecord OnPointerDown(const WidgetGeometry&, const WidgetPointerEvent&) override { return HandledReply(); }
};

// The reflected wrapper that screens place: it keeps the native row's children in step.
class UiTestRowWidget : public Panel {
  GW_CLASS(UiTestRowWidget, Panel)
 public:
  ClassRecord* GetSlotClass() const override { return PanelSlot::StaticClass(); }
  SharedHolder<NativeWidget> CreateNativeWidget() override {
    auto row = MakeShared<TestNativeRow>();
    // Takes over the slots that exist at this moment; those added afterwards arrive through
    // OnSlotAdded.
    for (PanelSlot* slot : GetSlots()) row->Children.Add({slot->GetContent()->TakeNativeWidget()});
    native = row.Get();
    return SharedHolder<NativeWidget>(row);
  }
  void OnSlotAdded(PanelSlot* slot) override {
    // native is not cleared when the host lets go of the row, so the pointer alone does not prove
    // that the row still lives; the hosted widget is asked for as well.
    if (native && GetHostedNativeWidget()) native->Children.Add({slot->GetContent()->TakeNativeWidget()});
  }
  void OnSlotRemoved(PanelSlot* slot) override {
    if (!native || !GetHostedNativeWidget()) return;
    const SharedHolder<NativeWidget> child = slot->GetContent()->TakeNativeWidget();
    // After a removal the next child moves into index i, so i-- makes the loop look at that index
    // again.
    for (int32_t i = 0; i < native->Children.Num(); ++i)
      if (native->Children[i].Content.Get() == child.Get()) native->Children.RemoveAt(i--);
  }
  TestNativeRow* native = nullptr;
};

using NativeWidgetTest = UiTest;

TEST_F(NativeWidgetTest, AHostedNativePanelLaysOutReflectedChildren) {
  auto* row = Make<UiTestRowWidget>();
  ImageLeafWidget* images[3];
  for (int i = 0; i < 3; ++i) {
    images[i] = Make<ImageLeafWidget>();
    images[i]->SetImageSize({10.0f * (i + 1), 8});
    row->AddChild(images[i]);
  }
  ASSERT_NE(row->native, nullptr) << "made when the widget was initialised";
  EXPECT_EQ(row->native->Children.Num(), 3);
  images[1]->SetVisibility(WidgetVisibility_Collapsed);
  row->AddToScreen(0);
  // A single frame of half a second: the row must have ticked once, with a time of at least 0.5.
  Frame(0.5f);
  EXPECT_EQ(row->ReadPairA(), (WidgetVector2{10 + 4 + 30, 8}));
  EXPECT_EQ(images[0]->GetCachedGeometry().Position, (WidgetVector2{0, 0}));
  EXPECT_EQ(images[2]->GetCachedGeometry().Position, (WidgetVector2{14, 0}));
  EXPECT_EQ(images[2]->GetCachedGeometry().Size, (WidgetVector2{30, 8}));
  EXPECT_EQ(row->native->ticks, 1);
  EXPECT_GE(row->native->lastTime, 0.5);
  WidgetPointerEvent press;
  // (5, 5) lies on the first image, which is 10 by 8, yet the answer comes from the row's
  // OnPointerDown.
  press.ScreenPosition = {5, 5};
  EXPECT_TRUE(UiApplication::Get().RoutePointerDown(press).Handled)
      << "the native widget answers the host's pointer";

  row->RemoveChild(images[0]);
  // The collapsed image still has its place among the children, so two remain: that one and the
  // third.
  EXPECT_EQ(row->native->Children.Num(), 2);
  row->ReleaseNativeWidget();
  EXPECT_EQ(row->GetHostedNativeWidget(), nullptr);
}

TEST(BoundValueTest, AGetterIsReadUntilAValueReplacesIt) {
  BoundValue<float> value;
  EXPECT_FALSE(value.IsSet());
  const float source = 3;
  DelegateBinding<float()> getter;
  // The unary plus turns the lambda into a plain function pointer.
  getter.BindFunction(+[]() { return 7.0f; });
  value.Bind(std::move(getter));
  EXPECT_EQ(value.Get(), 7.0f);
  value.Set(source);
  // Set drops the getter, so Get answers 3 from here on and no longer 7.
  EXPECT_FALSE(value.IsBound());
  EXPECT_EQ(value.Get(), 3.0f);
  BoundValue<float> moved;
  moved.TakeFrom(value);
  EXPECT_TRUE(moved.IsSet());
  EXPECT_EQ(moved.Get(), 3.0f);
  EXPECT_EQ(GetNullNativeWidget()->GetDesiredSize(), (WidgetVector2{}));
  // A new slot holds the shared null widget rather than a null pointer, so loops over slots can
  // call Content without a check.
  EXPECT_EQ(NativeSlot().Content.Get(), GetNullNativeWidget().Get());
}

}  // namespace
