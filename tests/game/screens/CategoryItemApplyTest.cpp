// Applying the chosen item of the companion category: during play the player is asked whether
// to travel (the first answer travels, the second does nothing); in the front end nothing is asked.
#include <gtest/gtest.h>

#include "game/framework/MessageMenu.h"
#include "game/screens/CategoryScreens.h"
#include "game/screens/ScreenManager.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class CategoryItemApplyTest : public ScreenManagerFixture {};

TEST_F(CategoryItemApplyTest, TheCompanionCategoryAsksForTravelOnlyDuringPlay) {
  RegisterWidgetClass(ScreenManager::MessageScreenName, u"MessageMenu");
  struct Case {
    bool frontEnd;
    bool asks;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    hub->LevelScriptFlag = c.frontEnd;
    ASSERT_EQ(manager->IsOwnerInMenuMode(), c.frontEnd);
    auto* screen = CastObject<CategoryScreenSix>(manager->MakeWidgetInOwnersWorld(CategoryScreenSix::StaticClass()));
    ASSERT_NE(screen, nullptr);
    MessageMenu* before = manager->MessageScreen.Get();
    if (before) {
      before->FirstAnswer.Destroy();
      before->SecondAnswer.Destroy();
    }
    screen->ApplySelectedItem();
    MessageMenu* message = manager->MessageScreen.Get();
    EXPECT_EQ(message != nullptr && message->FirstAnswer.IsBound(), c.asks) << "front end " << c.frontEnd;
    if (c.asks) {
      ASSERT_NE(message, nullptr);
      EXPECT_FALSE(message->SecondAnswer.IsBound()) << "the second answer does nothing";
    }
  }
}

}  // namespace
