// The settings area: the model's lists and stored values, and the shipped settings menu over it
// (a row applies at once and leaves its stored value, the provisional screen size, the mode rule,
// reset and the change query).
#include <gtest/gtest.h>

#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/LevelSliders.h"
#include "game/screens/ModalMenuScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SettingsMenu.h"
#include "game/screens/SettingsModelScreen.h"
#include "tests/game/screens/SettingsAreaFixture.h"

namespace {

class SettingsAreaTest : public SettingsAreaFixture {
 protected:
  SettingsModelScreen* Model() { return CastObject<SettingsModelScreen>(manager->MakeWidgetInOwnersWorld(SettingsModelScreen::StaticClass())); }
  // The shipped area opened as the in-game menu, and its menu.
  SettingsMenu* OpenMenu() {
    area = OpenUnderKeyB<SettingsModelScreen>("SettingsArea");
    return area ? CastObject<SettingsMenu>(area->FindChildByName(NameValue("Menu"))) : nullptr;
  }
  static void Choose(OptionRow* row, int32_t index) {
    row->Selector->SetIndex(index, false);
    row->Selector->Confirm();
  }
  SettingsModelScreen* area = nullptr;
};

TEST_F(SettingsAreaTest, TheFixedSizesFollowWhatTheDisplayOffers) {
  struct Case {
    std::vector<ScreenSize> offered;
    std::vector<ScreenSize> expected;
  };
  const Case cases[] = {
      // Nothing at or above the minimum aspect: the five fixed sizes, 1280 x 720 first.
      {{{1000, 1000}, {600, 800}}, {{1280, 720}, {1920, 1080}, {1920, 1200}, {4096, 2304}, {3840, 2400}}},
      // An offered fixed size keeps its place and is not appended again; duplicates go.
      {{{1920, 1080}, {2560, 1440}, {2560, 1440}}, {{1920, 1080}, {2560, 1440}, {1280, 720}, {1920, 1200}, {4096, 2304}, {3840, 2400}}},
  };
  for (const Case& c : cases) {
    RuntimeSettings::SetSupportedResolutions(c.offered);
    SettingsModelScreen* model = Model();
    ASSERT_NE(model, nullptr);
    model->BuildLists();
    ASSERT_EQ(model->Resolutions.Num(), static_cast<int32_t>(c.expected.size()));
    for (int32_t i = 0; i < model->Resolutions.Num(); ++i) EXPECT_EQ(model->Resolutions[i], c.expected[i]) << i;
  }
}

TEST_F(SettingsAreaTest, SizesAndLanguagesNotListedGiveTheLastPosition) {
  RuntimeSettings::SetSupportedResolutions({});
  RuntimeSettings::SetCultures({});
  SettingsModelScreen* model = Model();
  model->BuildLists();
  SettingsModelScreen::TextList texts;
  model->BuildResolutionTexts(texts);
  ASSERT_EQ(texts.Num(), 5);
  EXPECT_EQ(texts[0].GetText().ToUtf8(), "1280 x 720");
  EXPECT_EQ(model->FindResolution({1920, 1080}), 1);
  EXPECT_EQ(model->FindResolution({800, 600}), 4);
  EXPECT_EQ(model->GetResolutionAt(5), (ScreenSize{}));
  EXPECT_EQ(model->GetResolutionAt(-1), (ScreenSize{}));
  // With no culture offered the one default language is position 0, and any code finds it.
  ASSERT_EQ(model->Languages.Num(), 1);
  EXPECT_EQ(model->FindLanguageIndex(WideText(u"xx")), 0);
  EXPECT_TRUE(model->GetLanguageCodeAt(1).IsEmpty());
  RuntimeSettings::SetCultures({{WideText(u"en-GB"), WideText(u"English")}, {WideText(u"de-DE"), WideText(u"Deutsch")}});
  model->BuildLists();
  EXPECT_EQ(model->FindLanguageIndex(WideText(u"DE")), 1);
  EXPECT_EQ(model->FindLanguageIndex(WideText(u"fr")), 1);
  model->Resolutions.Empty();
  EXPECT_EQ(model->FindResolution({1280, 720}), -1);
  // A current size outside the list gives the last one as the stored size.
  model->BuildLists();
  RuntimeSettings::SetResolution({333, 222});
  RuntimeSettings::ApplyPending(false);
  model->Options = options;
  model->RefreshStoredValues();
  EXPECT_EQ(model->StoredResolution, model->Resolutions.Num() - 1);
}

TEST_F(SettingsAreaTest, TheShippedMenuFindsItsRowsAndFillsThemFromTheModel) {
  SettingsMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->GetModel(), nullptr);
  EXPECT_EQ(menu->GetModel(), area);
  EXPECT_EQ(menu->GetOptions(), options);
  for (OptionRow* row : {menu->Option2Row.Get(), menu->RuntimeFlagRow.Get(), menu->ResolutionRow.Get(), menu->LevelARow.Get(),
                         menu->LevelBRow.Get(), menu->LevelCRow.Get(), menu->LevelOptionRow.Get(), menu->Toggle1Row.Get(),
                         menu->Toggle2Row.Get(), menu->Toggle3Row.Get(), menu->Toggle4Row.Get(), menu->Toggle5Row.Get(),
                         menu->ModeRow.Get(), menu->ScaledSettingRow.Get(), menu->ResetRow.Get()})
    ASSERT_NE(row, nullptr);
  EXPECT_EQ(menu->ResolutionRow->Selector->GetOptionCount(), area->Resolutions.Num());
  EXPECT_EQ(menu->ResolutionRow->SelectorCurrentIndex(), 0);  // 1280 x 720, the start size
  EXPECT_EQ(menu->Toggle2Row->SelectorCurrentIndex(), options->GetToggle2() ? 1 : 0);
  EXPECT_FALSE(menu->ApplyChangedRows()) << "an unchanged menu reports no change";
}

