#pragma once
// SecondOptionsMenu: thirteen rows over the program-wide options and the settings model. Filling
// the rows records every selector row's index; a committed row writes its option at once (by the
// active entry) and becomes its recorded index. The change query and the commit compare each row
// with its recorded index (the commit runs the committed handler for every changed row, then saves
// the options), and so does the restore step (without saving). The language row's stepping sends
// the language at once. Activating the reset row puts the option group back to its defaults.
// Game thread only.
#include <cstdint>
#include <utility>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/object/WeakObjectPtr.h"

class OptionRow;
class SettingsModelScreen;
class ValueDisplayWidget;

class SecondOptionsMenu : public GameWidgetBaseTwo {
  GW_CLASS(SecondOptionsMenu, GameWidgetBaseTwo)

 public:
  // Our choices: the number display's child name and the slider row's decorated labels.
  static constexpr const char* kNumberDisplayName = "NumberDisplay";
  static constexpr int32_t kSliderPrefix = 40;
  static constexpr int32_t kSliderSuffix = 120;

  void NumberEntriesOnConstruct() override;
  void SetActiveEntry(OptionRow* entry) override;
  // FillRows, then the base refresh.
  void RefreshEntries() override;
  bool HasChangedValues() override;
  void CommitChanges() override;
  void RestoreStep() override { ApplyChangedRows(); }

  void FillRows();
  // Runs the committed handler, as the row's active entry, for every row whose selector left its
  // recorded index; the active entry is the same afterwards.
  void ApplyChangedRows();
  void OnSelectionCommitted(int32_t index);
  void OnIndexChanged(int32_t index);
  void OnValueChanged(float value);
  // The index recorded for the row; -1 when the row has none.
  int32_t RecordedIndexOf(const OptionRow* row) const;

  WeakObjectPtr<OptionRow> RowA, RowB, RowC, SelectorRow, RowD, ResetRow, RowF, SliderRow, RowE, RowG, RowH,
      LanguageRow, ListRow;
  WeakObjectPtr<ValueDisplayWidget> NumberDisplay;
  WeakObjectPtr<SettingsModelScreen> Model;
  // Row -> the selector index recorded at the last fill or commit, in the order of filling.
  DynamicArray<std::pair<WeakObjectPtr<OptionRow>, int32_t>> RecordedIndices;

 private:
  void SendLanguage(int32_t index);
};
