/*
 * Opens the track start, second track and record screens through a live screen manager and checks
 * what their rows and panels show and what their actions write to the save and the manager. The
 * fixture fills the hub's own catalogue and save, and the tests adjust both before a screen or
 * menu is made, since it takes its rows from them. OpenScreen loads a shipped class and runs
 * frames until it is shown, and MenuOf then picks a menu out of that screen by class. Row actions
 * are raised with SetActiveEntry and answers by executing the message's delegate, so no key input
 * is involved. The two progress tracks share one set of accessors that work on whichever track is
 * selected, so the order of selecting and writing matters.
 */
#include <gtest/gtest.h>

#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/framework/FloatingItems.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CompletionEntryViewer.h"
#include "game/screens/ScreenVariantE.h"
#include "game/screens/TrackMenus.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/render/TextureAsset.h"
#include "tests/game/screens/ScreenManagerFixture.h"
#include "tests/game/screens/TwoGroupCatalogue.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/LogCapture.h"

namespace {

// The shipped track screens over a catalogue of two groups: "Yard" (flat entries 0 and 1) and
// "Tower" (entry 2); entries 0 and 2 are owned in the save.
class TrackMenusTest : public ScreenManagerFixture {
 protected:
  // The base SetUp has to run first because the hub is used right after it. The catalogue is
  // filled before the names are added, as those names are the ids of its entries.
  void SetUp() override {
    ScreenManagerFixture::SetUp();
    RegisterWidgetClass(u"MessageScreen", u"/Data/ui/MessageScreen.MessageScreen");
    catalog = CastObject<ProgressCatalog>(hub->GetProgressCatalogObject());
    ASSERT_NE(catalog, nullptr);
    UseTwoGroupCatalogue(*catalog);
    state = hub->GetGameStateManager();
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->GetSaveData(), nullptr);
    AddTrackName(Progress(), catalog->Groups[0].Entries[0].Id);
    AddTrackName(Progress(), catalog->Groups[1].Entries[0].Id);
  }
  TwoTrackProgressRecord& Progress() { return *GetTwoTrackProgress(*state->GetSaveData()); }
  // Gives the active track a current item (or takes it away).
  void SetCurrentItem(bool present) {
    // The array belongs to the selected track. It is emptied first, so repeated calls leave one
    // item at most; the item's name and number match the first catalogue entry, "Yard" 1.
    DynamicArray<TrackItem>& items = GetTrackItemArray(Progress());
    items.Empty();
    if (!present) return;
    TrackItem item;
    item.Name = NameValue(u"Yard");
    item.Number = 1;
    items.Add(item);
  }
  template <class T>
  T* OpenScreen(const char16_t* path) {
    ClassRecord* cls = LoadClassByPath(WideText(path), T::StaticClass());
    // A non-fatal check, because the fatal ones need a function that returns void. The caller gets
    // null and has to assert on the screen or its menu.
    EXPECT_NE(cls, nullptr) << "the shipped class loads";
    if (!cls) return nullptr;
    T* screen = CastObject<T>(manager->NavigateTo(cls));
    for (int i = 0; i < 5; ++i) Frame();  // the show completes once the screen is laid out
    return screen;
  }
  // Answers the first menu of class M, or null. A null screen is accepted, so the result of
  // OpenScreen can be passed straight in and one assertion on the menu covers both.
  template <class M>
  static M* MenuOf(ScreenBase* screen) {
    if (screen)
      for (const WeakObjectPtr<GameWidgetBase>& held : screen->Menus)
        if (auto* found = CastObject<M>(held.Get())) return found;
    return nullptr;
  }
  MessageMenu* Message() const { return manager->MessageScreen.Get(); }

  ProgressCatalog* catalog = nullptr;
  GameStateManager* state = nullptr;
};