TEST_F(SettingsAreaTest, TheShippedLevelSlidersRowOpensTheLevelSliders) {
  SettingsMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  auto* row = CastObject<OptionRow>(menu->FindChildByName(NameValue("LevelSlidersRow")));
  ASSERT_NE(row, nullptr);
  menu->SetActiveEntry(row);
  for (int i = 0; i < 10; ++i) Frame();
  bool sliders = false;
  for (const WeakObjectPtr<ScreenBase>& screen : manager->OpenScreens)
    sliders |= CastObject<LevelSliderPanel>(screen.Get()) != nullptr;
  EXPECT_TRUE(sliders);
}

TEST_F(SettingsAreaTest, UpAndDownConfirmTheSelectorRowSteppedToButNeverOpenOrRunARow) {
  options->SetToggle2(false);
  SettingsMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(area->StoredToggle2, 0);
  const auto opensSliders = [&] {
    bool sliders = false;
    for (const WeakObjectPtr<ScreenBase>& screen : manager->OpenScreens)
      sliders |= CastObject<LevelSliderPanel>(screen.Get()) != nullptr;
    return sliders;
  };
  // Down onto a selector row takes the value it shows.
  menu->SelectEntry(menu->Toggle1Row.Get());
  menu->Toggle2Row->Selector->SetIndex(1, false);
  ASSERT_FALSE(options->GetToggle2());
  GameWidgetBase::FireSecondaryNegativeEvent.Raise(menu, false);
  EXPECT_EQ(menu->ActiveEntry.Get(), menu->Toggle2Row.Get());
  EXPECT_TRUE(options->GetToggle2()) << "the step confirms the row it lands on";
  GameWidgetBase::FireSecondaryNegativeEvent.Raise(menu, true);
  EXPECT_EQ(menu->ActiveEntry.Get(), menu->Toggle2Row.Get()) << "a release does not step";
  // Down onto the reset row and the level-sliders row, and up from the first row (wrapping to the
  // last): neither runs.
  area->StoredScaledValue = 0.25f;
  menu->SelectEntry(menu->ScaledSettingRow.Get());
  GameWidgetBase::FireSecondaryNegativeEvent.Raise(menu, false);
  ASSERT_EQ(menu->ActiveEntry.Get(), menu->ResetRow.Get());
  EXPECT_FLOAT_EQ(area->StoredScaledValue, 0.25f) << "stepping onto reset resets nothing";
  GameWidgetBase::FireSecondaryNegativeEvent.Raise(menu, false);
  menu->SelectEntry(menu->ResolutionRow.Get());
  GameWidgetBase::FireSecondaryPositiveEvent.Raise(menu, false);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(menu->ActiveEntry->GetName(), NameValue("LevelSlidersRow"));
  EXPECT_FALSE(opensSliders());
  // The player's own confirm opens it.
  GameWidgetBase::FireConfirmEvent.Raise(menu);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(opensSliders());
}

TEST_F(SettingsAreaTest, AToggleRowAppliesAtOnceAndLeavesItsStoredValue) {
  options->SetToggle2(false);
  SettingsMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(area->StoredToggle2, 0);
  menu->SelectEntry(menu->Toggle2Row.Get());
  Choose(menu->Toggle2Row.Get(), 1);
  EXPECT_TRUE(options->GetToggle2());
  EXPECT_EQ(area->StoredToggle2, 0);
  EXPECT_TRUE(menu->ApplyChangedRows());
  // Back at the stored value the row applies nothing (the option keeps what it was given) and
  // the change query finds no change for it.
  Choose(menu->Toggle2Row.Get(), 0);
  EXPECT_TRUE(options->GetToggle2());
  EXPECT_FALSE(menu->ApplyToggle2Row(false));
  // Commit stores the selection.
  Choose(menu->Toggle2Row.Get(), 1);
  menu->CommitRows();
  EXPECT_EQ(area->StoredToggle2, 1);
  EXPECT_FALSE(menu->ApplyToggle2Row(false)) << "the committed row equals its stored value";
}

