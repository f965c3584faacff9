/*
 * Checks how TintedWidget finds its child widgets, lays out its segment bars, animates its icons
 * and passes values to its status bars. One test loads the main widget from the data folder, and
 * the others describe a small widget tree in JSON holding just the children they need. Each test
 * makes a display from the loaded class, calls it directly and reads the result back from the
 * children. Children are looked up by name and class, so the names in the JSON are part of what is
 * tested. State is often set by hand between calls, so that a call that does nothing can be told
 * from one that repeats its effect.
 */
#include "game/framework/TintedWidget.h"

#include <filesystem>

#include "game/framework/CodedImageWidget.h"
#include "game/framework/SegmentBars.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/platform/Paths.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

class TintedWidgetTest : public OptionWidgetsTest {};

TEST_F(TintedWidgetTest, TheShippedMainWidgetSetsUpItsBarsTimingAndSlots) {
  // The class comes from the data in the source tree, not from inline JSON, so the numbers
  // expected below have to follow edits to that widget.
  SetDataDirectory(std::filesystem::path(GW_SOURCE_DIR) / "data");
  ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/MainWidget.MainWidget"), Widget::StaticClass());
  ASSERT_NE(cls, nullptr);
  auto* display = MakeOf<TintedWidget>(cls);
  ASSERT_NE(display, nullptr) << "the main widget is a status display";
  struct Expected {
    float autoHide;
    float fadePerUnit;
    float secondDelay;
  };
  // Row n - 1 belongs to bar n, because GetBar counts from 1 and the array from 0. Bar 7, for
  // example, is read from the last row and is the one with a second delay of 0.33; the other six
  // have -1.
  const Expected bars[TintedWidget::kBarCount] = {{5.0f, 0.5f, -1.0f}, {5.0f, 0.5f, -1.0f}, {2.0f, 2.0f, -1.0f},
                                                 {2.0f, 2.0f, -1.0f}, {2.0f, 2.0f, -1.0f}, {5.0f, 0.5f, -1.0f},
                                                 {6.0f, 2.0f, 0.33f}};
  for (int32_t number = 1; number <= TintedWidget::kBarCount; ++number) {
    SegmentBar* bar = display->GetBar(number);
    ASSERT_NE(bar, nullptr) << number;
    EXPECT_EQ(bar->AutoHideDelay, bars[number - 1].autoHide) << number;
    EXPECT_EQ(bar->FadeTimePerUnit, bars[number - 1].fadePerUnit) << number;
    EXPECT_EQ(bar->SecondDelay, bars[number - 1].secondDelay) << number;
  }
  // Slot order is not number order: bar 5 comes last, behind 6 and 7. Slot 4 therefore holds bar
  // 6, and slot 6 holds bar 5.
  const int32_t order[] = {1, 2, 3, 4, 6, 7, 5};
  ASSERT_EQ(display->BarSlots.Num(), TintedWidget::kBarCount);
  for (int32_t i = 0; i < TintedWidget::kBarCount; ++i) {
    const TintedBarSlot& slot = display->BarSlots[i];
    EXPECT_EQ(slot.Bar.Get(), display->GetBar(order[i])) << i;
    EXPECT_EQ(slot.Index, i);
    EXPECT_EQ(slot.SlotOffset.X, 0.0f);
    // Slots are 230 units apart towards negative Y, so slot 3 lies at -690. The glide time grows
    // with that distance, which gives slot 0 no time left and slot 3 the time for 690 units.
    EXPECT_EQ(slot.SlotOffset.Y, -230.0f * static_cast<float>(i)) << i;
    // Laid out at set-up: each bar glides from where it stands to its slot.
    EXPECT_FLOAT_EQ(slot.TimeLeft, 230.0f * static_cast<float>(i) * TintedWidget::kGlideSecondsPerUnit) << i;
  }
  ASSERT_NE(display->StatusBarA.Get(), nullptr);
  // Set-up leaves this bar in some state other than collapsed; the exact visibility code is not
  // pinned down here, while the next two bars must be collapsed.
  EXPECT_NE(display->StatusBarA->GetVisibility(), WidgetVisibility_Collapsed);
  EXPECT_EQ(display->StatusBarC->GetVisibility(), WidgetVisibility_Collapsed);
  EXPECT_EQ(display->StatusBarD->GetVisibility(), WidgetVisibility_Collapsed);
}

