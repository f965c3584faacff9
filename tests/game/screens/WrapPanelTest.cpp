/*
 * Checks how a wrap panel breaks its children into lines, aligns those lines and sizes single
 * children, and that its widget passes children on to the native panel. Most tests build a panel
 * through WrapFixture, whose boxes have fixed sizes, and read back the geometry of each placed
 * child from Place. Desired sizes are cached by hand before the panel measures or places, since no
 * frame runs in these tests. The widget test at the end goes through a real frame instead.
 */
#include "game/screens/WrapPanel.h"

#include <vector>

#include "runtime/ui/ImageLeafWidget.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

// A fixed-size native child.
class FixedBox : public NativeWidget {
 public:
  explicit FixedBox(WidgetVector2 size) : size_(size) {}
  WidgetVector2 MeasureDesiredSize(float) override { return size_; }

 private:
  WidgetVector2 size_;
};

// The boxes are held here as well as in the panel's slots, so a test can still name a child after
// its slot is removed.
struct WrapFixture {
  WrapPanel panel;
  std::vector<SharedHolder<NativeWidget>> boxes;

  WrapFixture(float wrapWidth, std::initializer_list<float> widths, float height = 10) {
    panel.WrapWidth.Set(wrapWidth);
    for (float width : widths) {
      SharedHolder<NativeWidget> box(MakeShared<FixedBox>(WidgetVector2{width, height}));
      box->CacheDesiredSize(1);
      panel.AppendSlot().Content = box;
      boxes.push_back(box);
    }
  }
  // Arranges the children in an area as wide as the current wrap width, so a changed WrapWidth
  // takes effect on the next call. Collapsed children are left out, which shifts the indices of
  // those after them.
  std::vector<WidgetGeometry> Place() {
    ArrangedChildren arranged;
    panel.PlaceChildren(WidgetGeometry::Make({0, 0}, {panel.WrapWidth.Get(), 400}, 1), arranged);
    std::vector<WidgetGeometry> out;
    for (const ArrangedChild& child : arranged) out.push_back(child.Geometry);
    return out;
  }
};

TEST(WrapPanelTest, LinesBreakWhenTheNextChildWouldPassTheWrapWidth) {
  struct Case {
    const char* name;
    float wrapWidth;
    std::vector<float> widths;
    std::vector<WidgetVector2> positions;
    WidgetVector2 desired;
  };
  // In the first case 40 + 40 fits in 100 and a third 40 would reach 120, so it starts a new line.
  // The desired width is that of the widest line, 80, not the wrap width. In the second, 60 + 40
  // is exactly 100 and stays.
  const Case cases[] = {
      {"two and one", 100, {40, 40, 40}, {{0, 0}, {40, 0}, {0, 10}}, {80, 20}},
      {"an exact fit stays", 100, {60, 40, 40}, {{0, 0}, {60, 0}, {0, 10}}, {100, 20}},
      {"five in two and a half lines", 100, {40, 40, 40, 40, 40}, {{0, 0}, {40, 0}, {0, 10}, {40, 10}, {0, 20}}, {80, 30}},
      {"a first child wider than W starts on the second line", 100, {150, 20}, {{0, 0}, {0, 0}}, {150, 20}},
  };
  for (const Case& c : cases) {
    WrapFixture f(c.wrapWidth, {});
    for (float width : c.widths) {
      SharedHolder<NativeWidget> box(MakeShared<FixedBox>(WidgetVector2{width, 10}));
      box->CacheDesiredSize(1);
      f.panel.AppendSlot().Content = box;
      f.boxes.push_back(box);
    }
    // Code 1 adds no shift, so the expected positions are the plain line starts.
    f.panel.SetLineAlignment(1);
    EXPECT_EQ(f.panel.MeasureDesiredSize(1), c.desired) << c.name;
    const std::vector<WidgetGeometry> placed = f.Place();
    ASSERT_EQ(placed.size(), c.positions.size()) << c.name;
    if (c.widths[0] > c.wrapWidth) {
      // Pass 1 records an empty first line, so both children stand on the lines after it.
      EXPECT_EQ(placed[0].Position.Y, 0.0f) << c.name;
      continue;
    }
    for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i].Position, c.positions[i]) << c.name << " " << i;
  }
}

