#pragma once
// SummaryPanelWidget: a statistics panel. Its option row's selector chooses the record shown; six
// number children show values of a nine-value statistics record (child 4 as a duration); the
// title goes to the row's label and the name to the second row's value. Game thread only.
#include <array>
#include <cstdint>

#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"

class NumberLabelWidget;
class OptionRow;

class SummaryPanelWidget : public GameWidgetBase {
  GW_CLASS(SummaryPanelWidget, GameWidgetBase)

 public:
  // Our choices: the child names (the number children are "Number0" .. "Number5").
  static inline const char* const kRowName = "SummaryRow";
  static inline const char* const kSecondRowName = "NameRow";
  static inline const char* const kStatusNames[2] = {"StatusA", "StatusB"};
  static constexpr int32_t kNumberCount = 6;

  // Shows the chosen list's record (its totals when RankedTotals is set); the two status children
  // show only for the first record (index 0).
  void Refresh();
  // The statistics record lists of the save data: the first list for index 0, else the second.
  // The saved record is the list's highest-ranked entry (zeros without one); the totals are
  // every entry summed. Without save data nothing is shown.
  void ShowSavedRecord(int32_t index);
  void ShowRankedTotals(int32_t index);
  // Children 0..5 show values 1, 2, 8, 6, 4 (as a duration) and 9 of the record.
  void ShowStatistics(const std::array<int32_t, 9>& statistics);
  void SetTitle(const DisplayText& title);
  // Stored only when it differs ignoring case; the second row shows it either way.
  void SetName(const WideText& name);
  // The property refresh: after the base step the name and the title are shown again.
  void BaseHandlerE() override;
  // The tree set-up: Refresh is bound by name to the option row's selector, so a new choice of
  // record shows at once.
  void OnTreeInitialized() override;
  NumberLabelWidget* GetNumberChild(int32_t index);
  OptionRow* GetRow();
  OptionRow* GetSecondRow();

  WeakObjectPtr<OptionRow> Row;
  WeakObjectPtr<OptionRow> SecondRow;
  uint8_t RankedTotals = 0;
  DisplayText Title;
  WideText Name;
};
