// What the rules of play show the local player: the notice left up by the level before goes at the
// start of play, and a death in the hub flashes the player's view.
#include <gtest/gtest.h>

#include "game/central/RunCourse.h"
#include "game/central/RunRules.h"
#include "game/characters/GameCharacter.h"
#include "game/framework/GameWidgetBase.h"
#include "game/screens/ScreenManager.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/ViewingObject.h"
#include "tests/support/LocalControlWorld.h"

namespace {

struct RunScreensTest : ::testing::Test {
  void TearDown() override { UiApplication::Shutdown(); }
  LocalControlWorld world;
};

TEST_F(RunScreensTest, StartOfPlayClosesTheNoticeLeftUpByTheLevelBefore) {
  ScreenManager* manager = world.hub->GetScreenManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->ShowNoticeScreen(NameValue("Unreachable")), nullptr) << "the shipped notice screen";
  auto* rules = world.test.Spawn<RunRules>();
  ASSERT_NE(rules, nullptr);
  world.BeginPlay();
  EXPECT_EQ(manager->NoticeScreen, nullptr);
}

TEST_F(RunScreensTest, DeathInTheHubFlashesThePlayersViewAndADeathInARunDoesNot) {
  auto* rules = world.test.Spawn<RunRules>();
  world.BeginPlay();
  ASSERT_NE(world.control, nullptr);
  ViewingObject* view = world.control->GetViewingObject();
  ASSERT_NE(view, nullptr);
  auto* character = world.test.Spawn<GameCharacter>();
  rules->RunActive = 1;
  ASSERT_TRUE(OnPlayerCharacterDied(rules, character));
  EXPECT_FALSE(view->GetFade().active) << "a run waits for the respawn instead";

  auto* rulesInHub = world.test.Spawn<RunRules>();
  ASSERT_TRUE(OnPlayerCharacterDied(rulesInHub, character));
  const ViewFade& fade = view->GetFade();
  EXPECT_TRUE(fade.active);
  EXPECT_EQ(fade.from, 1.0f);
  EXPECT_EQ(fade.to, 0.0f);
  EXPECT_EQ(fade.duration, kHubDeathFadeSeconds);
  EXPECT_EQ(fade.colour.r, kHubDeathColour[0]);
}

}  // namespace
