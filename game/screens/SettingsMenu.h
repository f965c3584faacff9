#pragma once
// SettingsMenu: the menu of the settings area through which the player changes the program-wide
// options. Each row is compared with the model's stored value (the SettingsModelScreen, the
// area's root screen); a changed row is written into the options object or the runtime's
// settings at once, commit stores the selections and saves, revert pushes the stored values back.
// A screen-size change is provisional until the message screen is answered.
#include <cstdint>

#include "game/framework/GameWidgetBaseTwo.h"

class OptionRow;
class ProgramContext;
class SettingsModelScreen;

class SettingsMenu : public GameWidgetBaseTwo {
  GW_CLASS(SettingsMenu, GameWidgetBaseTwo)

 public:
  // The rows' child names are the members' own names. The value the scaled setting gets at a
  // reset and the tolerance of the float comparisons (our choices).
  static constexpr float kResetScaledSetting = 1.0f;
  static constexpr float kFloatTolerance = 0.001f;
  // The three-way mode of a mode row index: 0, 1, and 2 for every other index.
  static int32_t ModeOfIndex(int32_t index) { return index == 0 ? 0 : index == 1 ? 1 : 2; }

  void NumberEntriesOnConstruct() override;
  void SetActiveEntry(OptionRow* entry) override;
  void RefreshEntries() override;
  // Enter on a selector row confirms its selection (the row's change is applied). The confirm a
  // step raises (below) confirms a selector row only: a row that opens a screen or runs an action
  // waits for the player's own confirm, so stepping over it never opens or runs it.
  void ConfirmStep() override;
  // Up and down step as in every menu and then confirm on this menu, so the row stepped to takes
  // its shown value at once; left and right only forward to the active row.
  void OnSecondaryNegative(bool released) override;
  void OnSecondaryPositive(bool released) override;
  // Back with options changed since the last store asks whether to keep them (commit) or not
  // (revert); then the base back step.
  void NavigateBack() override;

  bool ApplyChangedRows();
  void CommitRows();
  void RevertToStored();
  void RestoreStep() override { RevertToStored(); }
  void FillRowsFromModel();
  void ApplyStoredResolution();
  void StoreModeRow();
  void OnRowChanged(int32_t committedIndex);
  void OnScaledValueChanged(float value);
  // Script-callable: a normalised slider value, scaled back into the mirrored float and stored.
  void SetMirroredFloat(float value);
  void KeepResolution();

  bool ApplyToggle4Row(bool suppressApply);
  bool ApplyModeRow(bool suppressApply);
  bool ApplyLevelOptionRow(bool suppressApply);
  bool ApplyToggle2Row(bool suppressApply);
  bool ApplyToggle3Row(bool suppressApply);
  bool ApplyLevelARow(bool suppressApply);
  bool ApplyToggle5Row(bool suppressApply);
  bool ApplyLevelBRow(bool suppressApply);
  bool ApplyRuntimeFlagRow(bool suppressApply);
  bool ApplyToggle1Row(bool suppressApply);

  // The model and the options object; the model is taken again from the root menu while it is
  // missing (the menu is built before its screen becomes the root menu).
  SettingsModelScreen* GetModel();
  ProgramContext* GetOptions() const;

  WeakObjectPtr<OptionRow> SpareRow;
  WeakObjectPtr<OptionRow> Option2Row;
  WeakObjectPtr<OptionRow> RuntimeFlagRow;
  WeakObjectPtr<OptionRow> ResolutionRow;
  WeakObjectPtr<OptionRow> LevelARow;
  WeakObjectPtr<OptionRow> LevelCRow;
  WeakObjectPtr<OptionRow> LevelBRow;
  WeakObjectPtr<OptionRow> Toggle3Row;
  WeakObjectPtr<OptionRow> Toggle1Row;
  WeakObjectPtr<OptionRow> Toggle2Row;
  WeakObjectPtr<OptionRow> Toggle5Row;
  WeakObjectPtr<OptionRow> ScaledSettingRow;
  WeakObjectPtr<OptionRow> LevelOptionRow;
  WeakObjectPtr<OptionRow> Toggle4Row;
  WeakObjectPtr<OptionRow> ModeRow;
  WeakObjectPtr<OptionRow> ResetRow;
  WeakObjectPtr<SettingsModelScreen> Model;
  // The options object (a ProgramContext; read through GetOptions).
  WeakObjectPtr<ObjectBase> Options;
  float CapturedMirroredValue = 0.0f;

 private:
  bool LeavingForSizeQuestion = false;
  bool ConfirmFromStep = false;
  void ConfirmAfterStep();
  bool IsModeRowDisabled() const;
  void DisableModeRowUnderModalMenu();
  void Reset();
};
