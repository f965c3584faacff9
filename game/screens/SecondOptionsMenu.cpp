/*
 * Connects a menu's rows to the numbered program options and to a settings model found through the
 * screen manager. FillRows loads the rows and then records where each selector stands; that record
 * is the baseline for detecting changes. The committed handler learns its row from ActiveEntry,
 * writes the value and moves the baseline. Applying changes therefore reuses the same handler by
 * pointing ActiveEntry at each changed row in turn. Model is looked up in FillRows alone, so the
 * language and list rows depend on a fill having run.
 */
#include "game/screens/SecondOptionsMenu.h"

#include "core/DecimalText.h"

#include "game/central/CentralAccess.h"
#include "game/framework/NamedChildren.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SettingsModelScreen.h"
#include "runtime/reflect/Describe.h"

void SecondOptionsMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  // Pairs each row member with the name of its child, so one loop binds all thirteen.
  const std::pair<WeakObjectPtr<OptionRow>*, const char*> rows[] = {
      {&RowA, "RowA"},       {&RowB, "RowB"}, {&RowC, "RowC"}, {&SelectorRow, "SelectorRow"}, {&RowD, "RowD"},
      {&ResetRow, "ResetRow"}, {&RowF, "RowF"}, {&SliderRow, "SliderRow"}, {&RowE, "RowE"},   {&RowG, "RowG"},
      {&RowH, "RowH"},       {&LanguageRow, "LanguageRow"}, {&ListRow, "ListRow"}};
  for (const auto& [member, name] : rows) BindNamedChild(this, *member, name);
  BindNamedChild(this, NumberDisplay, kNumberDisplayName);
  // The handler names are made once and shared by every instance of the menu.
  static const NameValue committed = HandlerNameOf(u"SecondOptionsMenu::OnSelectionCommitted");
  static const NameValue changed = HandlerNameOf(u"SecondOptionsMenu::OnIndexChanged");
  for (const WeakObjectPtr<OptionRow>& weak : Entries) {
    OptionRow* entry = weak.Get();
    // Entries of another kind, expired entries and rows without a live selector all end up null
    // here and are skipped.
    OptionSelector* selector = entry && entry->Kind == 3 ? entry->Selector.Get() : nullptr;
    if (!selector) continue;
    AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, changed);
    selector->ConfirmRaisesSecondary = true;
    AddUniqueDynamicBinding(selector->ConfirmedHandlers, this, committed);
  }
  if (OptionRow* slider = SliderRow.Get(); slider && slider->ValueWidget.Get())
    AddUniqueDynamicBinding(slider->ValueWidget->ValueChangedHandlers, this,
                            HandlerNameOf(u"SecondOptionsMenu::OnValueChanged"));
}

void SecondOptionsMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  // The null test has to come first: if the reset row was not found, its pointer is null as well
  // and a null entry would match it.
  if (!entry || entry != ResetRow.Get()) return;
  ScreenManager* manager = GetScreenManager();
  NumberedOptions::ResetGroup(GetProgramSession(), manager && manager->IsOwnerInMenuMode());
  // The rows still show the values from before the reset. Refilling them also records new indices,
  // so the restored defaults do not count as changes.
  FillRows();
  entry->RearmStartEvents();
  if (ValueDisplayWidget* display = NumberDisplay.Get()) display->RefreshLayoutNextFrame();
}

void SecondOptionsMenu::RefreshEntries() {
  // The rows are filled first so that the base refresh runs on their new options.
  FillRows();
  GameWidgetBaseTwo::RefreshEntries();
}

void SecondOptionsMenu::FillRows() {
  ScreenManager* manager = GetScreenManager();
  // Model becomes null without a manager or when the root menu is of another class. The numbered
  // rows then get an empty text list, and the language and list rows are left as they are.
  Model = manager ? CastObject<SettingsModelScreen>(manager->RootMenu.Get()) : nullptr;
  SettingsModelScreen* model = Model.Get();
  // The stored values are refreshed before StoredOption15 is read further down.
  if (model) model->RefreshStoredValues();
  ProgramContext* options = GetProgramSession();
  const SettingsModelScreen::TextList none;
  auto fill = [](const WeakObjectPtr<OptionRow>& row, const SettingsModelScreen::TextList& texts, int32_t index) {
    if (OptionRow* live = row.Get()) live->SetOptions(texts, index, false, -1);
  };
  // The first row shows the option its commit writes (option 5).
  fill(SelectorRow, model ? model->ToggleTextsB : none, NumberedOptions::Get(options, 8));
  // The option number given to each row must match the table in OnSelectionCommitted; RowF, for
  // example, reads 13 here and writes 13 there.
  fill(RowA, model ? model->ToggleTextsA : none, NumberedOptions::Get(options, 5));
  fill(RowB, model ? model->ToggleTextsA : none, NumberedOptions::Get(options, 6));
  fill(RowC, model ? model->ToggleTextsA : none, NumberedOptions::Get(options, 7));
  fill(RowD, model ? model->ToggleTextsB : none, NumberedOptions::Get(options, 9));
  fill(RowE, model ? model->ToggleTextsC : none, NumberedOptions::Get(options, 10));
  fill(RowF, model ? model->ToggleTextsD : none, NumberedOptions::Get(options, 13));
  fill(RowG, model ? model->ToggleTextsA : none, NumberedOptions::Get(options, 11));
  fill(RowH, model ? model->ToggleTextsA : none, NumberedOptions::Get(options, 12));
  if (model) {
    SettingsModelScreen::TextList languages;
    fill(LanguageRow, model->GetLanguageDisplayTexts(languages),
         model->FindLanguageIndex(SessionSettings::CopyShortText(options)));
    fill(ListRow, model->ToggleTextsC, model->StoredOption15);
  }
  if (OptionRow* slider = SliderRow.Get(); slider && slider->ValueWidget.Get()) {
    // This 5 goes to the float accessor, while RowA reads its 5 through the integer one.
    // OnValueChanged writes back through the matching float setter.
    slider->ValueWidget->SetValue(NumberedOptions::GetFloat(options, 5));
    slider->ValueWidget->SetDecoratedLabels(WideText(DecimalText(kSliderPrefix)), WideText(DecimalText(kSliderSuffix)));
  }
  // Recording comes after all the fills, so it takes the index each selector ended on and not the
  // one that was asked for. Emptying first keeps a refill from adding rows twice.
  RecordedIndices.Empty();
  for (const WeakObjectPtr<OptionRow>& weak : Entries) {
    OptionRow* entry = weak.Get();
    if (!entry || entry->Kind != 3) continue;
    RecordedIndices.Add({entry, entry->SelectorCurrentIndex()});
    if (OptionSelector* selector = entry->Selector.Get()) selector->ReapplyDisplayMode();
  }
}

