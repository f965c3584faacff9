// The standings menu: the player's own best, highlighted, until the service answers; then the
// service's entries in order with the first row selected; a failed answer goes back to the best.
#include <gtest/gtest.h>

#include <string>

#include "game/central/BoundCallbackObject.h"
#include "game/central/WorldHub.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/screens/StandingsMenu.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class StandingsMenuTest : public ScreenManagerFixture {
 protected:
  ValueDisplayWidget* Display() {
    return CastObject<ValueDisplayWidget>(manager->MakeWidgetInOwnersWorld(ValueDisplayWidget::StaticClass()));
  }
  static std::string Shown(const WeakObjectPtr<ValueDisplayWidget>& widget) {
    return widget->OwnText.GetText().ToUtf8();
  }
  static RankedEntry Ranked(int32_t score) {
    RankedEntry entry;
    entry.SecondGroup[8] = score;
    return entry;
  }
};

TEST_F(StandingsMenuTest, TheOwnBestShowsUntilTheEntriesArriveAndAFailedAnswerShowsItAgain) {
  auto* menu = CastObject<StandingsMenu>(
      CreateWidgetUnder(StandingsMenu::StaticClass(), manager, NameValue(), manager, world.control));
  ASSERT_NE(menu, nullptr);
  for (int i = 0; i < 3; ++i) {
    StandingsRow row;
    row.PlaceWidget = Display();
    row.NameWidget = Display();
    row.ScoreWidget = Display();
    menu->Rows.Add(row);
  }
  GameSaveData* save = hub->GetGameStateManager()->GetSaveData();
  ASSERT_NE(save, nullptr);
  save->StatisticsRecords.First.Add(Ranked(40));
  save->StatisticsRecords.Second.Add(Ranked(55));  // the better of the two lists
  auto* service = CreateObject<BoundCallbackObject>(hub, NameValue("Standings"));
  menu->ServiceUser = service;

  ScriptEventLog& log = GetScriptEventLog(menu);
  log.Clear();
  menu->RefreshEntries();
  EXPECT_EQ(menu->SelectedRow, -1);
  const bool hasPlayer = menu->GetOwningPlayer() != nullptr;
  ASSERT_TRUE(hasPlayer) << "made for the first local player";
  EXPECT_EQ(menu->Rows[0].Entry.Highlight, 1);
  EXPECT_EQ(Shown(menu->Rows[0].ScoreWidget), "55");
  EXPECT_EQ(Shown(menu->Rows[0].PlaceWidget), "") << "no place for the own best";
  EXPECT_FALSE(menu->Rows[0].Entry.Name.IsEmpty());
  // The other rows hold the default record: place and score -1, nothing shown.
  EXPECT_EQ(menu->Rows[1].Entry.Place, -1);
  EXPECT_EQ(menu->Rows[1].Entry.Score, -1);
  EXPECT_EQ(Shown(menu->Rows[1].ScoreWidget), "");
  EXPECT_EQ(log.Count(StandingsMenu::StatusEvent.Name(), menu), 1) << "status 1 while refreshing";

  for (const char16_t* name : {u"<b>Ann</b>", u"Bo"}) {
    ResultEntry entry;
    entry.Name = WideText(name);
    entry.Score = name[0] == u'B' ? 70 : 90;
    service->Entries.Add(entry);
  }
  menu->ShowRecords(true);
  EXPECT_EQ(menu->SelectedRow, 0);
  EXPECT_EQ(Shown(menu->Rows[0].PlaceWidget), "1");
  EXPECT_EQ(Shown(menu->Rows[0].NameWidget), "<b>Ann</b>") << "another player's name as plain text";
  EXPECT_EQ(Shown(menu->Rows[0].ScoreWidget), "90");
  EXPECT_EQ(menu->Rows[0].Entry.Highlight, 0);
  EXPECT_EQ(Shown(menu->Rows[1].PlaceWidget), "2");
  EXPECT_EQ(Shown(menu->Rows[2].NameWidget), "") << "beyond the entries: the default record";
  EXPECT_EQ(Shown(menu->Rows[2].ScoreWidget), "");

  menu->ShowRecords(false);
  EXPECT_EQ(menu->SelectedRow, -1);
  EXPECT_EQ(Shown(menu->Rows[0].ScoreWidget), "55");
  EXPECT_EQ(menu->Rows[0].Entry.Highlight, 1);

  // Without rows nothing is selected.
  menu->Rows.Empty();
  menu->ShowRecords(true);
  EXPECT_EQ(menu->SelectedRow, -1);
}

}  // namespace