TEST_F(SettingsAreaTest, ANewSizeIsSetAtOnceAndTheSecondAnswerRestoresTheStoredOne) {
  SettingsMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  menu->SelectEntry(menu->ResolutionRow.Get());
  Choose(menu->ResolutionRow.Get(), 1);
  EXPECT_EQ(RuntimeSettings::GetResolution(), area->GetResolutionAt(1));
  auto* message = CastObject<MessageMenu>(manager->MessageScreen.Get());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(area->StoredResolution, 0);
  message->SecondAnswer.ExecuteIfBound();
  EXPECT_EQ(RuntimeSettings::GetResolution(), area->GetResolutionAt(0));
  EXPECT_EQ(menu->ResolutionRow->SelectorCurrentIndex(), 0);
  // The first answer keeps the new size as the stored one.
  Choose(menu->ResolutionRow.Get(), 2);
  auto* second = CastObject<MessageMenu>(manager->MessageScreen.Get());
  ASSERT_NE(second, nullptr);
  second->FirstAnswer.ExecuteIfBound();
  EXPECT_EQ(area->StoredResolution, 2);
}

TEST_F(SettingsAreaTest, ModeIndexTwoOrMoreIsModeTwoAndADisabledModeRowIsSkipped) {
  SettingsMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  struct Case {
    int32_t index;
    int32_t mode;
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}}) {
    menu->SelectEntry(menu->ModeRow.Get());
    Choose(menu->ModeRow.Get(), c.index);
    EXPECT_EQ(GameQueries::GetModeA(nullptr), c.mode) << c.index;
  }
  EXPECT_EQ(SettingsMenu::ModeOfIndex(7), 2);
  // Already in the mode: not set again, yet a change is reported and the runtime applies.
  GameQueries::SetModeA(nullptr, 2);
  menu->ModeRow->Selector->SetIndex(2, false);
  const int32_t applied = RuntimeSettings::GetApplyCount();
  EXPECT_TRUE(menu->ApplyModeRow(false));
  EXPECT_EQ(RuntimeSettings::GetApplyCount(), applied + 1);
  // Under a modal in-game menu the mode row is disabled: neither applied nor committed.
  manager->OpenMenu = CastObject<ModalMenuScreen>(manager->MakeWidgetInOwnersWorld(ModalMenuScreen::StaticClass()));
  menu->RefreshEntries();
  EXPECT_EQ(menu->ModeRow->State, 2);
  menu->ModeRow->Selector->SetIndex(1, false);
  EXPECT_FALSE(menu->ApplyModeRow(false));
  menu->StoreModeRow();
  EXPECT_NE(area->StoredMode, 1);
}

TEST_F(SettingsAreaTest, ResetRestoresTheDefaultsAndRefillsTheRows) {
  SettingsMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  area->StoredScaledValue = 0.25f;
  options->SetToggle2(!options->GetToggle2());
  menu->SetActiveEntry(menu->ResetRow.Get());
  EXPECT_FLOAT_EQ(area->StoredScaledValue, 1.0f);
  EXPECT_EQ(menu->Toggle2Row->SelectorCurrentIndex(), area->StoredToggle2);
  EXPECT_EQ(area->StoredToggle2, options->GetToggle2() ? 1 : 0);
}

TEST_F(SettingsAreaTest, WithoutTheModelOrTheOptionsTheRowsAreLeftAlone) {
  SettingsMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  menu->Options = nullptr;
  const bool before = options->GetToggle2();
  menu->SelectEntry(menu->Toggle2Row.Get());
  Choose(menu->Toggle2Row.Get(), before ? 0 : 1);
  EXPECT_EQ(options->GetToggle2(), before);
  EXPECT_FALSE(menu->ApplyChangedRows());
  menu->CommitRows();
  menu->RevertToStored();
  EXPECT_EQ(options->GetToggle2(), before);
}

}  // namespace

namespace {

class SettingsRestoreTest : public SettingsAreaFixture {};

// Closing every screen at once leaves no unconfirmed setting behind: the menu reverts to the
// values its area stored when it opened.
TEST_F(SettingsRestoreTest, ClosingEveryScreenRevertsTheSettingsMenuToItsStoredValues) {
  auto* area = OpenUnderKeyB<SettingsModelScreen>("SettingsArea");
  ASSERT_NE(area, nullptr);
  ASSERT_NE(CastObject<SettingsMenu>(area->FindChildByName(NameValue("Menu"))), nullptr);
  const bool stored = area->StoredToggle1 != 0;
  options->SetToggle1(!stored);
  manager->CloseAllScreens();
  EXPECT_EQ(options->GetToggle1(), stored);
}

}  // namespace
