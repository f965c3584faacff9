// The shipped standings menu: registered in the shipped manager's menu map and made from data with
// its rows of place, name and score displays found at set-up.
#include <gtest/gtest.h>

#include "game/framework/ValueDisplayWidget.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/StandingsMenu.h"
#include "runtime/ui/UiApplication.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(StandingsMenuDataTest, TheShippedMenuIsRegisteredAndFindsItsRows) {
  LogCapture log;
  LocalControlWorld world;
  world.BeginPlay();
  ScreenManager* shipped = world.hub->GetScreenManager();
  ASSERT_NE(shipped, nullptr);
  ClassRecord* cls = shipped->FindMenuClass(NameValue("Standings"));
  EXPECT_FALSE(log.HasError("StandingsTable")) << "the shipped file loads cleanly";
  ASSERT_NE(cls, nullptr) << "the shipped manager registers the standings menu";
  auto* menu = CastObject<StandingsMenu>(shipped->MakeWidgetInOwnersWorld(cls));
  ASSERT_NE(menu, nullptr) << "the registered class is a standings menu";
  ASSERT_EQ(menu->Rows.Num(), 5);
  for (int32_t i = 0; i < menu->Rows.Num(); ++i) {
    EXPECT_NE(menu->Rows[i].PlaceWidget.Get(), nullptr) << i;
    EXPECT_NE(menu->Rows[i].NameWidget.Get(), nullptr) << i;
    EXPECT_NE(menu->Rows[i].ScoreWidget.Get(), nullptr) << i;
  }
  EXPECT_EQ(menu->SelectedRow, -1) << "nothing is selected before the service answers";
  UiApplication::Shutdown();
}

}  // namespace
