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

  // The two status children show only for the first record (index 0).
  void Refresh();
  // Children 0..5 show values 1, 2, 8, 6, 4 (as a duration) and 9 of the record.
  void ShowStatistics(const std::array<int32_t, 9>& statistics);
  void SetTitle(const DisplayText& title);
  // Stored only when it differs ignoring case; the second row shows it either way.
  void SetName(const WideText& name);
  NumberLabelWidget* GetNumberChild(int32_t index);
  OptionRow* GetRow();
  OptionRow* GetSecondRow();

  WeakObjectPtr<OptionRow> Row;
  WeakObjectPtr<OptionRow> SecondRow;
  uint8_t RankedTotals = 0;
  DisplayText Title;
  WideText Name;
};