TEST(TrackMenusDataTest, TheShippedManagerRegistersTheTrackScreens) {
  // The capture has to exist before the world, since the last check looks for errors logged while
  // the shipped files load.
  LogCapture log;
  LocalControlWorld world;
  world.BeginPlay();
  ScreenManager* shipped = world.hub->GetScreenManager();
  ASSERT_NE(shipped, nullptr);
  struct Case {
    const char* key;
    ClassRecord* screenClass;
  };
  for (const Case& c : {Case{"Screen", ScreenVariantI::StaticClass()}, Case{"TrackStart", ScreenVariantE::StaticClass()},
                        Case{"SecondTrack", ScreenVariantN::StaticClass()}, Case{"Records", ScreenBase::StaticClass()}}) {
    SCOPED_TRACE(c.key);
    ClassRecord* cls = shipped->FindMenuClass(NameValue(c.key));
    ASSERT_NE(cls, nullptr);
    // The shipped classes may derive from the native ones, so descent is checked and not equality.
    EXPECT_TRUE(ClassDerivesFrom(cls, c.screenClass));
  }
  EXPECT_EQ(shipped->GetScreenClassByName(), shipped->FindMenuClass(NameValue("Screen")))
      << "a fresh start opens the shipped ScreenVariantI";
  EXPECT_FALSE(log.HasError("Track")) << "the shipped files load cleanly";
}

TEST_F(TrackMenusTest, TheTrackStartRowsFollowTheSavedProgress) {
  struct Case {
    bool item;
    int32_t counter;
    uint8_t catalogFlag;
    bool progressByte;
    // In order these are the state of Rows[2], the state and visibility of Rows[4], and the
    // visibility shared by Rows[1] and Rows[3].
    int32_t progressRowState, lastRowState, lastRowVisibility, variantRowVisibility;
  };
  // Each input steers its own rows. A saved item turns Rows[2] from 2 to 0; a progress byte turns
  // Rows[4] from state 2 and visibility 1 to 0 and 4; the counter or the catalogue flag, either
  // one alone, turns Rows[1] and Rows[3] from 1 to 0.
  for (const Case& c : {Case{false, 0, 0, false, 2, 2, 1, 1}, Case{true, 1, 0, true, 0, 0, 4, 0},
                        Case{true, 0, 1, false, 0, 2, 1, 0}, Case{false, 0, 0, true, 2, 0, 4, 1}}) {
    SCOPED_TRACE(testing::Message() << c.item << c.counter << int(c.catalogFlag) << c.progressByte);
    SetCurrentItem(c.item);
    SetProgressCounter(Progress(), c.counter);
    catalog->FlagByte = c.catalogFlag;
    // All cases write to the same save, so the bytes of the case before must go.
    Progress().ProgressBytes.Empty();
    if (c.progressByte) Progress().ProgressBytes.Add(2);
    // The menu is made on its own, without a screen around it, so the test has to call
    // RefreshEntries itself before it reads the rows.
    auto* menu = CastObject<TrackStartMenu>(manager->MakeWidgetInOwnersWorld(
        LoadClassByPath(WideText(u"/Data/ui/TrackStartRows.TrackStartRows"), TrackStartMenu::StaticClass())));
    ASSERT_NE(menu, nullptr);
    menu->RefreshEntries();
    for (const auto& row : menu->Rows) ASSERT_NE(row.Get(), nullptr);
    EXPECT_EQ(menu->Rows[2]->State, c.progressRowState);
    EXPECT_EQ(menu->Rows[4]->State, c.lastRowState);
    EXPECT_EQ(menu->Rows[4]->Visibility, c.lastRowVisibility);
    EXPECT_EQ(menu->Rows[1]->Visibility, c.variantRowVisibility);
    EXPECT_EQ(menu->Rows[3]->Visibility, c.variantRowVisibility);
  }
}

