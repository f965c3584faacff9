/*
 * Fills option rows from the model's stored values, writes confirmed selections into the live
 * settings, and settles on leaving whether they are kept. Confirming a selector leads to
 * OnRowChanged, which picks the apply method for the active row. Those methods change the live
 * value but leave the model's stored value alone, so the difference survives until NavigateBack
 * finds it through ApplyChangedRows and asks. CommitRows then moves the stored values up to the
 * rows, while RevertToStored pushes them back down. Two flags, LeavingForSizeQuestion and
 * ConfirmFromStep, hold only while an event is being raised and change how the handlers behave.
 */
#include "game/screens/SettingsMenu.h"
#include "game/framework/NamedChildren.h"

#include <cmath>

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/ModalMenuScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SettingsModelScreen.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "runtime/engine/RuntimeSettings.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/Describe.h"

namespace {
// A row that is gone reads as index 0, the same as a real first choice. Callers that compare or
// store the result therefore test row.Get() first, or a missing row would look like a selection of
// 0.
int32_t IndexOf(const WeakObjectPtr<OptionRow>& row) { return row.Get() ? row->SelectorCurrentIndex() : 0; }
// On means exactly index 1; index 0, a missing row and every other index read as off.
bool IsOn(const WeakObjectPtr<OptionRow>& row) { return IndexOf(row) == 1; }
}  // namespace

// The cached weak reference is looked up again only while it is empty, so a lookup that fails
// early is retried by the next caller. The result stays null if there is no screen manager or the
// root menu is another kind of screen, and callers have to check for that.
SettingsModelScreen* SettingsMenu::GetModel() {
  if (!Model) {
    ScreenManager* manager = GetScreenManager();
    Model = manager ? CastObject<SettingsModelScreen>(manager->RootMenu.Get()) : nullptr;
  }
  return Model.Get();
}

// State 2 is what DisableModeRowUnderModalMenu sets. While it holds, the mode is neither compared,
// stored nor reverted through this row.
bool SettingsMenu::IsModeRowDisabled() const { return ModeRow.Get() && ModeRow->State == 2; }

// This only ever moves the row into state 2 and has no branch that brings it back. It runs at
// construction and again at every refresh, because a modal menu may become the open menu between
// the two.
void SettingsMenu::DisableModeRowUnderModalMenu() {
  ScreenManager* manager = GetScreenManager();
  if (manager && CastObject<ModalMenuScreen>(manager->OpenMenu.Get()) && ModeRow.Get()) ModeRow->SetState(2);
}

void SettingsMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  // Dropping the old reference first forces GetModel to search again, so a menu constructed a
  // second time does not keep the model of an earlier root menu.
  Model = nullptr;
  GetModel();
  Options = GetProgramSessionObject();
  // Each member is looked up by a child name equal to its own, so renaming a row in the layout
  // means changing the string here as well. The rows must be bound before the calls below, which
  // compare entries with them.
  auto find = [this](WeakObjectPtr<OptionRow>& member, const char* name) { BindNamedChild(this, member, name); };
  find(Option2Row, "Option2Row");
  find(RuntimeFlagRow, "RuntimeFlagRow");
  find(ResolutionRow, "ResolutionRow");
  find(LevelARow, "LevelARow");
  find(LevelCRow, "LevelCRow");
  find(LevelBRow, "LevelBRow");
  find(LevelOptionRow, "LevelOptionRow");
  find(ResetRow, "ResetRow");
  find(Toggle3Row, "Toggle3Row");
  find(Toggle4Row, "Toggle4Row");
  find(ModeRow, "ModeRow");
  find(Toggle2Row, "Toggle2Row");
  find(Toggle1Row, "Toggle1Row");
  find(Toggle5Row, "Toggle5Row");
  find(ScaledSettingRow, "ScaledSettingRow");
  DisableModeRowUnderModalMenu();
  // The handler names are built once and shared by all instances. They have to agree with the
  // function names registered in the class description at the end.
  static const NameValue rowChanged = HandlerNameOf(u"SettingsMenu::OnRowChanged");
  static const NameValue scaledChanged = HandlerNameOf(u"SettingsMenu::OnScaledValueChanged");
  for (const WeakObjectPtr<OptionRow>& weak : Entries) {
    OptionRow* entry = weak.Get();
    if (!entry) continue;
    // The selector's index-changed list is left alone: stepping shows a value, confirming it
    // applies it.
    if (entry->Kind == 3 && entry->Selector.Get()) AddUniqueDynamicBinding(entry->Selector->ConfirmedHandlers, this, rowChanged);
    // The scaled setting reports through its value widget and not through a selector, so it gets
    // its own handler and never passes through OnRowChanged.
    if (entry == ScaledSettingRow.Get() && entry->ValueWidget.Get())
      AddUniqueDynamicBinding(entry->ValueWidget->ValueChangedHandlers, this, scaledChanged);
  }
}

