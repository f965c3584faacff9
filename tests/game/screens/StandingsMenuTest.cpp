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
#include "runtime/save/PlatformUserService.h"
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
  // A menu of rows whose names are given (an empty name: a row without an entry), each row's
  // displays with a marker child.
  StandingsMenu* MenuWithRows(std::initializer_list<const char16_t*> names) {
    auto* menu = CastObject<StandingsMenu>(
        CreateWidgetUnder(StandingsMenu::StaticClass(), manager, NameValue(), manager, world.control));
    for (const char16_t* name : names) {
      StandingsRow row;
      row.NameWidget = Display();
      auto* marker = CreateObject<CanvasPanel>(row.NameWidget.Get(), NameValue(StandingsMenu::kMarkerName));
      marker->SetVisibility(WidgetVisibility_Collapsed);
      row.NameWidget->SetRootWidget(marker);
      row.Entry.Name = WideText(name);
      menu->Rows.Add(row);
    }
    return menu;
  }
  static bool Marked(const StandingsRow& row) {
    return row.NameWidget->FindChildByName(NameValue(StandingsMenu::kMarkerName))->GetVisibility() ==
           WidgetVisibility_Shown;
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
  // The own best is the run modes' best score: the larger of the two tables' best.
  save->KindTables.FirstTable[1].BestScore = 40;
  save->KindTables.SecondTable[2].BestScore = 55;
  save->KindTables.SecondTable[3].BestScore = 30;
  save->StatisticsRecords.First.Add(Ranked(99));  // the run statistics lists are not the standings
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

// The second axis steps the selection over the filled rows, wrapping round, on presses only;
// the selection's markers follow it.
TEST_F(StandingsMenuTest, TheSecondAxisStepsTheSelectionOverTheFilledRows) {
  struct Case {
    const char* name;
    std::initializer_list<const char16_t*> rows;
    int32_t from;
    bool next;
    int32_t expected;
  };
  const Case cases[] = {
      {"next", {u"A", u"B", u"C"}, 0, true, 1},
      {"next from the last wraps to 0", {u"A", u"B", u"C"}, 2, true, 0},
      {"next onto a row without entry wraps to 0", {u"A", u"B", u""}, 1, true, 0},
      {"only row 0 filled stays on 0", {u"A", u""}, 0, true, 0},
      {"previous", {u"A", u"B", u"C"}, 2, false, 1},
      {"previous from 0 wraps to the last", {u"A", u"B", u"C"}, 0, false, 2},
      {"previous from 0 skips the unfilled end", {u"A", u"B", u""}, 0, false, 1},
      {"nothing selected stays so", {u"A", u"B"}, -1, true, -1},
  };
  for (const Case& c : cases) {
    StandingsMenu* menu = MenuWithRows(c.rows);
    menu->SelectedRow = c.from;
    if (c.from >= 0)
      menu->Rows[c.from].NameWidget->FindChildByName(NameValue(StandingsMenu::kMarkerName))->SetVisibility(
          WidgetVisibility_Visible);
    if (c.next) {
      menu->OnSecondaryNegative(true);
      EXPECT_EQ(menu->SelectedRow, c.from) << c.name << ": a release moves nothing";
      menu->OnSecondaryNegative(false);
    } else {
      menu->OnSecondaryPositive(false);
    }
    EXPECT_EQ(menu->SelectedRow, c.expected) << c.name;
    for (int32_t i = 0; i < menu->Rows.Num() && c.from >= 0; ++i)
      EXPECT_EQ(Marked(menu->Rows[i]), i == c.expected) << c.name << ", row " << i;
  }
}

// Confirming hands the selected row's user to the platform's profile view; with no row selected
// nothing is asked.
TEST_F(StandingsMenuTest, ConfirmShowsTheSelectedRowsUserProfile) {
  PlatformService* service = GetPlatformService();
  ASSERT_NE(service, nullptr);
  PlatformIdentityHolder identity = service->GetIdentity();
  ASSERT_TRUE(identity);
  StandingsMenu* menu = MenuWithRows({u"A", u"B"});
  menu->Rows[1].Entry.Extra = 77;
  const int32_t before = identity->GetProfileRequestCount();
  menu->ConfirmStep();
  EXPECT_EQ(identity->GetProfileRequestCount(), before) << "no row selected";
  menu->SelectedRow = 1;
  menu->ConfirmStep();
  EXPECT_EQ(identity->GetProfileRequestCount(), before + 1);
  EXPECT_EQ(identity->GetLastProfileValue(), 77u);
}

}  // namespace