TEST_F(TrackMenusTest, TheFirstTrackStartRowStartsAfreshOrAsksFirstOverASavedItem) {
  struct Case {
    bool item;
    bool asks;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.item);
    // Closing everything keeps the screen that the first case started from passing as the result
    // of the second.
    manager->CloseAllScreens();
    // This entry decides which class a fresh start opens, and the cast of RootMenu at the end
    // relies on it.
    manager->MenuClassMap.Add(NameValue(ScreenManager::ScreenClassName),
                              LoadClassByPath(WideText(u"/Data/ui/FreshStart.FreshStart"), ScreenVariantI::StaticClass()));
    SetCurrentItem(c.item);
    auto* screen = OpenScreen<ScreenVariantE>(u"/Data/ui/TrackStart.TrackStart");
    auto* menu = MenuOf<TrackStartMenu>(screen);
    ASSERT_NE(menu, nullptr);
    // Both values are reset after the screen has opened, so what is read later comes from the
    // row's action or the answer.
    screen->StartValue = 0;
    manager->MenuHoldFlag = 0;
    // Without a saved item the row starts at once and sets StartValue to 1. With one it shows the
    // question, and the start happens when the first answer is executed, leaving StartValue at 0.
    menu->SetActiveEntry(menu->Rows[0].Get());
    if (c.asks) {
      EXPECT_EQ(manager->MenuHoldFlag, 0) << "nothing starts before the answer";
      ASSERT_NE(Message(), nullptr);
      EXPECT_EQ(Message()->SecondText, WideText(TrackStartMenu::kStartQuestion));
      ASSERT_TRUE(Message()->FirstAnswer.IsBound());
      Message()->FirstAnswer.Execute();
    }
    EXPECT_EQ(manager->MenuHoldFlag, 1);
    EXPECT_EQ(screen->StartValue, c.asks ? 0 : 1) << "the answer starts afresh without the start value";
    ASSERT_NE(manager->RootMenu.Get(), nullptr);
    EXPECT_NE(CastObject<ScreenVariantI>(manager->RootMenu.Get()), nullptr);
  }
}

TEST_F(TrackMenusTest, ANewSecondTrackAlwaysStartsFromTheFirstEntry) {
  // The saved index 2 is the "Tower" entry; a new track has to overwrite it with 0 and not carry
  // on from it.
  for (const int32_t saved : {0, 2}) {
    SCOPED_TRACE(saved);
    manager->CloseAllScreens();
    // SetTrackInt writes to the selected track, so the second is selected for the write. The first
    // is selected again afterwards, which leaves it to the screen to switch to the second.
    SelectProgressTrack(Progress(), 1);
    SetTrackInt(Progress(), saved);
    SelectProgressTrack(Progress(), 0);
    auto* screen = OpenScreen<ScreenVariantN>(u"/Data/ui/SecondTrack.SecondTrack");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetProgressTrack(Progress()), 1) << "the screen works on the second track";
    // Cleared so that the second round cannot pass on the "Yard" left by the first.
    manager->PendingLevel = NameValue();
    screen->StartTrackAnswer();
    EXPECT_EQ(GetProgressTrack(Progress()), 1);
    EXPECT_EQ(GetTrackInt(Progress()), 0);
    EXPECT_EQ(manager->PendingLevel, NameValue(u"Yard"));
    EXPECT_TRUE(state->IsSavePending());
  }
}