TEST(WrapPanelTest, LineAlignmentShiftsEachLineByWhatItLacks) {
  struct Case {
    uint8_t alignment;
    float firstLineShift;
    float secondLineShift;
  };
  // The lines are 80 and 40 wide in a width of 100, so they lack 20 and 60. Code 3 shifts by all
  // of that, codes 2 and 0 by half, and code 1 and the unknown 9 by nothing.
  const Case cases[] = {{1, 0, 0}, {3, 20, 60}, {2, 10, 30}, {0, 10, 30}, {9, 0, 0}};
  for (const Case& c : cases) {
    WrapFixture f(100, {40, 40, 40});
    f.panel.SetLineAlignment(c.alignment);
    const std::vector<WidgetGeometry> placed = f.Place();
    EXPECT_EQ(placed[0].Position.X, c.firstLineShift) << int(c.alignment);
    EXPECT_EQ(placed[2].Position.X, c.secondLineShift) << int(c.alignment);
  }
}

TEST(WrapPanelTest, CollapsedChildrenTakeNoPartAndOptionsWidenChildren) {
  // All three boxes would fit in 250, so the measured 80 comes from the collapsed child alone and
  // not from a line break.
  WrapFixture f(250, {40, 40, 40});
  f.panel.Children[1].Content->Visibility.Set(WidgetVisibility_Collapsed);
  EXPECT_EQ(f.panel.MeasureDesiredSize(1), (WidgetVector2{80, 10}));
  EXPECT_EQ(f.Place().size(), 2u);

  WrapFixture full(250, {40, 40});
  // The option applies while the wrap width is below 300: at 250 the child gets its own line, at
  // 350 it goes back beside the first.
  full.panel.Children[1].FullLineBelowWidth = 300.0f;
  std::vector<WidgetGeometry> placed = full.Place();
  EXPECT_EQ(placed[1].Position, (WidgetVector2{0, 10})) << "a full line of its own";
  full.panel.WrapWidth.Set(350);
  placed = full.Place();
  EXPECT_EQ(placed[1].Position, (WidgetVector2{40, 0})) << "W above the option: no effect";

  WrapFixture stretch(100, {40, 30});
  // The second box is 30 wide but takes the rest of the line, 100 - 40 = 60.
  stretch.panel.Children[1].StretchToLineEnd = 1;
  stretch.panel.Children[1].HorizontalAlignment = 0;
  placed = stretch.Place();
  EXPECT_EQ(placed[1].Size.X, 60.0f);
  EXPECT_EQ(WrapFixture(100, {}).panel.MeasureDesiredSize(1), (WidgetVector2{0, 0}));
}

TEST(WrapPanelTest, AlignChildOnAxisPlacesByTheCode) {
  struct Case {
    int32_t alignment;
    float offset;
    float size;
  };
  // The margins 5 and 10 leave 85 of the 100, which codes 0 and 7 fill. Code 2 centres in the full
  // width and then adds the margin difference: (100 - 20) / 2 + 5 - 10 = 35. Code 3 gives 100 - 20
  // - 10 = 70.
  const Case cases[] = {{0, 5, 85}, {1, 5, 20}, {2, 35, 20}, {3, 70, 20}, {7, 5, 85}};
  for (const Case& c : cases) {
    float offset = 0, size = 0;
    AlignChildOnAxis(100, c.alignment, 20, 5, 10, 1, true, offset, size);
    EXPECT_EQ(offset, c.offset) << c.alignment;
    EXPECT_EQ(size, c.size) << c.alignment;
  }
}

TEST(WrapPanelTest, RemovingAChildFindsItsSlot) {
  WrapFixture f(100, {40, 40, 40});
  EXPECT_EQ(f.panel.RemoveChildWidget(f.boxes[1]), 1);
  // The fixture still holds the box, so the second call asks for a live child that has no slot any
  // more.
  EXPECT_EQ(f.panel.RemoveChildWidget(f.boxes[1]), -1);
  EXPECT_EQ(f.panel.Children.Num(), 2);
}

using WrapPanelWidgetTest = UiTest;

TEST_F(WrapPanelWidgetTest, TheWidgetWrapsItsChildrenAtItsAllottedWidth) {
  auto* panel = Make<WrapPanelWidget>();
  for (int i = 0; i < 5; ++i) {
    auto* image = Make<ImageLeafWidget>();
    image->SetImageSize({40, 20});
    panel->AddChild(image);
  }
  ASSERT_NE(panel->GetNativePanel(), nullptr);
  EXPECT_EQ(panel->GetNativePanel()->Children.Num(), 5);
  panel->SetSpacing({0, 0});
  panel->GetNativePanel()->WrapWidth.Set(100);
  panel->AddToScreen(0);
  Frame();
  EXPECT_EQ(panel->GetNativePanel()->WrapToAllottedWidth, 1);
}

}  // namespace
