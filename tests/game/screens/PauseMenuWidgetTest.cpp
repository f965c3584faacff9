#include "game/screens/PauseMenuWidget.h"

#include "game/framework/CodedImageWidget.h"
#include "game/framework/KeyPromptWidget.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

using PauseMenuWidgetTest = OptionWidgetsTest;

TEST_F(PauseMenuWidgetTest, KeyPromptsTakeTheirKeyCodesAndAPromptWithoutImageIsLeft) {
  Load("PauseTestPrompt", R"({"parent": "KeyPromptWidget", "children": {"name": "Row", "class": "StackPanel",
      "children": [{"name": "KeyImage", "class": "CodedImageWidget"}]}})");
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
  menu->UpdateEntryImages(1);
  EXPECT_EQ(image->ActionCode, 44);
}

}  // namespace