TEST_F(TrackMenusTest, TheSecondTrackMenusCommitOnlyWhatTheyMay) {
  // On the second track only the second group's entry is owned.
  SelectProgressTrack(Progress(), 1);
  AddTrackName(Progress(), catalog->Groups[1].Entries[0].Id);
  SetCurrentItem(false);
  auto* screen = OpenScreen<ScreenVariantN>(u"/Data/ui/SecondTrack.SecondTrack");
  auto* entries = MenuOf<TrackEntryMenu>(screen);
  auto* groups = MenuOf<GroupStartMenu>(screen);
  ASSERT_NE(entries, nullptr);
  ASSERT_NE(groups, nullptr);
  entries->RefreshEntries();
  EXPECT_EQ(entries->Rows[1]->State, 2) << "without a saved item there is nothing to continue";
  EXPECT_EQ(entries->Rows[2]->State, 2);
  ASSERT_NE(entries->NumberDisplay.Get(), nullptr);
  EXPECT_EQ(entries->NumberDisplay->Visibility, 1) << "the number display gives way while the menu is up";

  // The group row shows the picked group's first entry on the screen's panel; the start row
  // commits that entry.
  groups->RefreshEntries();
  ASSERT_NE(screen->Panel.Get(), nullptr);
  // The panel has visibility 3 while the group menu is in use and goes back to 1 with
  // HideAndPrompt below.
  EXPECT_EQ(screen->Panel->Visibility, 3);
  ASSERT_NE(groups->GroupRow.Get(), nullptr);
  ASSERT_EQ(groups->GroupRow->Selector->GetOptionCount(), 2);
  for (const int32_t group : {0, 1}) {
    SCOPED_TRACE(group);
    groups->GroupRow->Selector->SetIndex(group, true);
    // Group 0 leads with a "Yard" entry, which this track does not own, so the mark is set;
    // "Tower" in group 1 is owned, so it is clear.
    EXPECT_EQ(screen->Panel->ShownLocked, group == 0) << "the panel marks what the second track does not own";
  }
  manager->PendingLevel = NameValue();
  // The loop above ends on group 1, so the start row commits "Tower". Its flat index is 2 because
  // the two "Yard" entries take 0 and 1.
  groups->SetActiveEntry(groups->StartRow.Get());
  EXPECT_EQ(manager->PendingLevel, NameValue(u"Tower"));
  EXPECT_EQ(GetTrackInt(Progress()), 2);
  groups->HideAndPrompt();
  EXPECT_EQ(screen->Panel->Visibility, 1);

  // Over a saved item the new-track row asks first; declining changes nothing. The commit above
  // left the screen, so it is opened again.
  SetCurrentItem(true);
  // The screen and entries pointers are fetched anew, as the old ones belong to the screen that
  // was left.
  screen = OpenScreen<ScreenVariantN>(u"/Data/ui/SecondTrack.SecondTrack");
  entries = MenuOf<TrackEntryMenu>(screen);
  ASSERT_NE(entries, nullptr);
  // The earlier commit left "Tower" here. Emptied now, the name shows at the end that asking alone
  // starts nothing.
  manager->PendingLevel = NameValue();
  ASSERT_TRUE(entries->QueryToolkitState(0)) << "the shown menu may start a track";
  entries->SetActiveEntry(entries->Rows[0].Get());
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->SecondText, WideText(TrackEntryMenu::kNewTrackQuestion));
  EXPECT_FALSE(Message()->SecondAnswer.IsBound()) << "declining does nothing";
  EXPECT_EQ(manager->PendingLevel, NameValue());
}

TEST_F(TrackMenusTest, TheGroupPanelShowsOnlyATextureAndNamesAnAssetOfAnotherClass) {
  // The first group's catalogue entry names a data table, the second's a texture.
  catalog->Groups[0].Entries[0].Asset = LazyObjectReference(WideText(u"/Data/tables/RulesTable.RulesTable"));
  catalog->Groups[1].Entries[0].Asset = LazyObjectReference(WideText(u"/Data/textures/WhiteBox.WhiteBox"));
  SelectProgressTrack(Progress(), 1);
  SetCurrentItem(false);
  auto* screen = OpenScreen<ScreenVariantN>(u"/Data/ui/SecondTrack.SecondTrack");
  auto* groups = MenuOf<GroupStartMenu>(screen);
  ASSERT_NE(groups, nullptr);
  ASSERT_NE(screen->Panel.Get(), nullptr);
  ASSERT_NE(groups->GroupRow.Get(), nullptr);
  ASSERT_EQ(groups->GroupRow->Selector->GetOptionCount(), 2);
  // Capturing starts after the screen is open, so errors from opening it do not enter the counts
  // below.
  LogCapture log;
  // The texture comes first on purpose: the panel then holds a picture which the switch to the
  // data table has to clear. In the other order an empty ShownItem would prove nothing.
  groups->GroupRow->Selector->SetIndex(1, true);
  ASSERT_NE(screen->Panel->ShownItem.Get(), nullptr);
  EXPECT_TRUE(screen->Panel->ShownItem->IsA<TextureAsset>()) << "a texture is shown";
  EXPECT_EQ(log.CountErrors("no texture"), 0);
  groups->GroupRow->Selector->SetIndex(0, true);
  EXPECT_EQ(screen->Panel->ShownItem.Get(), nullptr) << "the table is not shown, nor the last group's picture kept";
  EXPECT_EQ(log.CountErrors("RulesTable.RulesTable is a"), 1) << "the error names the wrong asset";
}

