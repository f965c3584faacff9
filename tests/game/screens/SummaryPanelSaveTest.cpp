// The summary panel reads the save data's statistics lists: the chosen list's best record, or
// its totals when the panel shows totals.
#include <gtest/gtest.h>

#include <string>

#include "game/central/WorldHub.h"
#include "game/framework/NumberLabelWidget.h"
#include "game/framework/SummaryPanelWidget.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/CanvasPanel.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

using SummaryPanelSaveTest = ScreenManagerFixture;

RankedEntry Entry(int32_t base, int32_t score) {
  RankedEntry entry;
  for (size_t i = 0; i < 9; ++i) entry.FirstGroup[i] = base * static_cast<int32_t>(i + 1);
  entry.SecondGroup[8] = score;
  return entry;
}

TEST_F(SummaryPanelSaveTest, TheChosenListsBestRecordOrItsTotalsAreShown) {
  auto* panel = CastObject<SummaryPanelWidget>(manager->MakeWidgetInOwnersWorld(SummaryPanelWidget::StaticClass()));
  ASSERT_NE(panel, nullptr);
  auto* canvas = CastObject<CanvasPanel>(manager->MakeWidgetInOwnersWorld(CanvasPanel::StaticClass()));
  NumberLabelWidget* numbers[SummaryPanelWidget::kNumberCount];
  for (int32_t i = 0; i < SummaryPanelWidget::kNumberCount; ++i) {
    numbers[i] = CreateObject<NumberLabelWidget>(canvas, NameValue(("Number" + std::to_string(i)).c_str()));
    canvas->AddChild(numbers[i]);
  }
  panel->SetRootWidget(canvas);
  GameSaveData* save = hub->GetGameStateManager()->GetSaveData();
  ASSERT_NE(save, nullptr);
  save->StatisticsRecords.First.Add(Entry(1, 5));
  save->StatisticsRecords.First.Add(Entry(10, 7));  // the best
  save->StatisticsRecords.First.Add(Entry(100, 7));  // equal score: the earlier one stays best

  // Children 0..5 show values 1, 2, 8, 6, 4 and 9 of the record.
  const auto shown = [&] {
    std::string text;
    for (NumberLabelWidget* number : numbers) text += std::to_string(number->Value) + " ";
    return text;
  };
  panel->ShowSavedRecord(0);
  EXPECT_EQ(shown(), "10 20 80 60 40 90 ");
  panel->ShowRankedTotals(0);
  EXPECT_EQ(shown(), "111 222 888 666 444 999 ");
  panel->ShowSavedRecord(1);
  EXPECT_EQ(shown(), "0 0 0 0 0 0 ") << "an empty second list has no best record";
  panel->RankedTotals = 1;
  panel->Refresh();  // no row: the first list
  EXPECT_EQ(shown(), "111 222 888 666 444 999 ");
  EXPECT_EQ(numbers[4]->DurationFormat, 1) << "child 4 is a duration";
}

}  // namespace