// Becoming the active entry is enough to run the reset; no confirm is awaited. The null test comes
// first because a missing ResetRow would otherwise equal a null entry and start a reset.
void SettingsMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  if (entry && entry == ResetRow.Get()) Reset();
}

void SettingsMenu::RefreshEntries() {
  DisableModeRowUnderModalMenu();
  GameWidgetBaseTwo::RefreshEntries();
  // The mirrored value is captured here, before the player can change it, and RevertToStored
  // writes this copy back. Each refresh replaces the copy, so a revert goes back to the latest
  // refresh and not to the first opening.
  if (ProgramContext* options = GetOptions()) CapturedMirroredValue = SessionSettings::GetMirroredEngineFloat(options);
  FillRowsFromModel();
}

// A selector row passes the confirm to its selector, whose confirmed handlers include
// OnRowChanged. Other rows take the base step unless ConfirmFromStep says that the confirm came
// from an up or down step.
void SettingsMenu::ConfirmStep() {
  OptionRow* entry = ActiveEntry.Get();
  if (entry && entry->Kind == 3 && entry->Selector.Get()) {
    entry->Selector->Confirm();
    return;
  }
  if (!ConfirmFromStep) GameWidgetBaseTwo::ConfirmStep();
}

void SettingsMenu::ConfirmAfterStep() {
  // The flag has to surround the raise exactly, since ConfirmStep reads it while the event is
  // being handled. Left set, it would make the player's own confirm on a non-selector row do
  // nothing.
  ConfirmFromStep = true;
  FireConfirmEvent.Raise(this);
  ConfirmFromStep = false;
}

void SettingsMenu::OnSecondaryNegative(bool released) {
  // The base step goes first so that ActiveEntry is already the new row when the confirm is
  // raised. Only the press confirms; confirming on the release too would apply the row twice for
  // one key stroke.
  GameWidgetBaseTwo::OnSecondaryNegative(released);
  if (!released) ConfirmAfterStep();
}

void SettingsMenu::OnSecondaryPositive(bool released) {
  GameWidgetBaseTwo::OnSecondaryPositive(released);
  if (!released) ConfirmAfterStep();
}

// ApplyChangedRows stands last in the condition because it writes to the live settings as it
// compares. During a back raised for the size question the flag stops the test before it, so
// nothing is written and no second question appears. The base step runs in every case, also when a
// message is shown, so CommitRows or RevertToStored is called after the menu has already been told
// to go back.
void SettingsMenu::NavigateBack() {
  ScreenManager* manager = GetScreenManager();
  if (manager && !LeavingForSizeQuestion && GetModel() && Options && ApplyChangedRows()) {
    if (MessageMenu* message = manager->ShowMessageScreen(WideText())) {
      BindWeakMember(message->FirstAnswer, this, &SettingsMenu::CommitRows);
      BindWeakMember(message->SecondAnswer, this, &SettingsMenu::RevertToStored);
    }
  }
  GameWidgetBaseTwo::NavigateBack();
}