TEST_F(TintedWidgetTest, MissingChildrenStayNullAndTheSlotsAreStillRecorded) {
  // Bar3 has the right name and class. Bar1 has the right name but is a text widget, so the lookup
  // must refuse it instead of returning a pointer of the wrong type.
  ClassRecord* cls = Load("BareTintedDisplay", R"({"parent": "TintedWidget", "children": {"name": "Root", "class": "CanvasPanel",
      "children": [{"name": "Bar3", "class": "SegmentBar"}, {"name": "Bar1", "class": "TextWidget"}]}})");
  auto* display = MakeOf<TintedWidget>(cls);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetBar(1), nullptr) << "a child of another class";
  EXPECT_NE(display->GetBar(3), nullptr);
  // Valid numbers run from 1 to 7. The numbers on either side give null, not a neighbouring bar or
  // a read outside the array.
  EXPECT_EQ(display->GetBar(0), nullptr);
  EXPECT_EQ(display->GetBar(8), nullptr);
  // The slot array keeps its full length even when bars are missing, so code that walks it must
  // expect null bars.
  ASSERT_EQ(display->BarSlots.Num(), TintedWidget::kBarCount);
  // The one bar there closes up to the front slot; the missing ones stay behind it.
  EXPECT_EQ(display->BarSlots[0].Bar.Get(), display->GetBar(3));
  // Slot 2 is where bar 3 sits when no bar is missing. Null here shows that the bar moved to the
  // front and was not entered twice.
  EXPECT_EQ(display->BarSlots[2].Bar.Get(), nullptr);
  EXPECT_EQ(display->StatusBarC.Get(), nullptr);
}

TEST_F(TintedWidgetTest, ACountShowsOnItsBarUnlessItIsShownAlreadyAndNotForced) {
  ClassRecord* cls = Load("CountDisplay", R"({"parent": "TintedWidget", "children": {"name": "Root", "class": "CanvasPanel",
      "children": [{"name": "Bar1", "class": "SegmentBar"}, {"name": "Bar2", "class": "SegmentBar"}]}})");
  auto* display = MakeOf<TintedWidget>(cls);
  ASSERT_NE(display, nullptr);
  SegmentBar* first = display->GetBar(1);
  SegmentBar* second = display->GetBar(2);
  // Collapsed first, so that the visible state checked below can only come from the call.
  first->SetVisibility(WidgetVisibility_Collapsed);
  display->SetFirstSegmentBar(2, false);
  EXPECT_EQ(first->CurrentValue, 2);
  EXPECT_TRUE(first->Shown);
  EXPECT_EQ(first->GetVisibility(), WidgetVisibility_Visible);
  // A delay of 0 means no automatic hiding, which is how a count other than zero stays on screen.
  EXPECT_EQ(first->AutoHideDelay, 0.0f) << "a count stays shown";

  // Cleared by hand while CurrentValue stays 2. If the next call showed the bar again, Shown would
  // turn true and give it away.
  first->Shown = false;
  display->SetFirstSegmentBar(2, false);
  EXPECT_FALSE(first->Shown) << "the same value, not forced: nothing";
  display->SetFirstSegmentBar(2, true);
  EXPECT_TRUE(first->Shown) << "forced: shown again";

  // 0 differs from the 2 held now, so the call takes effect without being forced. The bar gets a
  // hide delay in place of the 0 that kept it up.
  display->SetFirstSegmentBar(0, false);
  EXPECT_EQ(first->AutoHideDelay, TintedWidget::kEmptyBarHideDelay) << "an empty count hides itself";
  EXPECT_FALSE(second->Shown) << "the second bar is not touched";
}

}  // namespace