TEST_F(TrackMenusTest, TheRecordMenuFollowsTheLockAndNewMarksOfItsRecords) {
  // The hub may already hold its stats; they are created only if it has none.
  CompletionStats* stats = hub->GetCompletionStats() ? hub->GetCompletionStats() : hub->CreateCompletionStats();
  ASSERT_NE(stats, nullptr);
  // This refers to the array inside the stats, so the records must be in place before the screen
  // opens, and the menu's changes can be read back through it.
  DynamicArray<CompletionEntry>& records = stats->GetCategoryArray(MenuVariantO::kCategory);
  records.Empty();
  struct Record {
    uint8_t locked, isNew;
  };
  const Record made[] = {{1, 0}, {0, 1}, {0, 0}};
  for (const Record& r : made) {
    CompletionEntry entry;
    entry.Locked = r.locked;
    entry.New = r.isNew;
    records.Add(entry);
  }
  auto* menu = MenuOf<MenuVariantO>(OpenScreen<ScreenBase>(u"/Data/ui/CategoryRecords.CategoryRecords"));
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->SecondRow.Get(), nullptr);
  ASSERT_NE(menu->Viewer.Get(), nullptr);
  struct Case {
    int32_t index;  // wraps around the three records
    int32_t secondRowState;
  };
  // Index 3 wraps to record 0, which is locked and gives 2; index -1 wraps to record 2, which is
  // not locked and gives 0.
  for (const Case& c : {Case{0, 2}, Case{1, 0}, Case{3, 2}, Case{-1, 0}}) {
    SCOPED_TRACE(c.index);
    menu->OnFirstRowIndexChanged(c.index);
    EXPECT_EQ(menu->SecondRow->State, c.secondRowState);
  }
  // The loop passed index 1, the one record made with New set and Locked clear.
  EXPECT_EQ(records[1].New, 0) << "a collected new record is marked seen";
  ASSERT_NE(menu->FirstRow.Get(), nullptr);

  // The view row opens the viewer only for a locked record.
  menu->FirstRow->Selector->SetIndex(2, false);
  menu->SetActiveEntry(menu->SecondRow.Get());
  EXPECT_NE(manager->GetRootMenuActiveScreen(), menu->Viewer.Get());
  menu->FirstRow->Selector->SetIndex(0, false);
  menu->SetActiveEntry(menu->SecondRow.Get());
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), menu->Viewer.Get());
}

}  // namespace

namespace {

TEST_F(TrackMenusTest, TheFreshStartScreensBackStepShowsItsName) {
  auto* screen = OpenScreen<ScreenVariantI>(u"/Data/ui/FreshStart.FreshStart");
  ASSERT_NE(screen, nullptr);
  std::string name;
  // Each UTF-16 unit is cut down to one char, which keeps the name intact as long as it is plain
  // ASCII.
  for (const char16_t unit : screen->GetName().ToString()) name.push_back(static_cast<char>(unit));
  ASSERT_FALSE(name.empty());
  // Started after opening, so the single line counted comes from NavigateBack.
  LogCapture log;
  screen->NavigateBack();
  EXPECT_EQ(log.Count(LogVerbosity::Display, name), 1);
}

}  // namespace