// Puts the model's texts and stored index into each row that exists, which discards any selection
// not yet stored. Callers that changed the settings behind the rows must refresh the stored values
// first, as Reset and the model's OnShown do.
void SettingsMenu::FillRowsFromModel() {
  SettingsModelScreen* model = GetModel();
  if (!model) return;
  auto fill = [](const WeakObjectPtr<OptionRow>& row, const SettingsModelScreen::TextList& texts, int32_t stored) {
    if (OptionRow* live = row.Get()) live->SetOptions(texts, stored, true, -1);
  };
  SettingsModelScreen::TextList sizes;
  // The size texts are built on each fill in the order of the model's size list, so a row index
  // can be used directly with GetResolutionAt.
  fill(ResolutionRow, model->BuildResolutionTexts(sizes), model->StoredResolution);
  fill(Option2Row, model->QualityTexts, model->StoredOption2);
  fill(LevelBRow, model->LevelBTexts, model->StoredLevelB);
  fill(LevelCRow, model->LevelCTexts, model->StoredLevelC);
  fill(LevelARow, model->LevelATexts, model->StoredLevelA);
  fill(Toggle3Row, model->Toggle3Texts, model->StoredToggle3);
  fill(Toggle1Row, model->Toggle1Texts, model->StoredToggle1);
  fill(Toggle2Row, model->Toggle2Texts, model->StoredToggle2);
  fill(RuntimeFlagRow, model->RuntimeFlagTexts, model->StoredRuntimeFlag);
  fill(LevelOptionRow, model->LevelOptionTexts, model->StoredLevelOption);
  fill(Toggle4Row, model->Toggle4Texts, model->StoredToggle4);
  fill(ModeRow, model->ModeTexts, model->StoredMode);
  // Toggle5Row borrows the Toggle2 texts. The model fills all its two-state lists from the same
  // keys, so the wording is the same.
  fill(Toggle5Row, model->Toggle2Texts, model->StoredToggle5);
  if (OptionRow* scaled = ScaledSettingRow.Get())
    if (OptionValueWidget* value = scaled->ValueWidget.Get()) value->SetValue(model->StoredScaledValue);
}

// Answers the size question with no, and is also one step of RevertToStored. The stored index
// still names the size from before the change, because OnRowChanged does not update it; the
// selector is then moved back to match.
void SettingsMenu::ApplyStoredResolution() {
  SettingsModelScreen* model = GetModel();
  if (!model) return;
  RuntimeSettings::SetResolution(model->GetResolutionAt(model->StoredResolution));
  RuntimeSettings::ApplyPending(false);
  if (OptionRow* row = ResolutionRow.Get())
    if (OptionSelector* selector = row->Selector.Get()) selector->SetIndex(model->StoredResolution, true);
}

// Stores the row's index and sets the matching mode in one go. A disabled row leaves both
// untouched, since its selection is not the player's choice to commit.
void SettingsMenu::StoreModeRow() {
  SettingsModelScreen* model = GetModel();
  if (!model || !ModeRow.Get() || IsModeRowDisabled()) return;
  model->StoredMode = IndexOf(ModeRow);
  GameQueries::SetModeA(nullptr, ModeOfIndex(model->StoredMode));
}

// Answers the size question with yes. The size itself is already active, so what remains is to
// save and to move the stored index, after which the row no longer counts as changed.
void SettingsMenu::KeepResolution() {
  if (ProgramContext* options = GetOptions()) SessionSettings::SaveOptions(options);
  if (SettingsModelScreen* model = GetModel(); model && ResolutionRow.Get()) model->StoredResolution = IndexOf(ResolutionRow);
}

// The slider writes straight into the model and leaves the engine value as it was. That is the
// reverse of the selector rows, and it is why ApplyChangedRows compares the stored number with the
// engine's, and why only CommitRows applies it.
void SettingsMenu::OnScaledValueChanged(float value) {
  if (SettingsModelScreen* model = GetModel()) model->StoredScaledValue = value;
}

void SettingsMenu::SetMirroredFloat(float value) {
  SessionSettings::SetMirroredEngineFloat(GetOptions(), value);
}

// The single-row applies: false for a missing row or an unchanged value; otherwise the value is
// written and, unless suppressed, the row's follow-up runs.
bool SettingsMenu::ApplyToggle4Row(bool suppressApply) {
  // The stored value is deliberately left for CommitRows to update. With StoredToggle4 at 0 and
  // the row at index 1, the toggle is switched on here and the stored value stays 0, so
  // ApplyChangedRows still sees 1 against 0 on the way out and the player is asked.
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options || !Toggle4Row.Get() || IndexOf(Toggle4Row) == model->StoredToggle4) return false;
  SessionSettings::SetToggle(options, 4, IsOn(Toggle4Row));
  if (!suppressApply) SessionSettings::ApplyOptions(options);
  return true;
}

