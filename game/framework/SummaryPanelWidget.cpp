/*
 * Shows one of two statistics lists from the save data in a row of number children. Set-up binds
 * Refresh to the row's selector; Refresh reads the selected index and takes either the best entry
 * or the sum of the list, and both paths end in ShowStatistics. Title and name take a separate
 * path to the two rows and are pushed again by BaseHandlerE.
 */
#include "game/framework/SummaryPanelWidget.h"

#include <string>

#include "game/central/CentralAccess.h"
#include "game/framework/NumberLabelWidget.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/RankedEntries.h"
#include "runtime/reflect/Describe.h"

OptionRow* SummaryPanelWidget::GetRow() {
  if (!Row.Get()) Row = CastObject<OptionRow>(FindChildByName(NameValue(kRowName)));
  return Row.Get();
}

OptionRow* SummaryPanelWidget::GetSecondRow() {
  if (!SecondRow.Get()) SecondRow = CastObject<OptionRow>(FindChildByName(NameValue(kSecondRowName)));
  return SecondRow.Get();
}

NumberLabelWidget* SummaryPanelWidget::GetNumberChild(int32_t index) {
  if (index < 0 || index >= kNumberCount) return nullptr;
  // Index 3 looks up "Number3". The result is null when that child is missing or of another kind,
  // so callers must check it.
  return CastObject<NumberLabelWidget>(FindChildByName(NameValue(("Number" + std::to_string(index)).c_str())));
}

void SummaryPanelWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  OptionRow* row = GetRow();
  if (!row) return;
  // The row may not have run its own set-up yet: its selector is then found in its tree.
  OptionSelector* selector = row->Selector.Get();
  if (!selector)
    row->ForEachDescendant([&selector](Widget* widget) {
      // The walk goes on after a match, so this test keeps the first selector found.
      if (!selector) selector = CastObject<OptionSelector>(widget);
    });
  if (selector)
    AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, HandlerNameOf(u"SummaryPanelWidget::Refresh"));
}

void SummaryPanelWidget::Refresh() {
  OptionRow* row = GetRow();
  // Without a row the panel falls back to index 0, the first list.
  const int32_t index = row ? row->SelectorCurrentIndex() : 0;
  if (RankedTotals) ShowRankedTotals(index);
  else ShowSavedRecord(index);
  for (const char* name : kStatusNames)
    if (Widget* status = FindChildByName(NameValue(name)))
      status->SetVisibility(index != 0 ? WidgetVisibility_Collapsed : WidgetVisibility_Shown);
}

namespace {
// Null when there is no state manager or no save data; both callers then leave the numbers as they
// are.
const RankedPair* StatisticsListsOf(ObjectBase* context) {
  GameStateManager* manager = GetHubGameStateManager(GetWorldHub(context));
  const GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  return save ? &save->StatisticsRecords : nullptr;
}
}  // namespace

void SummaryPanelWidget::ShowSavedRecord(int32_t index) {
  const RankedPair* lists = StatisticsListsOf(this);
  if (!lists) return;
  const RankedEntry* best = FindHighestRanked(*lists, index == 0);
  // An empty list shows zeros, so figures from the list chosen before do not stay on screen.
  ShowStatistics(best ? best->FirstGroup : RankedSumRecord{});
}

void SummaryPanelWidget::ShowRankedTotals(int32_t index) {
  if (const RankedPair* lists = StatisticsListsOf(this)) ShowStatistics(SumRankedEntries(*lists, index == 0));
}

void SummaryPanelWidget::ShowStatistics(const std::array<int32_t, 9>& statistics) {
  // Positions in the record, counted from 0: child 2 reads index 7, the eighth value.
  static constexpr int32_t kValueOfChild[kNumberCount] = {0, 1, 7, 5, 3, 8};
  for (int32_t child = 0; child < kNumberCount; ++child) {
    NumberLabelWidget* number = GetNumberChild(child);
    if (!number) continue;
    // Set before the value so that SetValue already finds the right format.
    number->DurationFormat = child == 4 ? 1 : 0;
    number->SetValue(statistics[static_cast<size_t>(kValueOfChild[child])]);
  }
}

void SummaryPanelWidget::SetTitle(const DisplayText& title) {
  // Unlike the name, the title is compared exactly, so a change of case alone is stored.
  if (!(title.GetText().View() == Title.GetText().View())) Title = title;
  if (OptionRow* row = GetRow()) row->SetSelectorLabel(Title);
}

void SummaryPanelWidget::BaseHandlerE() {
  GameWidgetBase::BaseHandlerE();
  // Copies: both setters compare against the stored member they may overwrite.
  const WideText name = Name;
  const DisplayText title = Title;
  SetName(name);
  SetTitle(title);
}

void SummaryPanelWidget::SetName(const WideText& name) {
  if (CompareWideTextNoCase(name.CStr(), Name.CStr()) != 0) Name = name;
  // The stored name is shown, not the argument: with "Anna" stored, passing "ANNA" still shows
  // "Anna".
  if (OptionRow* row = GetSecondRow()) row->SetValueText(DisplayText(Name));
}

GW_DESCRIBE_CLASS(SummaryPanelWidget, d) {
  d.Member("RankedTotals", &SummaryPanelWidget::RankedTotals).Member("Title", &SummaryPanelWidget::Title);
  d.Member("Name", &SummaryPanelWidget::Name);
  d.Function("Refresh", &SummaryPanelWidget::Refresh)
      .Function("ShowSavedRecord", &SummaryPanelWidget::ShowSavedRecord, {"Index"})
      .Function("ShowRankedTotals", &SummaryPanelWidget::ShowRankedTotals, {"Index"});
}
