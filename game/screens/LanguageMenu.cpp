/*
 * Connects one option row to the language list of the settings model that sits as the root menu.
 * Construction finds the row and binds the selectors' handler lists, a refresh finds the model and
 * fills the row, and a commit writes the index to the model and sends its code to the program
 * session. Row and model are held weakly, so each step checks what it needs and does nothing, or
 * reports no change, when that is gone.
 */
#include "game/screens/LanguageMenu.h"

#include "game/central/CentralAccess.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SettingsModelScreen.h"
#include "runtime/reflect/Describe.h"

namespace {
void SendLanguage(const SettingsModelScreen* model, int32_t index) {
  if (!model) return;
  SetSessionDisplayName(GetProgramSession(), model->GetLanguageCodeAt(index));
}
}  // namespace

void LanguageMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  LanguageRow = CastObject<OptionRow>(FindChildByName(NameValue(kLanguageRowName)));
  static const NameValue committed = HandlerNameOf(u"LanguageMenu::OnSelectionCommitted");
  static const NameValue changed = HandlerNameOf(u"LanguageMenu::OnIndexChanged");
  for (const WeakObjectPtr<OptionRow>& weak : Entries) {
    OptionRow* entry = weak.Get();
    // Every entry of Kind 3 with a live selector is bound, not only LanguageRow, so an index
    // committed in any other such row would be stored as a language too.
    OptionSelector* selector = entry && entry->Kind == 3 ? entry->Selector.Get() : nullptr;
    if (!selector) continue;
    AddUniqueDynamicBinding(selector->ConfirmedHandlers, this, committed);
    AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, changed);
  }
}

void LanguageMenu::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  ScreenManager* manager = GetScreenManager();
  Model = manager ? CastObject<SettingsModelScreen>(manager->RootMenu.Get()) : nullptr;
  SettingsModelScreen* model = Model.Get();
  OptionRow* row = LanguageRow.Get();
  if (!model || !row) return;
  SettingsModelScreen::TextList texts;
  row->SetOptions(model->GetLanguageDisplayTexts(texts), model->StoredLanguage, true, -1);
}

void LanguageMenu::RestoreStoredLanguage() {
  if (SettingsModelScreen* model = Model.Get()) SendLanguage(model, model->StoredLanguage);
}

void LanguageMenu::OnSelectionCommitted(int32_t index) {
  SettingsModelScreen* model = Model.Get();
  if (!model) return;
  // Stored before sending, so HasChangedValues compares against the new index and a later restore
  // sends this language again.
  model->StoredLanguage = index;
  SendLanguage(model, index);
}

bool LanguageMenu::HasChangedValues() {
  const SettingsModelScreen* model = Model.Get();
  const OptionRow* row = LanguageRow.Get();
  return model && row && row->SelectorCurrentIndex() != model->StoredLanguage;
}

void LanguageMenu::CommitChanges() {
  if (const OptionRow* row = LanguageRow.Get()) OnSelectionCommitted(row->SelectorCurrentIndex());
}

// The two handlers are bound by name during construction; rename them here and in those strings
// together.
GW_DESCRIBE_CLASS(LanguageMenu, d) {
  d.Member("LanguageRow", &LanguageMenu::LanguageRow).Member("Model", &LanguageMenu::Model);
  d.Function("OnSelectionCommitted", &LanguageMenu::OnSelectionCommitted, {"Index"})
      .Function("OnIndexChanged", &LanguageMenu::OnIndexChanged, {"Index"});
}