// Needs no options object, and its follow-up is ApplyPending instead of ApplyOptions. The result
// tells whether the row differs from the stored mode, even when the live mode already matches and
// the write is skipped.
bool SettingsMenu::ApplyModeRow(bool suppressApply) {
  SettingsModelScreen* model = GetModel();
  if (!model || !ModeRow.Get() || IsModeRowDisabled() || IndexOf(ModeRow) == model->StoredMode) return false;
  const int32_t mode = ModeOfIndex(IndexOf(ModeRow));
  if (mode != GameQueries::GetModeA(nullptr)) GameQueries::SetModeA(nullptr, mode);
  if (!suppressApply) RuntimeSettings::ApplyPending(false);
  return true;
}

bool SettingsMenu::ApplyLevelOptionRow(bool suppressApply) {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options || !LevelOptionRow.Get() || IndexOf(LevelOptionRow) == model->StoredLevelOption) return false;
  SessionSettings::SetLevelOption(options, IndexOf(LevelOptionRow));
  if (!suppressApply) SessionSettings::ApplyOptions(options);
  return true;
}

bool SettingsMenu::ApplyToggle2Row(bool suppressApply) {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  // Both sides are reduced to on or off before comparing, because the stored toggle is the raw
  // value read from the options. A stored 3 and a row at index 1 therefore count as equal, where
  // an index comparison would report a change.
  if (!model || !options || !Toggle2Row.Get() || IsOn(Toggle2Row) == (model->StoredToggle2 != 0)) return false;
  SessionSettings::SetToggle(options, 2, IsOn(Toggle2Row));
  if (!suppressApply) SessionSettings::ApplyOptions(options);
  return true;
}

bool SettingsMenu::ApplyToggle3Row(bool suppressApply) {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options || !Toggle3Row.Get() || IsOn(Toggle3Row) == (model->StoredToggle3 != 0)) return false;
  SessionSettings::SetToggle(options, 3, IsOn(Toggle3Row));
  if (!suppressApply) SessionSettings::ApplyOptions(options);
  return true;
}

// The level goes to the runtime settings, yet the options object is still required because the
// follow-up applies through it.
bool SettingsMenu::ApplyLevelARow(bool suppressApply) {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options || !LevelARow.Get() || IndexOf(LevelARow) == model->StoredLevelA) return false;
  RuntimeSettings::SetLevelA(IndexOf(LevelARow));
  if (!suppressApply) SessionSettings::ApplyOptions(options);
  return true;
}

bool SettingsMenu::ApplyToggle5Row(bool suppressApply) {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options || !Toggle5Row.Get() || IndexOf(Toggle5Row) == model->StoredToggle5) return false;
  SessionSettings::SetToggle(options, 5, IsOn(Toggle5Row));
  // The follow-up for this toggle is ApplyToggle1, as in ApplyChangedRows; the other toggle rows
  // use ApplyOptions.
  if (!suppressApply) SessionSettings::ApplyToggle1(options);
  return true;
}

bool SettingsMenu::ApplyLevelBRow(bool suppressApply) {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options || !LevelBRow.Get() || IndexOf(LevelBRow) == model->StoredLevelB) return false;
  RuntimeSettings::SetLevelB(IndexOf(LevelBRow));
  if (!suppressApply) SessionSettings::ApplyOptions(options);
  return true;
}

bool SettingsMenu::ApplyRuntimeFlagRow(bool suppressApply) {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options || !RuntimeFlagRow.Get() || IndexOf(RuntimeFlagRow) == model->StoredRuntimeFlag) return false;
  // The selection is narrowed to 1 or 0 before it is written, so an index other than 1 ends up as
  // off.
  SessionSettings::SetRuntimeFlag(options, IsOn(RuntimeFlagRow) ? 1 : 0);
  if (!suppressApply) SessionSettings::ApplyOptions(options);
  return true;
}

bool SettingsMenu::ApplyToggle1Row(bool suppressApply) {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options || !Toggle1Row.Get() || IsOn(Toggle1Row) == (model->StoredToggle1 != 0)) return false;
  SessionSettings::SetToggle(options, 1, IsOn(Toggle1Row));
  if (!suppressApply) SessionSettings::ApplyOptions(options);
  return true;
}

