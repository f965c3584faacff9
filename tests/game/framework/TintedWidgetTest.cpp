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
  const int32_t order[] = {1, 2, 3, 4, 6, 7, 5};
  ASSERT_EQ(display->BarSlots.Num(), TintedWidget::kBarCount);
  for (int32_t i = 0; i < TintedWidget::kBarCount; ++i) {
    const TintedBarSlot& slot = display->BarSlots[i];
    EXPECT_EQ(slot.Bar.Get(), display->GetBar(order[i])) << i;
    EXPECT_EQ(slot.Index, i);
    EXPECT_EQ(slot.SlotOffset.X, 0.0f);
    EXPECT_EQ(slot.SlotOffset.Y, -230.0f * static_cast<float>(i)) << i;
    // Laid out at set-up: each bar glides from where it stands to its slot.
    EXPECT_FLOAT_EQ(slot.TimeLeft, 230.0f * static_cast<float>(i) * TintedWidget::kGlideSecondsPerUnit) << i;
  }
  ASSERT_NE(display->StatusBarA.Get(), nullptr);
  EXPECT_NE(display->StatusBarA->GetVisibility(), WidgetVisibility_Collapsed);
  EXPECT_EQ(display->StatusBarC->GetVisibility(), WidgetVisibility_Collapsed);
  EXPECT_EQ(display->StatusBarD->GetVisibility(), WidgetVisibility_Collapsed);
}

TEST_F(TintedWidgetTest, MissingChildrenStayNullAndTheSlotsAreStillRecorded) {
  ClassRecord* cls = Load("BareDisplay", R"({"parent": "TintedWidget", "children": {"name": "Root", "class": "CanvasPanel",
      "children": [{"name": "Bar3", "class": "SegmentBar"}, {"name": "Bar1", "class": "TextWidget"}]}})");
  auto* display = MakeOf<TintedWidget>(cls);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetBar(1), nullptr) << "a child of another class";
  EXPECT_NE(display->GetBar(3), nullptr);
  EXPECT_EQ(display->GetBar(0), nullptr);
  EXPECT_EQ(display->GetBar(8), nullptr);
  ASSERT_EQ(display->BarSlots.Num(), TintedWidget::kBarCount);
  // The one bar there closes up to the front slot; the missing ones stay behind it.
  EXPECT_EQ(display->BarSlots[0].Bar.Get(), display->GetBar(3));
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
  first->SetVisibility(WidgetVisibility_Collapsed);
  display->SetFirstSegmentBar(2, false);
  EXPECT_EQ(first->CurrentValue, 2);
  EXPECT_TRUE(first->Shown);
  EXPECT_EQ(first->GetVisibility(), WidgetVisibility_Visible);
  EXPECT_EQ(first->AutoHideDelay, 0.0f) << "a count stays shown";

  first->Shown = false;
  display->SetFirstSegmentBar(2, false);
  EXPECT_FALSE(first->Shown) << "the same value, not forced: nothing";
  display->SetFirstSegmentBar(2, true);
  EXPECT_TRUE(first->Shown) << "forced: shown again";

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
  for (CodedImageWidget* image : images) image->SetVisibility(WidgetVisibility_Visible);
  // A quarter period: sin = 1, the largest scale (base + amplitude) and the farthest bob.
  const float quarter = 3.14159265f / 2.0f / TintedWidget::kPulseRate;
  display->AnimateIcons(quarter);
  const float largest = TintedWidget::kPulseBase + TintedWidget::kPulseAmplitude;
  EXPECT_NEAR(images[0]->GetRenderScale().X, largest, 1e-5f);
  EXPECT_NEAR(images[1]->GetRenderScale().Y, largest, 1e-5f);
  EXPECT_NEAR(images[2]->GetRenderTranslation().X, TintedWidget::kBobAmplitude, 1e-4f);
  EXPECT_EQ(images[2]->GetRenderScale().X, 1.0f) << "the third icon only bobs";

  display->AnimateIcons(0.0f);  // sin = 0: the middle of the pulse, the bob at rest
  EXPECT_NEAR(images[0]->GetRenderScale().X, TintedWidget::kPulseBase + TintedWidget::kPulseAmplitude / 2, 1e-5f);
  EXPECT_NEAR(images[2]->GetRenderTranslation().X, 0.0f, 1e-5f);

  images[0]->SetVisibility(WidgetVisibility_Collapsed);
  images[2]->SetVisibility(WidgetVisibility_Collapsed);
  display->AnimateIcons(quarter);
  EXPECT_NEAR(images[1]->GetRenderScale().X, TintedWidget::kPulseBase + TintedWidget::kPulseAmplitude / 2, 1e-5f)
      << "a hidden first icon stops the pulse of both";
  EXPECT_NEAR(images[2]->GetRenderTranslation().X, 0.0f, 1e-5f) << "a hidden third icon stops bobbing";
}

}  // namespace
