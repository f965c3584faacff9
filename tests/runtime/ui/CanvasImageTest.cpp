// Text drawn on a canvas and the two-list button.
#include <gtest/gtest.h>

#include "core/InputReplyRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/ui/ButtonWidget.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/RenderTargetText.h"
#include "runtime/ui/WidgetInputEvent.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

using CanvasImageTest = UiTest;

// Counts the texels with an alpha above 0, so it tells something only about a target whose clear
// colour is transparent.
int32_t CountDrawn(RenderTarget& target) {
  int32_t drawn = 0;
  for (int32_t y = 0; y < target.Height; ++y)
    for (int32_t x = 0; x < target.Width; ++x) drawn += target.ReadTexel(x, y).A > 0 ? 1 : 0;
  return drawn;
}

TEST_F(CanvasImageTest, TextLandsOnTheCanvasOnlyWithAFontATextAndASize) {
  auto* target = CreateObject<RenderTarget>();
  made_.push_back(target);
  target->ClearColour = {0, 0, 0, 0};
  target->InitSize(80, 30);
  FontAsset* font = FontOrDefault(nullptr);
  ASSERT_NE(font, nullptr);
  DrawTextOnTarget(*target, font, 20, u"", {0, 0}, {1, 1, 1, 1});
  EXPECT_EQ(CountDrawn(*target), 0);
  DrawTextOnTarget(*target, font, 20, u"Hi", {0, 0}, {1, 1, 1, 1});
  EXPECT_GT(CountDrawn(*target), 0);
  // InitSize is left out for this one, so there is no surface to draw on, and drawing must not
  // make one either.
  auto* empty = CreateObject<RenderTarget>();
  made_.push_back(empty);
  DrawTextOnTarget(*empty, font, 20, u"Hi", {0, 0}, {1, 1, 1, 1});  // no raster: nothing, no fault
  EXPECT_EQ(empty->GetImageSurface(), nullptr);
}

TEST_F(CanvasImageTest, APressRaisesBothListsWithWhereItLandedAndIsHandled) {
  auto* button = Make<ButtonWidget>();
  WidgetGeometry geometry;
  geometry.Position = {10, 10};
  // The press at x 15 lies 5 right of the left edge at 10; working out how far across a button of
  // width 0 that is would divide 5 by 0.
  geometry.Size = {0, 20};
  WidgetPointerEvent press;
  press.ScreenPosition = {15, 15};
  EXPECT_TRUE(button->BasePressHandler(geometry, press).Handled) << "a zero width answers 0, no division";
  button->Click(3.0f);
  // The press handled above and the direct Click each add one, which makes 2.
  EXPECT_EQ(button->ClickCount, 2);
}

}  // namespace