// The index argument is ignored: the row is taken from ActiveEntry and its value is read from its
// selector. A confirm must therefore come from the active row to reach the right setting.
void SettingsMenu::OnRowChanged(int32_t) {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  OptionRow* row = ActiveEntry.Get();
  // Without the model or the options object there is nothing to compare with or write to.
  if (!model || !options || !row) return;
  if (row == ResolutionRow.Get()) {
    if (IndexOf(ResolutionRow) == model->StoredResolution) return;
    // The new size takes effect before the player is asked, so that the question is seen at that
    // size. Declining it goes through ApplyStoredResolution.
    RuntimeSettings::SetResolution(model->GetResolutionAt(IndexOf(ResolutionRow)));
    RuntimeSettings::ApplyPending(false);
    // This back leaves the menu for the size question; it asks nothing itself.
    LeavingForSizeQuestion = true;
    // NavigateBack must see the flag during this raise, or it would run ApplyChangedRows and put
    // its own question in front of the size question. Clearing it straight afterwards lets the
    // next ordinary back ask again.
    FireBackEvent.Raise(this);
    LeavingForSizeQuestion = false;
    if (ScreenManager* manager = GetScreenManager())
      if (MessageMenu* message = manager->ShowMessageScreen(WideText())) {
        BindWeakMember(message->FirstAnswer, this, &SettingsMenu::KeepResolution);
        BindWeakMember(message->SecondAnswer, this, &SettingsMenu::ApplyStoredResolution);
      }
    return;
  }
  if (row == Option2Row.Get()) {
    if (IndexOf(Option2Row) != model->StoredOption2) {
      SessionSettings::SetOption2(options, IndexOf(Option2Row));
      SessionSettings::ApplyOptions(options);
    }
    return;
  }
  if (row == LevelCRow.Get()) {
    if (IndexOf(LevelCRow) != model->StoredLevelC) {
      SessionSettings::SetRuntimeLevelC(options, IndexOf(LevelCRow));
      SessionSettings::ApplyOptions(options);
    }
    return;
  }
  // Pairs each remaining row with its apply method. A missing row gives a null entry, which cannot
  // match because the active row was checked to be non-null above. A new selector row needs an
  // entry here as well as a line in ApplyChangedRows, CommitRows, RevertToStored and
  // FillRowsFromModel.
  const struct {
    OptionRow* row;
    bool (SettingsMenu::*apply)(bool);
  } rows[] = {{LevelARow.Get(), &SettingsMenu::ApplyLevelARow},         {LevelBRow.Get(), &SettingsMenu::ApplyLevelBRow},
              {RuntimeFlagRow.Get(), &SettingsMenu::ApplyRuntimeFlagRow}, {Toggle2Row.Get(), &SettingsMenu::ApplyToggle2Row},
              {Toggle3Row.Get(), &SettingsMenu::ApplyToggle3Row},       {Toggle1Row.Get(), &SettingsMenu::ApplyToggle1Row},
              {LevelOptionRow.Get(), &SettingsMenu::ApplyLevelOptionRow}, {Toggle4Row.Get(), &SettingsMenu::ApplyToggle4Row},
              {ModeRow.Get(), &SettingsMenu::ApplyModeRow},             {Toggle5Row.Get(), &SettingsMenu::ApplyToggle5Row}};
  for (const auto& entry : rows)
    if (entry.row == row) {
      (this->*entry.apply)(false);
      return;
    }
}

