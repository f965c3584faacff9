#pragma once
// LanguageMenu: one language row filled from the settings model's languages. Choosing a language
// stores it as the model's language and hands its code to the options object; the restore step
// (closing every screen) puts the stored language back. Every selector row's committed list
// reaches OnSelectionCommitted and its index-changed list the (empty) OnIndexChanged; the change
// query compares the row with the stored language and the commit stores the row's. Game thread
// only.
#include <cstdint>

#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/object/WeakObjectPtr.h"

class OptionRow;
class SettingsModelScreen;

class LanguageMenu : public GameWidgetBaseTwo {
  GW_CLASS(LanguageMenu, GameWidgetBaseTwo)

 public:
  // Our choice: the row's child name.
  static constexpr const char* kLanguageRowName = "LanguageRow";

  void NumberEntriesOnConstruct() override;
  // After the base: the model is the manager's root menu when it is a settings model; the row
  // shows its languages at the stored position.
  void RefreshEntries() override;
  void RestoreStep() override { RestoreStoredLanguage(); }
  // The language code at the model's stored position goes to the options object.
  void RestoreStoredLanguage();
  // The model's stored language becomes the index and its code goes to the options object.
  void OnSelectionCommitted(int32_t index);
  // Stepping through the languages sends nothing: a language counts once it is committed.
  void OnIndexChanged(int32_t index) { (void)index; }
  bool HasChangedValues() override;
  void CommitChanges() override;

  WeakObjectPtr<OptionRow> LanguageRow;
  WeakObjectPtr<SettingsModelScreen> Model;
};