int32_t SecondOptionsMenu::RecordedIndexOf(const OptionRow* row) const {
  // A recorded row that has expired resolves to null, so the test on the argument keeps a null row
  // from matching it.
  for (const auto& [recorded, index] : RecordedIndices)
    if (row && recorded.Get() == row) return index;
  return -1;
}

bool SecondOptionsMenu::HasChangedValues() {
  // Expired rows are skipped, and the first live row that left its recorded index settles the
  // answer.
  for (const auto& [row, index] : RecordedIndices)
    if (const OptionRow* live = row.Get(); live && live->SelectorCurrentIndex() != index) return true;
  return false;
}

void SecondOptionsMenu::ApplyChangedRows() {
  // The handler identifies its row through ActiveEntry, so the field is borrowed during the loop
  // and put back at the end. Assigning it directly bypasses SetActiveEntry and its reset branch.
  const WeakObjectPtr<OptionRow> previous = ActiveEntry;
  // The handler updates the recorded indices; walk a copy.
  const auto recorded = RecordedIndices;
  for (const auto& [row, index] : recorded) {
    OptionRow* live = row.Get();
    // A row recorded at 1 whose selector now stands at 2 is committed with 2 and recorded as 2, so
    // a second call passes over it.
    if (!live || live->SelectorCurrentIndex() == index) continue;
    ActiveEntry = live;
    OnSelectionCommitted(live->SelectorCurrentIndex());
  }
  ActiveEntry = previous;
}

void SecondOptionsMenu::CommitChanges() {
  // Changed rows are written to the options first, so the save that follows includes them. The
  // save runs even when no row has changed.
  ApplyChangedRows();
  SessionSettings::SaveOptions(GetProgramSession());
}

void SecondOptionsMenu::SendLanguage(int32_t index) {
  SettingsModelScreen* model = Model.Get();
  // Without a model there is no code to look up for the index, so nothing is stored or sent.
  if (!model) return;
  model->StoredLanguage = index;
  SetSessionDisplayName(GetProgramSession(), model->GetLanguageCodeAt(index));
}

void SecondOptionsMenu::OnSelectionCommitted(int32_t index) {
  OptionRow* active = ActiveEntry.Get();
  ProgramContext* options = GetProgramSession();
  const std::pair<const WeakObjectPtr<OptionRow>*, int32_t> numbered[] = {
      {&RowA, 5}, {&RowB, 6}, {&RowC, 7}, {&SelectorRow, 8}, {&RowD, 9},
      {&RowF, 13}, {&RowE, 10}, {&RowG, 11}, {&RowH, 12}};
  if (active && active == LanguageRow.Get()) {
    SendLanguage(index);
  } else if (active && active == ListRow.Get()) {
    if (SettingsModelScreen* model = Model.Get()) model->StoredOption15 = index;
    // The option keeps just a flag while the model keeps the full index: index 2 is stored as 2 in
    // the model and as true in option 15.
    NumberedOptions::Set(options, 15, index != 0);
  } else {
    for (const auto& [row, number] : numbered)
      if (active && active == row->Get()) NumberedOptions::Set(options, number, index);
  }
  // Runs after whichever branch was taken, so the committed row matches its selector again and
  // HasChangedValues stops counting it.
  for (auto& [row, recorded] : RecordedIndices)
    if (active && row.Get() == active) recorded = index;
}

void SecondOptionsMenu::OnIndexChanged(int32_t index) {
  OptionRow* active = ActiveEntry.Get();
  // Every selector is bound to this handler, but stepping has an effect only while the language
  // row is active.
  if (!active || active != LanguageRow.Get()) return;
  // The recorded index is not moved here, so a stepped language row still counts as changed until
  // it is committed, which sends the language again.
  SendLanguage(index);
  if (OptionRow* reset = ResetRow.Get()) reset->RearmStartEvents();
  if (ValueDisplayWidget* display = NumberDisplay.Get()) display->RefreshLayoutNextFrame();
}

// The slider has no separate commit: each change goes straight to the float option that FillRows
// reads.
void SecondOptionsMenu::OnValueChanged(float value) { NumberedOptions::SetFloat(GetProgramSession(), 5, value); }

GW_DESCRIBE_CLASS(SecondOptionsMenu, d) {
  d.Member("Model", &SecondOptionsMenu::Model);
  // These are the three handlers that NumberEntriesOnConstruct binds by name, so a rename has to
  // be made in both places.
  d.Function("OnSelectionCommitted", &SecondOptionsMenu::OnSelectionCommitted, {"Index"})
      .Function("OnIndexChanged", &SecondOptionsMenu::OnIndexChanged, {"Index"})
      .Function("OnValueChanged", &SecondOptionsMenu::OnValueChanged, {"Value"});
}