// Writes every row that differs from its stored value into the live settings and reports whether
// anything differed. The stored values stay as they are, so the answer to the question can still
// go either way.
bool SettingsMenu::ApplyChangedRows() {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options) return false;
  bool changed = false;
  auto differs = [&changed](const WeakObjectPtr<OptionRow>& row, int32_t stored) {
    // A missing row never counts as different, although IndexOf would give 0 for it.
    const bool d = row.Get() && IndexOf(row) != stored;
    changed = changed || d;
    return d;
  };
  if (differs(Option2Row, model->StoredOption2)) SessionSettings::SetOption2(options, IndexOf(Option2Row));
  if (differs(LevelBRow, model->StoredLevelB)) RuntimeSettings::SetLevelB(IndexOf(LevelBRow));
  if (differs(LevelCRow, model->StoredLevelC)) SessionSettings::SetRuntimeLevelC(options, IndexOf(LevelCRow));
  if (differs(LevelARow, model->StoredLevelA)) RuntimeSettings::SetLevelA(IndexOf(LevelARow));
  if (differs(RuntimeFlagRow, model->StoredRuntimeFlag)) SessionSettings::SetRuntimeFlag(options, IsOn(RuntimeFlagRow) ? 1 : 0);
  if (differs(ResolutionRow, model->StoredResolution)) {
    RuntimeSettings::SetResolution(model->GetResolutionAt(IndexOf(ResolutionRow)));
    RuntimeSettings::ApplyPending(false);
  }
  // The call stands on the left of the or so that it always runs. With the operands swapped, an
  // earlier change would short-circuit it and the mode would not be written.
  changed = ApplyModeRow(false) || changed;
  if (differs(Toggle5Row, model->StoredToggle5)) {
    SessionSettings::SetToggle(options, 5, IsOn(Toggle5Row));
    SessionSettings::ApplyToggle1(options);
  }
  if (differs(LevelOptionRow, model->StoredLevelOption)) {
    SessionSettings::SetLevelOption(options, IndexOf(LevelOptionRow));
    SessionSettings::ApplyOptions(options);
  }
  // Only detects a moved slider; CommitRows does the writing. The tolerance of 0.001 absorbs
  // rounding: 0.5 against 0.5004 is unchanged, 0.5 against 0.502 is a change.
  if (std::fabs(model->StoredScaledValue - SessionSettings::NormalisedEngineValue(options)) > kFloatTolerance) changed = true;
  auto toggleDiffers = [&changed](const WeakObjectPtr<OptionRow>& row, uint8_t stored) {
    const bool d = row.Get() && IsOn(row) != (stored != 0);
    changed = changed || d;
    return d;
  };
  if (toggleDiffers(Toggle3Row, model->StoredToggle3)) SessionSettings::SetToggle(options, 3, IsOn(Toggle3Row));
  if (toggleDiffers(Toggle2Row, model->StoredToggle2)) SessionSettings::SetToggle(options, 2, IsOn(Toggle2Row));
  if (toggleDiffers(Toggle1Row, model->StoredToggle1)) SessionSettings::SetToggle(options, 1, IsOn(Toggle1Row));
  // No row stands for this value. SetMirroredFloat writes it directly to the engine, so comparing
  // the engine with the stored copy is how such a change is noticed.
  if (std::fabs(model->StoredMirroredValue - SessionSettings::GetMirroredEngineFloat(options)) > kFloatTolerance) changed = true;
  if (differs(Toggle4Row, model->StoredToggle4)) {
    SessionSettings::SetToggle(options, 4, IsOn(Toggle4Row));
    SessionSettings::ApplyOptions(options);
  }
  return changed;
}

// Makes the current selections the new stored values. The selector settings, apart from the mode,
// are not written here: the live values were set when the rows were applied, and this step relies
// on that. The scaled setting is the exception that is applied now, from the widget's own value.
void SettingsMenu::CommitRows() {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options) return;
  if (OptionRow* scaled = ScaledSettingRow.Get()) {
    const float value = scaled->GetValueWidgetValue();
    SessionSettings::ApplyScaledSetting(options, value);
    model->StoredScaledValue = value;
  }
  // Each store is guarded by its row, because IndexOf gives 0 for a missing row and would
  // overwrite a valid stored value.
  if (Option2Row.Get()) model->StoredOption2 = IndexOf(Option2Row);
  if (LevelBRow.Get()) model->StoredLevelB = IndexOf(LevelBRow);
  if (LevelCRow.Get()) model->StoredLevelC = IndexOf(LevelCRow);
  if (LevelARow.Get()) model->StoredLevelA = IndexOf(LevelARow);
  if (RuntimeFlagRow.Get()) model->StoredRuntimeFlag = IsOn(RuntimeFlagRow) ? 1 : 0;
  SessionSettings::SaveOptions(options);
  if (ResolutionRow.Get()) model->StoredResolution = IndexOf(ResolutionRow);
  StoreModeRow();
  if (Toggle5Row.Get()) model->StoredToggle5 = IndexOf(Toggle5Row);
  if (LevelOptionRow.Get()) model->StoredLevelOption = IndexOf(LevelOptionRow);
  // Taken from the engine, since there is no row to read, so the next ApplyChangedRows finds the
  // two equal.
  model->StoredMirroredValue = SessionSettings::GetMirroredEngineFloat(options);
  if (Toggle3Row.Get()) model->StoredToggle3 = IsOn(Toggle3Row) ? 1 : 0;
  if (Toggle1Row.Get()) model->StoredToggle1 = IsOn(Toggle1Row) ? 1 : 0;
  if (Toggle2Row.Get()) model->StoredToggle2 = IsOn(Toggle2Row) ? 1 : 0;
  if (Toggle4Row.Get()) model->StoredToggle4 = IndexOf(Toggle4Row);
  RuntimeSettings::ApplyPending(false);
  SessionSettings::CallGuardedVirtual(options);
  // Saves again because the mode, the pending runtime settings and the guarded call came after the
  // first save.
  SessionSettings::SaveOptions(options);
}

