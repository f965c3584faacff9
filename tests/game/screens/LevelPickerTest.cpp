/*
 * Runs the level picker from its widget assets inside a screen manager, over a small catalogue and
 * a prepared save. Open navigates to the screen, lets frames pass until it is laid out and finds
 * the menu among the screen's children; nearly all tests begin with it. From there data runs from
 * the save to the selectors and the panel, and back to the save and the pending level on a commit.
 * Entries are counted by one flat index across both groups, and the group row is kept in step with
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/framework/FloatingItems.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/LabelPanelWidget.h"
#include "game/screens/MenuVariantD.h"
#include "game/screens/ScreenVariantE.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/render/TextureAsset.h"
#include "tests/game/screens/ScreenManagerFixture.h"
#include "tests/game/screens/TwoGroupCatalogue.h"
#include "tests/support/LogCapture.h"

namespace {

// The shipped level picker over a catalogue of two groups: "Yard" (flat entries 0 and 1) and
// "Tower" (entry 2). Entries 0 and 2 are owned in the save (unlocked), entry 1 is not.
class LevelPickerTest : public ScreenManagerFixture {
 protected:
  void SetUp() override {
    ScreenManagerFixture::SetUp();
    // The status row opens this panel, so its class has to be registered before a test activates
    // that row.
    RegisterWidgetClass(u"LabelPanel", u"/Data/ui/LabelPanel.LabelPanel");
    catalog = CastObject<ProgressCatalog>(hub->GetProgressCatalogObject());
    ASSERT_NE(catalog, nullptr);
    UseTwoGroupCatalogue(*catalog);
    state = hub->GetGameStateManager();
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->GetSaveData(), nullptr);
    TwoTrackProgressRecord& progress = *GetTwoTrackProgress(*state->GetSaveData());
    SelectProgressTrack(progress, 0);
    // Flat index 2 is Tower, so the picker opens in the second group and not at the defaults of
    // its rows.
    SetTrackInt(progress, 2);
    // Ownership is recorded by entry id in the progress record. The catalogue's unlock flags are
    // derived from these names when the picker opens.
    AddTrackName(progress, catalog->Groups[0].Entries[0].Id);
    AddTrackName(progress, catalog->Groups[1].Entries[0].Id);
  }
  // Opens the shipped picker as the root menu and takes its menu.
  void Open() {
    ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/LevelPicker.LevelPicker"), ScreenVariantE::StaticClass());
    ASSERT_NE(cls, nullptr);
    screen = CastObject<ScreenVariantE>(manager->NavigateTo(cls));
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 5; ++i) Frame();  // the show completes once the screen is laid out
    // The screen holds its menus weakly and by base class, so each one is resolved and cast to
    // find the entry menu.
    for (const WeakObjectPtr<GameWidgetBase>& held : screen->Menus)
      if (auto* found = CastObject<MenuVariantD>(held.Get())) menu = found;
    ASSERT_NE(menu, nullptr);
    menu->RefreshEntries();
    ASSERT_NE(menu->EntryRow.Get(), nullptr);
    ASSERT_NE(menu->GroupRow.Get(), nullptr);
    ASSERT_NE(menu->CommitRow.Get(), nullptr);
    ASSERT_NE(menu->StatusRow.Get(), nullptr);
  }
  // The selector helpers follow the menu's rows without a check, so they may be used after Open
  // has succeeded and not before.
  OptionSelector* EntrySelector() const { return menu->EntryRow->Selector.Get(); }
  OptionSelector* GroupSelector() const { return menu->GroupRow->Selector.Get(); }
  FloatingItemBase* Panel() const { return screen->Panel.Get(); }

  ProgressCatalog* catalog = nullptr;
  GameStateManager* state = nullptr;
  ScreenVariantE* screen = nullptr;
  MenuVariantD* menu = nullptr;
};

TEST_F(LevelPickerTest, OpeningListsEveryEntryAtTheSavedIndexAndShowsItOnThePanel) {
  manager->MenuHoldFlag = 1;
  // A failed ASSERT inside Open leaves Open but not the test. The wrapper ends the test as well,
  // before a null menu is used.
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(manager->MenuHoldFlag, 0) << "the screen's refresh clears the hold";
  EXPECT_EQ(menu->SourceScreen.Get(), screen);
  EXPECT_EQ(screen->TrackInt, 2);
  ASSERT_NE(EntrySelector(), nullptr);
  ASSERT_EQ(EntrySelector()->GetOptionCount(), 3);
  // The label shows the flat index plus one and does not start again with each group: index 2, the
  // first entry of Tower, reads "No 3".
  EXPECT_EQ(EntrySelector()->GetOptionText(0).GetText(), WideText(u"No 1"));
  EXPECT_EQ(EntrySelector()->GetOptionText(2).GetText(), WideText(u"No 3"));
  EXPECT_EQ(EntrySelector()->GetIndex(), 2);
  ASSERT_EQ(GroupSelector()->GetOptionCount(), 2);
  EXPECT_EQ(GroupSelector()->GetIndex(), 1) << "the saved index lies in the second group";
  EXPECT_TRUE(EntrySelector()->ConfirmRaisesSecondary);
  EXPECT_TRUE(GroupSelector()->ConfirmRaisesSecondary);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->Visibility, 3);
  EXPECT_FALSE(Panel()->ShownLocked) << "the saved entry is owned";
  // Opening the picker reads the progress but does not switch the active track.
  EXPECT_EQ(GetProgressTrack(*GetTwoTrackProgress(*state->GetSaveData())), 0);
  EXPECT_TRUE(catalog->Groups[1].Entries[0].Unlocked) << "unlock flags follow the save";
  EXPECT_FALSE(catalog->Groups[0].Entries[1].Unlocked);

  menu->HideAndPrompt();
  EXPECT_EQ(Panel()->Visibility, 1) << "closing the menu collapses the panel";
}

TEST_F(LevelPickerTest, TheEntryAndGroupRowsFollowEachOther) {
  ASSERT_NO_FATAL_FAILURE(Open());
  struct Case {
    int32_t entry;
    int32_t group;
    bool locked;
  };
  // Stepping the entry row: the group row follows, a locked entry marks the commit row disabled.
  for (const Case& c : {Case{1, 0, true}, Case{0, 0, false}, Case{2, 1, false}}) {
    SCOPED_TRACE(c.entry);
    // The change is made on the entry selector alone; the group row, the panel and the commit row
    // must all follow from it.
    EntrySelector()->SetIndex(c.entry, true);
    EXPECT_EQ(GroupSelector()->GetIndex(), c.group);
    EXPECT_EQ(Panel()->ShownLocked, c.locked);
    EXPECT_EQ(menu->CommitRow->State, c.locked ? 2 : 0);
  }
  // Stepping the group row: the entry row goes to the group's first entry.
  GroupSelector()->SetIndex(0, true);
  EXPECT_EQ(EntrySelector()->GetIndex(), 0);
  GroupSelector()->SetIndex(1, true);
  // The group's first entry is given as a flat index: the two Yard entries come before it, hence
  // 2.
  EXPECT_EQ(EntrySelector()->GetIndex(), 2);
}

// The panel is handed the picked entry's asset only when it is a texture; any other asset goes as
// none with an error line, and no asset as none.
TEST_F(LevelPickerTest, ThePanelIsHandedTheEntrysAssetOnlyWhenItIsATexture) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The loop edits the first entry of the second group, which is the shown one just as long as the
  // selector stands at 2.
  ASSERT_EQ(EntrySelector()->GetIndex(), 2);
  struct Case {
    const char16_t* asset;
    bool handed;
  };
  const Case cases[] = {
      {u"/Data/textures/IconAtlas.IconAtlas", true}, {u"/Data/materials/SliderMat.SliderMat", false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    catalog->Groups[1].Entries[0].Asset = c.asset ? LazyObjectReference(WideText(c.asset)) : LazyObjectReference();
    // A new capture for each case, so an error from the case before is not counted again.
    LogCapture log;
    menu->ShowEntryOnPanel(true);
    // The condition groups as (asset and not handed) ? 1 : 0. That gives 1 for the material and 0
    // for both the texture and the missing asset.
    EXPECT_EQ(log.CountErrors("no texture"), c.asset && !c.handed ? 1 : 0) << "an asset of another class is named";
    ObjectBase* shown = Panel()->ShownItem.Get();
    EXPECT_EQ(shown != nullptr, c.handed);
    if (shown) {
      EXPECT_TRUE(shown->IsA<TextureAsset>());
    }
    // The entry is owned, yet the panel shows it locked: the flag follows the argument of the call
    // and not the save.
    EXPECT_TRUE(Panel()->ShownLocked);
  }
}

TEST_F(LevelPickerTest, ConfirmingASelectorMovesToTheNextRow) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The entry row has to be the active one first, because confirming moves on from the active row.
  menu->SelectEntry(menu->EntryRow.Get());
  EntrySelector()->Confirm();
  EXPECT_EQ(menu->ActiveEntry.Get(), menu->GroupRow.Get());
  EXPECT_NE(menu->EntryRow->State, 1) << "the row it left is no longer focused";
}

TEST_F(LevelPickerTest, TheCommitRowCommitsThePickedEntryAndTheStatusRowOpensTheLabelPanel) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EntrySelector()->SetIndex(0, true);
  manager->PendingLevel = NameValue();
  // Making the commit row active is what triggers the commit; no separate confirm is needed.
  menu->SetActiveEntry(menu->CommitRow.Get());
  EXPECT_EQ(manager->PendingLevel, NameValue(u"Yard"));
  // The saved index was 2 from the set-up, so 0 shows that the commit wrote the picked entry back.
  EXPECT_EQ(GetTrackInt(*GetTwoTrackProgress(*state->GetSaveData())), 0);

  // Moves to the other group first, so the label expected below cannot come from the Yard entry
  // just committed.
  GroupSelector()->SetIndex(1, false);
  menu->SetActiveEntry(menu->StatusRow.Get());
  auto* panel = CastObject<LabelPanelWidget>(manager->GetRootMenuActiveScreen());
  ASSERT_NE(panel, nullptr) << "the label panel is the root menu's active child";
  EXPECT_EQ(panel->Label.GetText(), WideText(u"Tower"));
}

TEST_F(LevelPickerTest, TheTrackStartAnswersHoldTheMenusAndTheFirstEntryCommitReleasesThem) {
  ASSERT_NO_FATAL_FAILURE(Open());
  manager->PendingLevel = NameValue();
  manager->MenuHoldFlag = 1;
  screen->CommitFirstEntry();
  EXPECT_EQ(manager->MenuHoldFlag, 0);
  // The first entry is committed although the saved index is 2.
  EXPECT_EQ(manager->PendingLevel, catalog->NameAtIndex(0));
  EXPECT_TRUE(state->IsSavePending());

  // Starting fresh opens a new root menu by this name, so the map needs a class for it. A plain
  // base screen is enough to recognise the result.
  manager->MenuClassMap.Add(NameValue(ScreenManager::ScreenClassName), ScreenBase::StaticClass());
  // Kept for comparing addresses and not dereferenced later, since the hub replaces the object.
  ObjectBase* before = hub->GetProgressCatalogObject();
  screen->StartFreshAnswer();
  EXPECT_EQ(manager->MenuHoldFlag, 1);
  EXPECT_EQ(screen->StartValue, 0) << "the answer leaves the start value";
  ASSERT_NE(manager->RootMenu.Get(), nullptr);
  EXPECT_EQ(manager->RootMenu->GetClass(), ScreenBase::StaticClass());
  EXPECT_NE(hub->GetProgressCatalogObject(), before) << "the hub made its catalogue anew";
  // Called directly, the start stores the value it is given; the answer above went through with 0.
  screen->StartFresh(3);
  EXPECT_EQ(screen->StartValue, 3);
}

// The row widget is made on its own, with no picker screen as root, so it finds no source screen.
// The rows still fill, because their entries come from the catalogue, but a commit goes through
// the screen and therefore has no effect.
TEST_F(LevelPickerTest, WithoutAPickerRootTheMenuCommitsNothing) {
  auto* lone = CastObject<MenuVariantD>(manager->MakeWidgetInOwnersWorld(
      LoadClassByPath(WideText(u"/Data/ui/LevelPickerRows.LevelPickerRows"), MenuVariantD::StaticClass())));
  ASSERT_NE(lone, nullptr);
  lone->RefreshEntries();
  EXPECT_EQ(lone->GetSourceScreen(), nullptr);
  ASSERT_NE(lone->EntryRow.Get(), nullptr);
  EXPECT_EQ(lone->EntryRow->Selector->GetOptionCount(), 3) << "the rows are filled all the same";
  // Cleared first, so that an empty name afterwards proves that activating the commit row set
  // nothing.
  manager->PendingLevel = NameValue();
  lone->SetActiveEntry(lone->CommitRow.Get());
  EXPECT_EQ(manager->PendingLevel, NameValue());
}

}  // namespace
