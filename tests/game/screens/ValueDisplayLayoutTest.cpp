// The value display sizes its box to its text: the measured size plus the margins, a minimum
// width only when it is wider, an empty text leaving the width alone; the next-frame layout runs
// once on the next frame and not at all for a display gone by then; the refresh applies the
// display's own font only when it names one.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/framework/ValueDisplayWidget.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Paths.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/SizeBox.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class ValueDisplayLayoutTest : public ScreenManagerFixture {
 protected:
  void SetUp() override {
    ScreenManagerFixture::SetUp();
    previous_ = GetDataDirectory();
    SetDataDirectory(std::filesystem::path(GW_SOURCE_DIR) / "data");
    cls_ = LoadClassByPath(WideText(u"/Data/ui/ValueDisplay.ValueDisplay"), Widget::StaticClass());
    ASSERT_NE(cls_, nullptr);
  }
  void TearDown() override {
    SetDataDirectory(previous_);
    ScreenManagerFixture::TearDown();
  }
  ValueDisplayWidget* Display(const char16_t* text) {
    auto* display = CastObject<ValueDisplayWidget>(manager->MakeWidgetInOwnersWorld(cls_));
    if (display) display->SetValueLabelText(DisplayText(WideText(text)));
    return display;
  }
  ClassRecord* cls_ = nullptr;
  std::filesystem::path previous_;
};

TEST_F(ValueDisplayLayoutTest, TheBoxTakesTheTextsSizePlusTheMarginsWithinItsBounds) {
  ValueDisplayWidget* probe = Display(u"Middle");
  ASSERT_TRUE(probe && probe->GetBoxChild() && probe->GetTextChild());
  const WidgetVector2 text =
      GameWidgetBase::MeasureText(probe->GetTextChild()->GetText().GetText(), probe->GetTextChild()->GetFontRecord());
  ASSERT_GT(text.X, 0.0f);
  const float natural = text.X + ValueDisplayWidget::kTextMargin + ValueDisplayWidget::kBoxMargin;
  struct Case {
    const char* name;
    const char16_t* text;
    int32_t minimumWidth;
    int32_t fixedHeight;
    bool widthSet;
    float width;
    float height;
  };
  const Case cases[] = {
      {"the defaults", u"Middle", -1, -1, true, natural, text.Y + ValueDisplayWidget::kBoxMargin},
      {"a narrower minimum does nothing", u"Middle", 10, -1, true, natural, text.Y + ValueDisplayWidget::kBoxMargin},
      {"a wider minimum and a fixed height", u"Middle", 400, 30, true, 400.0f, 30.0f},
      {"an empty text keeps the width", u"", -1, 30, false, 0.0f, 30.0f},
  };
  for (const Case& c : cases) {
    ValueDisplayWidget* display = Display(c.text);
    ASSERT_NE(display, nullptr);
    display->MinimumWidth = c.minimumWidth;
    display->FixedHeight = c.fixedHeight;
    display->GetBoxChild()->ClearOverrides();
    display->RefreshLayout();
    const SizeBox* box = display->GetBoxChild();
    EXPECT_EQ(box->OverrideWidth, c.widthSet) << c.name;
    if (c.widthSet) {
      EXPECT_FLOAT_EQ(box->WidthOverride, c.width) << c.name;
    }
    EXPECT_TRUE(box->OverrideHeight) << c.name;
    EXPECT_FLOAT_EQ(box->HeightOverride, c.height) << c.name;
  }
}

TEST_F(ValueDisplayLayoutTest, TheNextFrameLayoutRunsOnceAndNotForADisplayGoneMeanwhile) {
  ValueDisplayWidget* display = Display(u"Middle");
  ValueDisplayWidget* gone = Display(u"Middle");
  ASSERT_TRUE(display && gone);
  display->GetBoxChild()->ClearOverrides();
  display->RefreshLayoutNextFrame();
  gone->RefreshLayoutNextFrame();
  Destroy(gone);
  EXPECT_FALSE(display->GetBoxChild()->OverrideWidth) << "not before the next frame";
  GetWorldTimerService(hub)->RunNextFrameCallbacks();  // the next frame's timer step
  EXPECT_TRUE(display->GetBoxChild()->OverrideWidth);
}

// The refresh hands the display's font record to its text when the record names a font; a
// record without one leaves the text's own font and size.
TEST_F(ValueDisplayLayoutTest, TheRefreshAppliesTheDisplaysFontOnlyWhenItNamesOne) {
  for (const bool named : {false, true}) {
    ValueDisplayWidget* display = Display(u"Middle");
    ASSERT_TRUE(display && display->GetTextChild() && display->GetBoxChild());
    TextWidget* text = display->GetTextChild();
    const FontRecord own = text->GetFontRecord();
    auto* font = CreateObject<FontAsset>();
    display->ValueFont.FontObject = named ? font : nullptr;
    display->ValueFont.Size = own.Size + 7;
    display->BaseHandlerE();
    EXPECT_EQ(text->GetFontRecord().FontObject.Get(), named ? font : own.FontObject.Get()) << named;
    EXPECT_EQ(text->GetFontRecord().Size, named ? own.Size + 7 : own.Size) << named;
  }
}

}  // namespace