namespace {

TEST_F(TintedWidgetTest, TheFirstIconsPulseWhileTheFirstShowsAndTheThirdBobs) {
  ClassRecord* cls = Load("TintedIcons", R"({"parent": "TintedWidget", "children": {
      "name": "Root", "class": "CanvasPanel", "children": [
        {"name": "ImageA", "class": "CodedImageWidget"}, {"name": "ImageB", "class": "CodedImageWidget"},
        {"name": "ImageC", "class": "CodedImageWidget"}]}})");
  auto* display = MakeOf<TintedWidget>(cls);
  ASSERT_NE(display->ImageA.Get(), nullptr);
  CodedImageWidget* images[] = {display->ImageA.Get(), display->ImageB.Get(), display->ImageC.Get()};
  // Visibility decides what is animated: the first icon's state governs the pulse of the first
  // two, and the third icon's state governs its own bob.
  for (CodedImageWidget* image : images) image->SetVisibility(WidgetVisibility_Visible);
  // A quarter period: sin = 1, the largest scale (base + amplitude) and the farthest bob.
  const float quarter = 3.14159265f / 2.0f / TintedWidget::kPulseRate;
  // The argument is a point in time, not a step since the last call: after this call, passing 0
  // brings the icons back to the middle. Both samples fit a scale of base + amplitude * (1 + sin)
  // / 2.
  display->AnimateIcons(quarter);
  const float largest = TintedWidget::kPulseBase + TintedWidget::kPulseAmplitude;
  EXPECT_NEAR(images[0]->GetRenderScale().X, largest, 1e-5f);
  EXPECT_NEAR(images[1]->GetRenderScale().Y, largest, 1e-5f);
  EXPECT_NEAR(images[2]->GetRenderTranslation().X, TintedWidget::kBobAmplitude, 1e-4f);
  EXPECT_EQ(images[2]->GetRenderScale().X, 1.0f) << "the third icon only bobs";

  display->AnimateIcons(0.0f);  // sin = 0: the middle of the pulse, the bob at rest
  EXPECT_NEAR(images[0]->GetRenderScale().X, TintedWidget::kPulseBase + TintedWidget::kPulseAmplitude / 2, 1e-5f);
  EXPECT_NEAR(images[2]->GetRenderTranslation().X, 0.0f, 1e-5f);

  // The icons still hold the values from time 0. Were the animation to run at the quarter period,
  // the scale would rise to its largest and the bob to its farthest, so unchanged values prove
  // that it was skipped. The second icon is still visible here and stops all the same.
  images[0]->SetVisibility(WidgetVisibility_Collapsed);
  images[2]->SetVisibility(WidgetVisibility_Collapsed);
  display->AnimateIcons(quarter);
  EXPECT_NEAR(images[1]->GetRenderScale().X, TintedWidget::kPulseBase + TintedWidget::kPulseAmplitude / 2, 1e-5f)
      << "a hidden first icon stops the pulse of both";
  EXPECT_NEAR(images[2]->GetRenderTranslation().X, 0.0f, 1e-5f) << "a hidden third icon stops bobbing";
}

TEST_F(TintedWidgetTest, TheIconModeShowsThePairOrTheThirdAndLeavesIconsAloneThatAlreadyMatch) {
  ClassRecord* cls = Load("TintedIconModes", R"({"parent": "TintedWidget", "children": {
      "name": "Root", "class": "CanvasPanel", "children": [
        {"name": "ImageA", "class": "CodedImageWidget"}, {"name": "ImageB", "class": "CodedImageWidget"},
        {"name": "ImageC", "class": "CodedImageWidget"}]}})");
  auto* display = MakeOf<TintedWidget>(cls);
  ASSERT_NE(display->ImageC.Get(), nullptr);
  CodedImageWidget* images[] = {display->ImageA.Get(), display->ImageB.Get(), display->ImageC.Get()};
  struct Case {
    // Codes for the first, second and third icon in turn. Codes 0 and 3 count as showing, 1 and 2
    // do not.
    uint8_t before[3];
    bool enabled;
    // Chooses the first two icons over the third when the mode is enabled. When it is disabled the
    // icons are collapsed, provided one of them shows.
    bool pair;
    uint8_t after[3];
  };
  // Visibility codes: 0 visible, 1 collapsed, 2 hidden, 3 visible without hits.
  const Case cases[] = {
      {{0, 3, 0}, false, false, {1, 1, 1}},
      {{2, 1, 2}, false, true, {2, 1, 2}},   // none shows: untouched
      {{1, 0, 0}, true, true, {0, 0, 1}},
      {{0, 3, 2}, true, true, {0, 3, 2}},    // the pair shows already: the third keeps its code
      {{0, 0, 1}, true, false, {1, 1, 0}},
      {{0, 2, 3}, true, false, {0, 2, 3}},   // the third shows already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " pair " << c.pair << " from " << int(c.before[0])
                                    << int(c.before[1]) << int(c.before[2]));
    for (int i = 0; i < 3; ++i) images[i]->SetVisibility(c.before[i]);
    // When the wanted icons already show, the call leaves the whole set alone. From 0, 2, 3 with
    // the third wanted, the first icon even stays visible, whereas from 0, 0, 1 the pair collapses
    // and the third appears.
    display->SetIconMode(c.enabled, c.pair);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(images[i]->GetVisibility(), c.after[i]) << "icon " << i;
  }
}

}  // namespace