// The order matters: defaults are applied first, then the model reads them back, then the rows are
// filled from the model. Filling earlier would show the old selections. The mode returns to 0 only
// while the owner is in menu mode.
void SettingsMenu::Reset() {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options) return;
  model->StoredScaledValue = 1.0f;
  SessionSettings::ApplyScaledSetting(options, kResetScaledSetting);
  if (ScreenManager* manager = GetScreenManager(); manager && manager->IsOwnerInMenuMode()) GameQueries::SetModeA(nullptr, 0);
  SessionSettings::ApplyDefaultOptions(options);
  model->RefreshStoredValues();
  FillRowsFromModel();
}

// The counterpart of CommitRows, also reached through RestoreStep. It writes all the stored values
// back without checking which ones changed, then applies and saves once at the end.
void SettingsMenu::RevertToStored() {
  SettingsModelScreen* model = GetModel();
  ProgramContext* options = GetOptions();
  if (!model || !options) return;
  // The scaled value goes the other way, from engine to model, because moving the slider changed
  // only the model while the engine kept the old value.
  model->StoredScaledValue = SessionSettings::NormalisedEngineValue(options);
  SessionSettings::SetOption2(options, model->StoredOption2);
  RuntimeSettings::SetLevelB(model->StoredLevelB);
  SessionSettings::SetRuntimeLevelC(options, model->StoredLevelC);
  RuntimeSettings::SetLevelA(model->StoredLevelA);
  SessionSettings::SetRuntimeFlag(options, model->StoredRuntimeFlag == 1 ? 1 : 0);
  ApplyStoredResolution();
  // A disabled row is skipped here just as it is on apply and commit, so a revert cannot change
  // the mode under a modal menu.
  if (ModeRow.Get() && !IsModeRowDisabled()) GameQueries::SetModeA(nullptr, ModeOfIndex(model->StoredMode));
  SessionSettings::SetToggle(options, 5, model->StoredToggle5 == 1);
  SessionSettings::SetLevelOption(options, model->StoredLevelOption);
  // Uses the copy captured by RefreshEntries, not the model's StoredMirroredValue.
  SessionSettings::SetMirroredEngineFloat(options, CapturedMirroredValue);
  SessionSettings::SetToggle(options, 3, model->StoredToggle3 != 0);
  SessionSettings::SetToggle(options, 1, model->StoredToggle1 != 0);
  SessionSettings::SetToggle(options, 2, model->StoredToggle2 != 0);
  SessionSettings::SetToggle(options, 4, model->StoredToggle4 == 1);
  RuntimeSettings::ApplyPending(false);
  SessionSettings::ApplyOptions(options);
  SessionSettings::SaveOptions(options);
}

// Resolved at each call because the options are held weakly and may be gone by the next event;
// callers should not keep the pointer between events.
ProgramContext* SettingsMenu::GetOptions() const { return AsProgramContext(Options.Get()); }

// Registers by name the functions that handlers and scripts can reach. The OnRowChanged and
// OnScaledValueChanged strings belong with the handler names in NumberEntriesOnConstruct, so a
// rename has to change both.
GW_DESCRIBE_CLASS(SettingsMenu, d) {
  d.Member("CapturedMirroredValue", &SettingsMenu::CapturedMirroredValue);
  d.Function("OnRowChanged", &SettingsMenu::OnRowChanged, {"Index"})
      .Function("OnScaledValueChanged", &SettingsMenu::OnScaledValueChanged, {"Value"})
      .Function("SetMirroredFloat", &SettingsMenu::SetMirroredFloat, {"Value"})
      .Function("KeepResolution", &SettingsMenu::KeepResolution)
      .Function("ApplyStoredResolution", &SettingsMenu::ApplyStoredResolution)
      .Function("CommitRows", &SettingsMenu::CommitRows)
      .Function("RevertToStored", &SettingsMenu::RevertToStored)
      .Function("ApplyChangedRows", &SettingsMenu::ApplyChangedRows);
}
