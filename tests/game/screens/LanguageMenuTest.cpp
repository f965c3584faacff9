// The language menu: a committed language is stored in the model and sent to the options object;
// the restore step sends the stored one back after it was changed elsewhere.
#include <gtest/gtest.h>

#include "game/screens/LanguageMenu.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SettingsModelScreen.h"
#include "tests/game/screens/SettingsAreaFixture.h"

namespace {

class LanguageMenuTest : public SettingsAreaFixture {};

TEST_F(LanguageMenuTest, TheRestoreStepSendsTheStoredLanguageBack) {
  RuntimeSettings::SetCultures({{WideText(u"en-GB"), WideText(u"English")}, {WideText(u"de-DE"), WideText(u"Deutsch")}});
  auto* model = CastObject<SettingsModelScreen>(manager->MakeWidgetInOwnersWorld(SettingsModelScreen::StaticClass()));
  ASSERT_NE(model, nullptr);
  model->BuildLists();
  auto* menu = CastObject<LanguageMenu>(manager->MakeWidgetInOwnersWorld(LanguageMenu::StaticClass()));
  ASSERT_NE(menu, nullptr);
  // Without a settings model nothing is stored or sent.
  menu->RefreshEntries();
  options->SetDisplayNameAndNotify(WideText(u"xx"));
  menu->OnSelectionCommitted(1);
  menu->RestoreStep();
  EXPECT_EQ(options->CopyShortText().ToUtf8(), "xx");

  manager->RootMenu = model;
  menu->RefreshEntries();
  menu->OnSelectionCommitted(1);
  EXPECT_EQ(model->StoredLanguage, 1);
  const std::string stored = options->CopyShortText().ToUtf8();
  EXPECT_EQ(stored, model->GetLanguageCodeAt(1).ToUtf8());
  options->SetDisplayNameAndNotify(WideText(u"xx"));
  menu->RestoreStep();
  EXPECT_EQ(options->CopyShortText().ToUtf8(), stored);
}

}  // namespace