namespace {

TEST_F(TintedWidgetTest, TheStatusBarsTakeValuesWithTheBarsOffAndTheRemainingMarksAlways) {
  // Loaded ahead of the display, whose children name this class by its path.
  ASSERT_NE(Load("MeterBar", R"({"parent": "SegmentBarVariant", "children": {"name": "MeterImage", "class": "ImageWidget"}})"),
            nullptr);
  ClassRecord* cls = Load("StatusBarsDisplay", R"({"parent": "TintedWidget", "children": {"name": "Root", "class": "CanvasPanel",
      "children": [{"name": "StatusBarA", "class": "/Data/ui/MeterBar.MeterBar"},
                   {"name": "StatusBarD", "class": "/Data/ui/MeterBar.MeterBar"}]}})");
  auto* display = MakeOf<TintedWidget>(cls);
  ASSERT_NE(display, nullptr);
  // The value calls below are expected to act while the bars option is off, so that condition is
  // asserted before them.
  ASSERT_FALSE(TintedWidget::BarsEnabled()) << "no session: the bars option is 0";
  SegmentBarVariant* first = display->StatusBarA.Get();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->GetMeterImage(), nullptr);

  display->SetVariantValueIfDisabled(0.4f, 0.0f);
  EXPECT_FLOAT_EQ(first->LastValue, 0.4f);
  EXPECT_FALSE(first->Shown) << "mode 0 and no force level: stays hidden";
  // The value is dropped as too close to 0.4, but the force level of 1 is still stored. It does
  // not show the bar by itself; it waits for the next real change.
  display->SetVariantValueIfDisabled(0.4f + SegmentBarVariant::kValueEpsilon / 2, 1.0f);
  EXPECT_FALSE(first->Shown) << "a change within the epsilon does nothing";
  EXPECT_FLOAT_EQ(first->LastValue, 0.4f);
  EXPECT_EQ(first->ForceShowLevel, 1.0f);
  // The bar is shown by the level stored in the previous call, not by the 0 passed here. That 0
  // then replaces it and applies to the change after this one.
  display->SetVariantValueIfDisabled(0.6f, 0.0f);
  EXPECT_TRUE(first->Shown) << "the stored force level shows the next change";
  EXPECT_EQ(first->ForceShowLevel, 0.0f);

  // The remaining marks: 1 - marks / limit, shown even from hidden; a limit of 0 leaves none.
  struct Case {
    int32_t marks, limit;
    float shown;
  };
  // 750 of 1500 leaves 1 - 0.5 = 0.5. 2000 of 1500 would give about -0.33 and is held at 0, and a
  // limit of 0 gives 0 without a division.
  for (const Case& c : {Case{750, 1500, 0.5f}, Case{1500, 1500, 0.0f}, Case{0, 1500, 1.0f}, Case{3, 0, 0.0f},
                        Case{2000, 1500, 0.0f}}) {
    first->Shown = false;
    // -1 lies outside the range of results, so every case counts as a change. Without this reset
    // the last two cases, both 0, would fall within the epsilon of the value before them.
    first->LastValue = -1.0f;
    display->ReadoutEnabled = true;
    display->ShowRemainingMarks(c.marks, c.limit);
    EXPECT_FLOAT_EQ(first->LastValue, c.shown) << c.marks << "/" << c.limit;
    EXPECT_TRUE(first->Shown) << c.marks << "/" << c.limit;
    EXPECT_FALSE(display->ReadoutEnabled) << "the board's view does not hide the display";
  }

  SegmentBarVariant* fourth = display->StatusBarD.Get();
  ASSERT_NE(fourth, nullptr);
  // This switch and the value call after it act on StatusBarD, unlike the calls above, which feed
  // StatusBarA.
  display->SetStatusChildVisibility(true);
  EXPECT_EQ(fourth->GetVisibility(), WidgetVisibility_Visible);
  display->SetStatusValue(0.3f);
  EXPECT_FLOAT_EQ(fourth->LastValue, 0.3f);
  display->SetStatusChildVisibility(false);
  EXPECT_EQ(fourth->GetVisibility(), WidgetVisibility_Collapsed);
}

}  // namespace
