/*
 * Runs two widgets built from small class descriptions written in the tests. A pause menu gathers
 * its key prompts and hands each prompt's key code to that prompt's image, first when it is made
 * and again on an update. A timed overlay passes its progress to its image as a material scalar
 * and as a colour.
 */
#include "game/screens/PauseMenuWidget.h"

#include "game/framework/CodedImageWidget.h"
#include "game/framework/KeyPromptWidget.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

using PauseMenuWidgetTest = OptionWidgetsTest;

TEST_F(PauseMenuWidgetTest, KeyPromptsTakeTheirKeyCodesAndAPromptWithoutImageIsLeft) {
  Load("PauseTestPrompt", R"({"parent": "KeyPromptWidget", "children": {"name": "Row", "class": "StackPanel",
      "children": [{"name": "KeyImage", "class": "CodedImageWidget"}]}})");
  // The prompt class is loaded first because this description names it. Prompt B uses the base
  // class, which gives it no image.
  ClassRecord* cls = Load("PauseTestMenu", R"({"parent": "PauseMenuWidget", "children": {"name": "List", "class": "StackPanel",
      "children": [{"name": "A", "class": "PauseTestPrompt", "defaults": {"KeyCode": 42}},
                   {"name": "B", "class": "KeyPromptWidget", "defaults": {"KeyCode": 43}}]}})");
  auto* menu = MakeOf<PauseMenuWidget>(cls);
  ASSERT_EQ(menu->KeyPrompts.Num(), 2);
  CodedImageWidget* image = menu->KeyPrompts[0]->GetImageChild();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ActionCode, 42);
  EXPECT_EQ(menu->KeyPrompts[1]->GetImageChild(), nullptr);
  menu->KeyPrompts[0]->KeyCode = 44;
  // A changed key code reaches the image only through this update.
  menu->UpdateEntryImages(1);
  EXPECT_EQ(image->ActionCode, 44);
}

}  // namespace

#include "game/screens/TimedOverlayWidget.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"

namespace {

TEST_F(PauseMenuWidgetTest, TheTimedOverlaysImageTakesTheProgress) {
  ClassRecord* cls = Load("OverlayTestTimed", R"({"parent": "TimedOverlayWidget", "children": {"name": "OverlayImage", "class": "ImageWidget"}})");
  auto* overlay = MakeOf<TimedOverlayWidget>(cls);
  auto* image = CastObject<ImageWidget>(overlay->FindChildByName(NameValue("OverlayImage")));
  auto* material = CreateObject<MaterialVariant>(nullptr, NameValue("OverlayMaterial"));
  made_.push_back(material);
  image->SetMaterial(material);
  overlay->SetOverlayProgress(0.25f);
  EXPECT_EQ(overlay->Progress, 0.25f);
  EXPECT_EQ(image->GetMutableMaterial()->GetNamedScalar(NameValue(TimedOverlayWidget::kProgressParameter)), 0.25f);
  // Red is one minus the progress and green the progress itself, so 0.25 gives 0.75 and 0.25.
  EXPECT_EQ(image->GetColour().R, 0.75f);
  EXPECT_EQ(image->GetColour().G, 0.25f);
  Make<TimedOverlayWidget>()->SetOverlayProgress(0.5f);  // no image: only the value
}

}  // namespace
