/*
 * Compares and commits menu choices against stored options: the active row is turned into a number
 * and checked with the one in the options. The two-row menus look those options up through the
 * screen manager's root menu on each call, while the saved number is compared with the save data.
 * Rows have to be bound by name first, as an unbound row never counts as active.
 */
#include "game/screens/ChoiceMenus.h"

#include "game/central/CentralAccess.h"
#include "game/framework/LayoutWidgets.h"
#include "game/framework/NamedChildren.h"
#include "game/framework/OptionRow.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SettingsModelScreen.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SaveOptionsRecord.h"
#include "runtime/reflect/Describe.h"

void TwoChoiceMenuBase::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  BindNamedChild(this, FirstRow, kFirstRowName);
  BindNamedChild(this, SecondRow, kSecondRowName);
}

ProgramContext* TwoChoiceMenuBase::GetModelOptions() {
  ScreenManager* manager = GetScreenManager();
  auto* model = manager ? CastObject<SettingsModelScreen>(manager->RootMenu.Get()) : nullptr;
  return model ? AsProgramContext(model->Options.Get()) : nullptr;
}

bool LayoutChoiceMenu::HasChangedValues() {
  ProgramContext* options = GetModelOptions();
  if (!options) return false;
  const int32_t layout = NumberedOptions::Get(options, 3);
  // With layout 1 stored, an active first row is a change and an active second row is none; with
  // neither active the answer is false.
  return (IsFirstActive() && layout != 0) || (IsSecondActive() && layout != 1);
}

void LayoutChoiceMenu::CommitChanges() {
  const int32_t layout = IsSecondActive() ? 1 : 0;
  NumberedOptions::Set(GetModelOptions(), 3, layout);
  NumberedOptions::ApplyRecordBookEntry(this, layout);
}

void LayoutChoiceMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  // The null test keeps a null entry from matching a row that was not bound.
  const bool first = entry && entry == FirstRow.Get(), second = entry && entry == SecondRow.Get();
  ScreenManager* manager = GetScreenManager();
  auto* model = manager ? CastObject<SettingsModelScreen>(manager->RootMenu.Get()) : nullptr;
  if (!model || !(first || second)) return;
  // Kept on the model; if the detail child is no layout icons widget, this stays null and is tried
  // again on the next choice.
  if (!model->LayoutIcons) model->LayoutIcons = CastObject<LayoutIconsWidget>(model->GetCachedDetailChild());
  if (LayoutIconsWidget* icons = model->LayoutIcons.Get()) icons->SetLayout(first ? 0 : 1);
  if (GameWidgetBase* detail = model->GetCachedDetailChild()) detail->SetAsActiveScreen(false);
}

bool Option4ChoiceMenu::HasChangedValues() {
  ProgramContext* options = GetModelOptions();
  if (!options) return false;
  const int32_t on = NumberedOptions::Get(options, 4);
  // The values run opposite to the layout menu: the first row is 1 and the second 0, so a stored 1
  // with the second row active is a change.
  return (IsFirstActive() && on == 0) || (IsSecondActive() && on == 1);
}

void Option4ChoiceMenu::CommitChanges() {
  if (IsFirstActive()) NumberedOptions::Set(GetModelOptions(), 4, 1);
  else if (IsSecondActive()) NumberedOptions::Set(GetModelOptions(), 4, 0);
}

bool SavedNumberMenu::HasChangedValues() {
  GameStateManager* state = GetGameStateManager(this);
  GameSaveData* data = state ? state->GetSaveData() : nullptr;
  const SaveOptionsRecord* options = data ? data->GetOptions() : nullptr;
  return options && EditedNumber != static_cast<int32_t>(options->ProgressLevel);
}

GW_DESCRIBE_CLASS(TwoChoiceMenuBase, d) {
  d.Member("FirstRow", &TwoChoiceMenuBase::FirstRow).Member("SecondRow", &TwoChoiceMenuBase::SecondRow);
}
GW_DESCRIBE_CLASS(LayoutChoiceMenu, d) { (void)d; }
GW_DESCRIBE_CLASS(Option4ChoiceMenu, d) { (void)d; }
GW_DESCRIBE_CLASS(SavedNumberMenu, d) { d.Member("EditedNumber", &SavedNumberMenu::EditedNumber); }
