// The option level sliders: the ring of NextSlider, the change query with its question before
// leaving, applying (capped levels, the number, a save) and reverting.
#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "game/framework/IndexedSlider.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/screens/LevelSliders.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SaveOptionsRecord.h"
#include "tests/game/screens/SettingsAreaFixture.h"

namespace {

class LevelSlidersTest : public SettingsAreaFixture {
 protected:
  void Open() {
    panel = OpenUnderKeyB<LevelSliderPanel>("LevelSliders");
    ASSERT_NE(panel, nullptr);
    menu = CastObject<LevelSlidersMenu>(panel->FindChildByName(NameValue("Menu")));
    ASSERT_NE(menu, nullptr);
  }
  IndexedSlider* Slider(const char* key) { return panel->FindSlider(NameValue(key)); }
  SaveOptionsRecord& Saved() { return *hub->GetGameStateManager()->GetSaveData()->GetOptions(); }
  LevelSliderPanel* panel = nullptr;
  LevelSlidersMenu* menu = nullptr;
};

TEST_F(LevelSlidersTest, NextSliderWalksTheRingOfThreeAndKeepsTheFixedLevelOut) {
  Open();
  using namespace LevelKeys;
  // With no slider selected the result is the default slider, whatever the step.
  panel->SelectSlider(nullptr);
  for (int32_t step : {-1, 0, 1}) EXPECT_EQ(panel->NextSlider(step, true), Slider(Key0)) << step;
  struct Case {
    const char* from;
    int32_t step;
    bool wrap;
    const char* to;
  };
  const Case cases[] = {{Key1, 1, false, Key0}, {Key0, 1, false, Key3}, {Key3, 1, false, Key3}, {Key3, 1, true, Key1},
                        {Key3, -1, false, Key0}, {Key0, -1, false, Key1}, {Key1, -1, false, Key1}, {Key1, -1, true, Key3},
                        {Key0, 0, false, Key0}};
  for (const Case& c : cases) {
    panel->SelectSliderByKey(NameValue(c.from));
    EXPECT_EQ(panel->NextSlider(c.step, c.wrap), Slider(c.to)) << c.from << " " << c.step << " " << c.wrap;
  }
  // The fixed level's slider selected does not become the current key.
  panel->SelectSliderByKey(NameValue(Key2));
  EXPECT_EQ(panel->NextSlider(1, false), Slider(Key0));
  // A key without a slider child is kept as null and answers null.
  EXPECT_EQ(panel->FindSlider(NameValue("NoSuchSlider")), nullptr);
  EXPECT_TRUE(panel->Sliders.Contains(NameValue("NoSuchSlider")));
}

// Building the panel, and then each show, puts the sliders at the saved levels (a show with six
// texts each), selects the first level's slider (the move flag) and shows the points in the
// overlay.
TEST_F(LevelSlidersTest, AShowStartsTheSlidersAtTheSavedLevelsWithTheFirstSelected) {
  Open();
  using namespace LevelKeys;
  const struct {
    const char* key;
    uint8_t built;  // the level set before the panel is built again
    uint8_t shown;  // the level set before the show
    uint8_t mode;
  } expected[] = {{Key0, 1, 2, 1}, {Key1, 3, 1, 0}, {Key2, 0, 4, 0}, {Key3, 2, 3, 0}};
  for (const bool show : {false, true}) {
    SCOPED_TRACE(show ? "show" : "build");
    Saved().OptionLevel0 = show ? 2 : 1;
    Saved().OptionLevel1 = show ? 1 : 3;
    Saved().OptionLevel2 = show ? 4 : 0;
    Saved().OptionLevel3 = show ? 3 : 2;
    Saved().ProgressLevel = 6;
    if (show) {
      panel->OnShown();
    } else {
      for (const auto& e : expected)
        if (IndexedSlider* slider = Slider(e.key)) slider->SetTarget(5, 0, nullptr);
      panel->BaseInitialize();
    }
    for (const auto& e : expected) {
      IndexedSlider* slider = Slider(e.key);
      ASSERT_NE(slider, nullptr) << e.key;
      EXPECT_EQ(slider->Position, show ? e.shown : e.built) << e.key;
      EXPECT_EQ(slider->Mode, e.mode) << e.key;
      if (show) {
        EXPECT_EQ(slider->ItemTexts.Num(), 6) << e.key;
      }
    }
  }
  EXPECT_EQ(panel->DisplayedNumber, 6);
  EXPECT_EQ(panel->NextSlider(0, true), Slider(Key0)) << "the first level is the current one";
}

TEST_F(LevelSlidersTest, LeavingUnchangedAsksNothingAndApplyingCapsTheLevels) {
  Open();
  EXPECT_FALSE(menu->HasChangedLevels());
  EXPECT_FALSE(menu->ConfirmLeave());
  EXPECT_EQ(manager->MessageScreen.Get(), nullptr);
  for (const char* key : {LevelKeys::Key0, LevelKeys::Key1, LevelKeys::Key2, LevelKeys::Key3}) Slider(key)->SetPosition(9.0f, false);
  EXPECT_TRUE(menu->HasChangedLevels());
  ASSERT_TRUE(menu->ConfirmLeave());
  auto* message = CastObject<MessageMenu>(manager->MessageScreen.Get());
  ASSERT_NE(message, nullptr);
  panel->DisplayedNumber = 12;
  message->FirstAnswer.ExecuteIfBound();
  EXPECT_EQ(Saved().OptionLevel0, 5);
  EXPECT_EQ(Saved().OptionLevel1, 4);
  EXPECT_EQ(Saved().OptionLevel2, 5);
  EXPECT_EQ(Saved().OptionLevel3, 4);
  EXPECT_EQ(Saved().ProgressLevel, 12);
}

TEST_F(LevelSlidersTest, RevertingSnapsTheSlidersBackToTheSavedLevels) {
  Saved().OptionLevel1 = 2;
  Saved().ProgressLevel = 7;
  Open();
  EXPECT_EQ(panel->GetSliderPosition(NameValue(LevelKeys::Key1)), 2) << "shown at the saved level";
  Slider(LevelKeys::Key1)->SetPosition(4.0f, true);
  Slider(LevelKeys::Key3)->SetPosition(1.0f, true);
  panel->DisplayedNumber = 30;
  ASSERT_TRUE(menu->HasChangedLevels());
  menu->RevertLevels();
  EXPECT_FALSE(menu->HasChangedLevels());
  EXPECT_EQ(panel->DisplayedNumber, 7);

  // Closing every screen at once runs the same revert as the menu's restore step.
  Slider(LevelKeys::Key1)->SetPosition(4.0f, true);
  panel->DisplayedNumber = 30;
  ASSERT_TRUE(menu->HasChangedLevels());
  manager->CloseAllScreens();
  EXPECT_FALSE(menu->HasChangedLevels());
  EXPECT_EQ(panel->DisplayedNumber, 7);
}

}  // namespace

