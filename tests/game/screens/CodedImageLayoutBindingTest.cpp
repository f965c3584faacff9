// A coded image with an action code binds itself once, by name, to the player control's
// option-changed list, so a new layout option redraws it with that layout's image.
#include <gtest/gtest.h>

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "game/framework/CodedImageWidget.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

using CodedImageLayoutBindingTest = ScreenManagerFixture;

TEST_F(CodedImageLayoutBindingTest, ANewLayoutOptionRedrawsTheActionsImageThroughOneBinding) {
  NamedBindingList* layouts = GetControlOptionChangedHandlers(world.control);
  ASSERT_NE(layouts, nullptr);
  const int32_t before = layouts->Num();
  auto* image = CastObject<CodedImageWidget>(manager->MakeWidgetInOwnersWorld(CodedImageWidget::StaticClass()));
  auto* twin = CastObject<CodedImageWidget>(manager->MakeWidgetInOwnersWorld(CodedImageWidget::StaticClass()));
  ASSERT_TRUE(image && twin);
  EXPECT_EQ(layouts->Num(), before) << "no action code: no binding";
  image->ActionCode = 0x2a;
  image->BaseHandlerA();
  image->BaseHandlerA();
  EXPECT_EQ(layouts->Num(), before + 1) << "bound once";

  // Each layout's image is what applying that layout shows.
  twin->ActionCode = 0x2a;
  for (int32_t layout : {1, 0, 1}) {
    twin->ApplyImageSet(layout);
    image->ImageCode = 0;
    BroadcastOptionChanged(world.control, layout);
    EXPECT_NE(twin->ImageCode, 0) << layout;
    EXPECT_EQ(image->ImageCode, twin->ImageCode) << "redrawn for layout " << layout;
  }
}

}  // namespace