namespace {
TEST_F(LevelSlidersTest, TheValueRowsSetTheLevelsCappedAndTheMenuMovesOn) {
  auto* root = CastObject<ScreenVariantB>(manager->MakeWidgetInOwnersWorld(ScreenVariantB::StaticClass()));
  auto* menu = CastObject<LevelValuesMenu>(manager->MakeWidgetInOwnersWorld(LevelValuesMenu::StaticClass()));
  ASSERT_TRUE(root && menu);
  manager->RootMenu = root;
  root->DisplayedNumber = 9;
  LevelValueRow* rows[4];
  for (int i = 0; i < 4; ++i) {
    rows[i] = CastObject<LevelValueRow>(manager->MakeWidgetInOwnersWorld(LevelValueRow::StaticClass()));
    ASSERT_NE(rows[i], nullptr);
    rows[i]->AppliedValue = 9;
    rows[i]->PendingValue = 2;
  }
  menu->Level1Row = rows[0];
  menu->Level0Row = rows[1];
  menu->Level3Row = rows[2];
  menu->Level2Row = rows[3];
  for (LevelValueRow* row : rows) menu->Entries.Add(row);
  menu->ActiveEntry = rows[0];
  menu->ApplyValues();
  EXPECT_EQ(rows[0]->PendingValue, 9) << "the edit was dropped";
  EXPECT_EQ(Saved().OptionLevel1, 4);
  EXPECT_EQ(Saved().OptionLevel0, 5);
  EXPECT_EQ(Saved().OptionLevel3, 4);
  EXPECT_EQ(Saved().OptionLevel2, 5);
  EXPECT_EQ(Saved().ProgressLevel, 9);
  EXPECT_EQ(menu->ActiveEntry.Get(), rows[1]) << "one step forward";
}
TEST_F(LevelSlidersTest, AMovedSliderPaysForEachRaiseFromThePanelsNumberInsideItsBounds) {
  Open();
  using namespace LevelKeys;
  IndexedSlider* slider = Slider(Key1);
  ASSERT_NE(slider, nullptr);
  panel->SelectSliderByKey(NameValue(Key0));
  slider->TargetIndex = 1;
  slider->SetPosition(1.0f, false);
  panel->DisplayedNumber = 1;
  menu->OnSliderMoved(slider, true);
  EXPECT_NE(slider->Mode, 0) << "a raise on an unselected slider selects it";
  EXPECT_EQ(panel->GetSliderPosition(NameValue(Key1)), 1) << "and moves nothing";
  struct Case {
    const char* what;
    bool raise;
    int32_t position, number;  // after the press
  };
  const Case presses[] = {{"a raise pays a point", true, 2, 0},
                          {"without points a raise moves nothing", true, 2, 0},
                          {"a lower press gives the point back", false, 1, 1},
                          {"below the target index nothing moves", false, 1, 1}};
  for (const Case& c : presses) {
    menu->OnSliderMoved(slider, c.raise);
    EXPECT_EQ(panel->GetSliderPosition(NameValue(Key1)), c.position) << c.what;
    EXPECT_EQ(panel->DisplayedNumber, c.number) << c.what;
  }
  // The fixed level's slider is not moved this way.
  panel->SelectSliderByKey(NameValue(Key2));
  const int32_t fixed = panel->GetSliderPosition(NameValue(Key2));
  menu->OnSliderMoved(Slider(Key2), false);
  EXPECT_EQ(panel->GetSliderPosition(NameValue(Key2)), fixed);
  EXPECT_EQ(panel->DisplayedNumber, 1);
}

// Confirming on the sliders asks before leaving only when a level changed; the answer applies.
TEST_F(LevelSlidersTest, ConfirmAsksOnlyWithChangedLevels) {
  Open();
  menu->ConfirmStep();
  EXPECT_EQ(manager->MessageScreen.Get(), nullptr) << "nothing changed: nothing asked";
  EXPECT_EQ(Saved().OptionLevel0, 0);
  Slider(LevelKeys::Key0)->SetPosition(3.0f, false);
  menu->ConfirmStep();
  auto* message = CastObject<MessageMenu>(manager->MessageScreen.Get());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(Saved().OptionLevel0, 0) << "asked, not applied yet";
  message->FirstAnswer.ExecuteIfBound();
  EXPECT_EQ(Saved().OptionLevel0, 3);
}

// Choosing the value menu's further row asks (apply or revert) only while an edit is unapplied;
// reverting or closing drops the edits and shows the root's number again.
TEST_F(LevelSlidersTest, TheValueMenuAsksBeforeMovingOnWithAnEditAndRevertDropsIt) {
  auto* root = CastObject<ScreenVariantB>(manager->MakeWidgetInOwnersWorld(ScreenVariantB::StaticClass()));
  auto* menu = CastObject<LevelValuesMenu>(manager->MakeWidgetInOwnersWorld(LevelValuesMenu::StaticClass()));
  auto* further = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
  ASSERT_TRUE(root && menu && further);
  manager->RootMenu = root;
  LevelValueRow* rows[4];
  for (int i = 0; i < 4; ++i) {
    rows[i] = CastObject<LevelValueRow>(manager->MakeWidgetInOwnersWorld(LevelValueRow::StaticClass()));
    rows[i]->AppliedValue = rows[i]->PendingValue = 1;
    menu->Entries.Add(rows[i]);
  }
  menu->Level1Row = rows[0];
  menu->Level0Row = rows[1];
  menu->Level3Row = rows[2];
  menu->Level2Row = rows[3];
  menu->FurtherRow = further;
  menu->Entries.Add(further);

  menu->SetActiveEntry(further);
  EXPECT_EQ(manager->MessageScreen.Get(), nullptr) << "no edit: nothing asked";
  rows[3]->PendingValue = 4;  // only the last row asked holds an edit
  menu->SetActiveEntry(rows[0]);
  EXPECT_EQ(manager->MessageScreen.Get(), nullptr) << "a value row asks nothing";
  menu->SetActiveEntry(further);
  auto* message = CastObject<MessageMenu>(manager->MessageScreen.Get());
  ASSERT_NE(message, nullptr);
  message->SecondAnswer.ExecuteIfBound();
  EXPECT_EQ(rows[3]->PendingValue, 1) << "the second answer reverts";

  rows[1]->PendingValue = 3;
  menu->HideAndPrompt();
  EXPECT_EQ(rows[1]->PendingValue, 1) << "closing drops the edit";
}

// The value menu's refresh starts its rows at the saved levels and names saved level 2 in its
// label; a level beyond the six names leaves the label empty; another root changes nothing.
TEST_F(LevelSlidersTest, TheValueMenuRefreshStartsAtTheSavedLevels) {
  auto* root = CastObject<ScreenVariantB>(manager->MakeWidgetInOwnersWorld(ScreenVariantB::StaticClass()));
  auto* menu = CastObject<LevelValuesMenu>(manager->MakeWidgetInOwnersWorld(LevelValuesMenu::StaticClass()));
  auto* label = CastObject<ValueDisplayWidget>(manager->MakeWidgetInOwnersWorld(ValueDisplayWidget::StaticClass()));
  ASSERT_TRUE(root && menu && label);
  LevelValueRow* rows[4];
  for (LevelValueRow*& row : rows) {
    row = CastObject<LevelValueRow>(manager->MakeWidgetInOwnersWorld(LevelValueRow::StaticClass()));
    row->AppliedValue = row->PendingValue = 9;
  }
  menu->Level1Row = rows[0];
  menu->Level0Row = rows[1];
  menu->Level3Row = rows[2];
  menu->Level2Row = rows[3];
  menu->Label = label;
  Saved().OptionLevel1 = 1;
  Saved().OptionLevel0 = 0;
  Saved().OptionLevel3 = 3;
  Saved().OptionLevel2 = 2;
  menu->RefreshEntries();
  EXPECT_EQ(rows[0]->PendingValue, 9) << "not under a number-keeping root";

  manager->RootMenu = root;
  menu->RefreshEntries();
  const int32_t levels[4] = {1, 0, 3, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i]->AppliedValue, levels[i]) << i;
    EXPECT_EQ(rows[i]->PendingValue, levels[i]) << i;
  }
  EXPECT_EQ(label->OwnText.GetText(), WideText(LevelValuesMenu::kLevelLabels[2]));
  Saved().OptionLevel2 = 6;
  menu->RefreshEntries();
  EXPECT_TRUE(label->OwnText.GetText().IsEmpty());
}

}  // namespace
