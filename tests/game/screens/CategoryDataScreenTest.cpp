// The category data screen: where each category's chosen index is kept, the chosen entry read
// with wrap-around, and escape on it backing out of the root menu's active child first.
#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CompletionEntryViewer.h"
#include "game/framework/CarouselWidget.h"
#include "game/framework/StateHost.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/CategoryLinkedPopup.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UserWidget.h"
#include "game/state/GameSaveData.h"
#include "game/state/SharedAccessors.h"
#include "runtime/ui/PanelSlot.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/TwoPartActorD.h"
#include "game/state/TwoTextEntry.h"
#include "game/central/CentralAccess.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Adds the screen under test to what the fixture already holds. A screen made here is neither open
// nor the root menu: a test that needs either sets manager->OpenMenu or manager->RootMenu itself,
// and the tests use that to check the behaviour without a screen first.
class CategoryDataScreenTest : public ScreenManagerFixture {
 protected:
  // Gives null if the widget could not be made as this class, so callers assert on the result.
  // Making the screen refreshes the statistics, so tests that depend on an entry's New or Locked
  // value add their entries after this call.
  CategoryDataScreen* MakeScreen() {
    return CastObject<CategoryDataScreen>(manager->MakeWidgetInOwnersWorld(CategoryDataScreen::StaticClass()));
  }
};

TEST_F(CategoryDataScreenTest, EachCategoryHasItsSlotAndOtherValuesShareCategoryZeros) {
  CategoryDataScreen* screen = MakeScreen();
  ASSERT_NE(screen, nullptr);
  struct Case {
    uint8_t category;
    int32_t slot;
  };
  // Categories 1 and 2 trade places, so a slot number can't be assumed to equal its category. 7 is
  // just past the last category and 255 is the largest value the byte holds; both have to land on
  // slot 0 instead of indexing past the array.
  const Case cases[] = {{0, 0}, {7, 0}, {255, 0}, {1, 2}, {2, 1}, {3, 3}, {6, 6}};
  // Addresses are compared, not values: callers write the chosen index through the returned
  // reference, so it has to be the stored element itself. The int cast makes a failure print a
  // number instead of a character.
  for (const Case& c : cases) EXPECT_EQ(&screen->SelectedIndexSlot(c.category), &screen->SelectedIndices[c.slot]) << int(c.category);
}

// The stored index is not clamped when it is written, so the read has to bring it into range. That
// covers indices past the end and below zero, as well as a hub that has no statistics yet.
TEST_F(CategoryDataScreenTest, TheChosenEntryWrapsIntoItsCategory) {
  CategoryDataScreen* screen = MakeScreen();
  ASSERT_NE(screen, nullptr);
  // Has to come before CreateCompletionStats below, while there is still nothing to look the entry
  // up in.
  EXPECT_TRUE(screen->GetSelectedRecord(1).Name.IsEmpty()) << "no statistics: the empty entry";
  CompletionStats* stats = hub->CreateCompletionStats();
  ASSERT_NE(stats, nullptr);
  // Taken by reference, so the entries added below land in the statistics' own array, which is the
  // one the screen reads.
  DynamicArray<CompletionEntry>& category = stats->GetCategoryArray(1);
  for (const char16_t* name : {u"First", u"Second", u"Third"}) {
    CompletionEntry entry;
    entry.Name = WideText(name);
    category.Add(entry);
  }
  struct Case {
    int32_t stored;
    const char16_t* name;
  };
  // With three entries, 4 wraps to 4 - 3 = 1, and -1 wraps to 3 - 1 = 2, the last one. C++'s
  // remainder alone would leave -1 negative, so the negative case needs its own check.
  for (const Case c : {Case{1, u"Second"}, Case{4, u"Second"}, Case{-1, u"Third"}}) {
    screen->SelectedIndexSlot(1) = c.stored;
    EXPECT_EQ(screen->GetSelectedRecord(1).Name.View(), c.name) << c.stored;
  }
}

// Three escapes in a row: the first opens the menu, the second is taken by the active child, the
// third closes the menu. In each of these steps the return value agrees with whether a menu is
// open afterwards.
TEST_F(CategoryDataScreenTest, EscapeBacksOutOfTheActiveChildThenClosesTheMenu) {
  // Registers the data screen as the class for the escape menu's name, so that the first escape
  // opens one and the cast of OpenMenu below succeeds.
  manager->MenuClassMap.Add(NameValue(ScreenManager::EscapeMenuName), CategoryDataScreen::StaticClass());
  ASSERT_TRUE(manager->HandleEscapeKey());
  auto* screen = CastObject<CategoryDataScreen>(manager->OpenMenu.Get());
  ASSERT_NE(screen, nullptr);
  // A plain base widget is enough here, since what matters is that the root menu has some active
  // child when escape arrives.
  screen->ActiveChild = CastObject<GameWidgetBase>(manager->MakeWidgetInOwnersWorld(GameWidgetBase::StaticClass()));
  EXPECT_TRUE(manager->HandleEscapeKey()) << "the root menu takes the back event";
  EXPECT_TRUE(manager->IsMenuOpen());
  // The back event leaves the child in place in this setup, so the test clears it by hand. With no
  // child left to back out of, the next escape reaches the menu itself.
  screen->ActiveChild = nullptr;
  EXPECT_FALSE(manager->HandleEscapeKey());
  EXPECT_FALSE(manager->IsMenuOpen());
}

// A purchase goes through only when the entry is locked, its cost is not negative and the balance
// covers it. It then lowers the balance, clears the entry's lock and leaves a record in the save;
// a refusal changes neither balance nor lock.
TEST_F(CategoryDataScreenTest, TryUnlockSpendsTheCostOnceAndRefusesWhatTheBalanceCannotCover) {
  CategoryDataScreen* screen = MakeScreen();
  ASSERT_NE(screen, nullptr);
  GameSaveData* save = hub->GetGameStateManager()->GetSaveData();
  ASSERT_NE(save, nullptr);
  struct Case {
    int32_t balance, cost;
    uint8_t locked;
    bool bought;
    int32_t balanceAfter;
  };
  // In the last case a check on the balance alone would pass, as -20 is below 5, and paying would
  // leave 5 - (-20) = 25. The save is shared by all the cases, so the records checked after the
  // loop are the sum of the five.
  const Case cases[] = {
      {10, 10, 1, true, 0},    // exactly the balance: bought, 0 left
      {10, 4, 1, true, 6},
      {3, 4, 1, false, 3},     // too dear
      {50, 4, 0, false, 50},   // owned already, whatever the balance
      {5, -20, 1, false, 5},   // a negative cost would raise the balance
  };
  for (const Case& c : cases) {
    // The count a collection adds to is what a purchase spends.
    save->GetOptions()->OptionInt = 0;
    // This adds to the count instead of setting it, which is why the count is put to zero first;
    // otherwise the balance of one case would leak into the next.
    AddToInt20(*save->GetOptions(), c.balance);
    CompletionEntry entry;
    entry.Name = WideText(u"Lantern");
    entry.Title = WideText(u"Old lantern");
    entry.Cost = c.cost;
    entry.Locked = c.locked;
    // The entry is changed in place, so the lock checked below is read from the same object that
    // was passed in.
    EXPECT_EQ(screen->TryUnlock(entry), c.bought) << c.balance << " / " << c.cost;
    EXPECT_EQ(save->GetOptions()->OptionInt, c.balanceAfter);
    EXPECT_EQ(entry.Locked, c.bought ? 0 : c.locked);
  }
  const KeyedProgressEntry& progress = FindOrAddKeyedProgress(*save, WideText(CategoryDataScreen::kPurchaseKey));
  // Two of the five cases buy, so there are two records. Refused purchases write none, and the
  // second purchase gets its own record although its title repeats the first.
  ASSERT_EQ(progress.Records.Num(), 2);
  // The record carries the entry's title, not its name "Lantern", and its new flag is already
  // clear.
  EXPECT_EQ(progress.Records[0].SecondText.View(), u"Old lantern");
  EXPECT_EQ(progress.Records[0].NewFlag, 0);
  // Find gives a position, so zero or more means the text is in the list. The collected texts are
  // keyed by title too.
  EXPECT_EQ(save->GetOptions()->CollectedTexts.Find(WideText(u"Old lantern")) >= 0, true) << "listed once";
}

// The search starts from the selector's index and goes in the given direction. A hit moves the
// selector and fires the content event; a miss fires the back event and leaves the selector alone.
TEST_F(CategoryDataScreenTest, TheViewerStepsToTheNextAvailableEntryOrHearsBack) {
  CompletionStats* stats = hub->CreateCompletionStats();
  ASSERT_NE(stats, nullptr);
  auto* viewer = CastObject<CompletionEntryViewer>(manager->MakeWidgetInOwnersWorld(CompletionEntryViewer::StaticClass()));
  auto* selector = CastObject<OptionSelector>(manager->MakeWidgetInOwnersWorld(OptionSelector::StaticClass()));
  ASSERT_TRUE(viewer && selector);
  viewer->Selector = selector;
  viewer->Category = 3;
  const NameValue back = GameWidgetBase::FireBackEvent.Name();
  // The log is not cleared between steps, so the counts below are running totals: the back event
  // stands at 1, 2 and 3 after the three failed searches.
  ScriptEventLog& log = GetScriptEventLog(viewer);
  viewer->StepToAvailable(1);
  EXPECT_EQ(log.Count(back, viewer), 1) << "no entries, no options: back instead of a division by zero";

  // Entries 0..3; only entry 2 is available.
  for (int i = 0; i < 4; ++i) {
    CompletionEntry entry;
    // Unlocked on purpose, so that Available alone decides which entry the search accepts.
    entry.Locked = 0;
    entry.Available = i == 2 ? 1 : 0;
    stats->GetCategoryArray(3).Add(entry);
    // One option per entry keeps the selector's index and the entry's index in step.
    selector->Options.Add(DisplayText());
  }
  selector->Wrap = true;
  selector->SetIndex(0, false);
  // From 0 the search passes entry 1, which is unavailable, and stops at 2.
  viewer->StepToAvailable(1);
  EXPECT_EQ(selector->GetIndex(), 2);
  EXPECT_EQ(log.Count(CompletionEntryViewer::ContentChangedEvent.Name(), viewer), 1);
  // Going down from 2 it tries 1, then 0, then wraps to 3. None is available, so it ends without a
  // hit instead of settling on the entry it began from.
  viewer->StepToAvailable(-1);
  EXPECT_EQ(log.Count(back, viewer), 2) << "every other entry unavailable";
  EXPECT_EQ(selector->GetIndex(), 2) << "and the selector stays";

  // Without wrap, a step forward from 3 has nowhere to go. Entry 3 is unavailable, so the search
  // fails, although wrapping round would have reached entry 2.
  selector->Wrap = false;
  selector->SetIndex(3, false);
  viewer->StepToAvailable(1);
  EXPECT_EQ(log.Count(back, viewer), 3) << "on the last entry without wrap the search starts where it stands";
}

// Follows the viewer's request handle, where 0 means that no load is running. Showing an entry
// first drops a load still under way, so a late result can't be applied over the entry now on
// display.
TEST_F(CategoryDataScreenTest, ShowingAnEntryLoadsItsAssetAsynchronouslyAndANewDisplayCancelsTheRequest) {
  CompletionStats* stats = hub->CreateCompletionStats();
  ASSERT_NE(stats, nullptr);
  auto* viewer = CastObject<CompletionEntryViewer>(manager->MakeWidgetInOwnersWorld(CompletionEntryViewer::StaticClass()));
  ASSERT_NE(viewer, nullptr);
  viewer->Category = 4;
  CompletionEntry withAsset;
  // Only a path is stored, so the material is not needed until the viewer asks for it.
  withAsset.Reference = LazyObjectReference(WideText(u"/Data/materials/SliderMat.SliderMat"));
  stats->GetCategoryArray(4).Add(withAsset);
  stats->GetCategoryArray(4).Add(CompletionEntry{});
  ScriptEventLog& log = GetScriptEventLog(viewer);
  const NameValue shown = CompletionEntryViewer::AssetsShownEvent.Name();
  // An entry without assets applies at once and starts no request.
  viewer->EntryIndex = 1;
  // Entry 1 has nothing to load, so the shown event comes within this call. That gives the count
  // of 1 on which the last check builds.
  viewer->ShowEntry();
  EXPECT_EQ(viewer->LoadRequest, 0u);
  EXPECT_EQ(log.Count(shown, viewer), 1);
  viewer->EntryIndex = 0;
  viewer->ShowEntry();
  const AsyncLoadHandle first = viewer->LoadRequest;
  // The handle may already be 0 here if the asset needed no waiting. The checks on a running
  // request make sense only when there is one; those after the block hold either way.
  if (first != 0) {
    EXPECT_EQ(viewer->PendingPaths.Num(), 1);
    // Showing the same entry again still cancels the first request and starts over, so the first
    // handle has to be dead before any load is run.
    viewer->ShowEntry();
    EXPECT_FALSE(IsAsyncLoadRunning(first)) << "the running request was cancelled";
    RunAsyncLoads();
    EXPECT_EQ(viewer->LoadRequest, 0u);
    EXPECT_EQ(viewer->PendingPaths.Num(), 0);
  }
  // One event from the entry without assets and one from the entry with the material. The
  // cancelled request adds none; a count of 3 would mean its completion had still been delivered.
  EXPECT_EQ(log.Count(shown, viewer), 2);
  EXPECT_EQ(viewer->ResolvedAssets.Num(), 1) << "the loaded material is the entry's asset";
}

}  // namespace

namespace {

// The display figure's progress unlocks come from the category screen it is shown over.
TEST_F(CategoryDataScreenTest, TheFiguresUnlocksAreTheSavedValuesOfTheSelectedRecord) {
  // Has to run before OpenMenu is set below: the category screen is found through the manager, and
  // without one the result is an empty list.
  EXPECT_EQ(TwoPartActorD::CollectProgressUnlocks(control).Num(), 0) << "no category screen";
  CompletionStats* stats = hub->CreateCompletionStats();
  ASSERT_NE(stats, nullptr);
  CompletionEntry hero;
  hero.Name = WideText(u"Hero");
  // As the only entry of category 6, Hero is the selected record whatever index is stored, because
  // the index wraps into the category.
  stats->GetCategoryArray(6).Add(hero);
  manager->OpenMenu = MakeScreen();
  ASSERT_NE(manager->OpenMenu.Get(), nullptr);
  GameSaveData* save = GetGameStateManager(control)->GetSaveData();
  ASSERT_NE(save, nullptr);
  // Kept as a reference, so the lambda's appends go into the save that CollectProgressUnlocks
  // reads.
  KeyedProgressEntry& level = FindOrAddKeyedProgress(*save, WideText(u"Somewhere"));
  // The first text names the record an unlock belongs to, the second holds the unlock's number as
  // text, and the kind tells unlocks from other saved values.
  auto add = [&](const char16_t* first, const char16_t* second, int8_t kind) {
    TwoTextEntry entry;
    entry.FirstText = WideText(first);
    entry.SecondText = WideText(second);
    entry.Kind = kind;
    AppendTwoTextEntry(level.Records, entry);
  };
  // The name is matched without regard to case, so "hero" counts for Hero and gives 2. Of the six
  // records only this one and the 3 add to the list: the rest fail on the number, the repeat, the
  // kind or the name.
  add(u"hero", u"2", 13);
  add(u"HERO", u"abc", 13);   // not a whole number: skipped
  add(u"Hero", u"2", 13);     // listed once
  add(u"Hero", u"3", 13);
  add(u"Hero", u"5", 12);     // another kind
  add(u"Villain", u"1", 13);  // another record
  const DynamicArray<int32_t> unlocks = TwoPartActorD::CollectProgressUnlocks(control);
  // The values come in the order in which they were saved, with the repeated 2 dropped.
  ASSERT_EQ(unlocks.Num(), 2);
  EXPECT_EQ(unlocks[0], 2);
  EXPECT_EQ(unlocks[1], 3);
}

}  // namespace

#include "game/framework/OptionRow.h"
#include "game/screens/BackOnEntryMenu.h"
#include "game/screens/WidgetVariantM.h"
#include "game/screens/CategoryScreens.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/TextWidget.h"

namespace {

// A category screen's refresh lists its category in its value row at the data screen's stored
// index, and the data screen's viewer follows that selector in its three slots.
TEST_F(CategoryDataScreenTest, ACategoryScreenRefreshListsItsCategoryAndTheViewerFollowsItsSelector) {
  // The refresh runs from the root menu to the data screen, on to its viewer and the stored index,
  // and then fills the selector. From there the viewer follows the selector by itself: the index
  // changes further down are not followed by a refresh.
  CompletionStats* stats = hub->CreateCompletionStats();
  ASSERT_NE(stats, nullptr);
  // Built first: its construction refreshes the statistics, which marks every entry seen.
  CategoryDataScreen* data = MakeScreen();
  for (int i = 0; i < 4; ++i) {
    CompletionEntry entry;
    entry.Title = WideText::FromUtf8("Entry" + std::to_string(i));
    // Name and title are the same, so the slot texts checked below don't depend on which of the
    // two is displayed.
    entry.Name = entry.Title;
    entry.Locked = i == 3 ? 1 : 0;
    entry.New = i == 1 ? 1 : 0;
    stats->GetCategoryArray(2).Add(entry);
  }
  auto* viewer = CastObject<CompletionEntryViewer>(manager->MakeWidgetInOwnersWorld(CompletionEntryViewer::StaticClass()));
  auto* screen = CastObject<CategoryScreenBase>(manager->MakeWidgetInOwnersWorld(CategoryScreenTwo::StaticClass()));
  auto* row = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
  auto* selector = CastObject<OptionSelector>(manager->MakeWidgetInOwnersWorld(OptionSelector::StaticClass()));
  ASSERT_TRUE(data && viewer && screen && row && selector);
  auto* slots = CreateObject<CanvasPanel>(viewer, NameValue("Slots"));
  viewer->SetRootWidget(slots);
  // The viewer finds its slots and markers by name in its own widget tree, so each needs the exact
  // name from the viewer's tables and a place under the root.
  for (int i = 0; i < 3; ++i) {
    slots->AddChild(CreateObject<TextWidget>(viewer, NameValue(CompletionEntryViewer::kSlotNames[i])));
    slots->AddChild(CreateObject<TextWidget>(viewer, NameValue(CompletionEntryViewer::kMarkerNames[i])));
  }
  // This is the link through which the category screen's refresh reaches the viewer.
  data->ListWidget = viewer;
  auto* indicator = CastObject<OptionRowIndicator>(
      CreateWidgetUnder(OptionRowIndicator::StaticClass(), row, NameValue(OptionRow::kIndicatorName), manager, nullptr));
  ASSERT_NE(indicator, nullptr);
  auto* rowRoot = CreateObject<CanvasPanel>(row, NameValue("RowRoot"));
  row->SetRootWidget(rowRoot);
  rowRoot->AddChild(indicator);
  // Hidden beforehand, so that finding it shown later proves that the refresh turned it on.
  indicator->SetVisibility(WidgetVisibility_Collapsed);
  row->Selector = selector;
  screen->ValueRow = row;
  // Picks entry 1, the new one, so a single refresh can check both the restored index and the
  // indicator.
  data->SelectedIndexSlot(2) = 1;
  selector->Wrap = true;

  // The data screen exists but is not the root menu yet, so the refresh must find nothing and
  // leave the selector without options.
  screen->RefreshEntries();
  EXPECT_TRUE(screen->DataScreen.Get() == nullptr) << "not the root menu: no data screen";
  EXPECT_EQ(selector->GetOptionCount(), 0);

  manager->RootMenu = data;
  screen->RefreshEntries();
  EXPECT_EQ(screen->DataScreen.Get(), data);
  EXPECT_EQ(viewer->Category, 2);
  EXPECT_EQ(selector->GetOptionCount(), 4);
  EXPECT_EQ(selector->GetIndex(), 1);
  EXPECT_EQ(viewer->GetVisibility(), WidgetVisibility_Shown);
  EXPECT_EQ(viewer->AttachedSelector.Get(), selector);
  EXPECT_EQ(row->GetIndicatorChild(), indicator);
  EXPECT_EQ(indicator->GetVisibility(), WidgetVisibility_Shown) << "the stored entry is new";

  auto slotText = [&](int i) {
    return CastObject<TextWidget>(viewer->FindChildByName(NameValue(CompletionEntryViewer::kSlotNames[i])))
        ->GetText().GetText().ToUtf8();
  };
  auto marker = [&](int i) {
    return viewer->FindChildByName(NameValue(CompletionEntryViewer::kMarkerNames[i]))->GetVisibility();
  };
  // The slots hold the entries before, at and after the selected one: with index 1 that is 0, 1
  // and 2.
  EXPECT_EQ(slotText(0), "Entry0");
  EXPECT_EQ(slotText(1), "Entry1");
  EXPECT_EQ(slotText(2), "Entry2");
  // The selector moves: the viewer follows it, wrapping past the ends; the locked entry is marked.
  selector->SetIndex(0, true);
  // Now at index 0, the slot before it wraps from -1 to 3. Entry 3 is the locked one, so its
  // marker shows while that of the middle slot stays off.
  EXPECT_EQ(slotText(0), "Entry3");
  EXPECT_EQ(marker(0), WidgetVisibility_Shown);
  EXPECT_EQ(marker(1), WidgetVisibility_Collapsed);
  selector->Wrap = false;
  // At index 3 without wrap the following slot can't go on to 0, so it repeats entry 3, together
  // with its lock marker.
  selector->SetIndex(3, true);
  EXPECT_EQ(slotText(1), "Entry3");
  EXPECT_EQ(slotText(2), "Entry3") << "held at the end without wrapping";
  EXPECT_EQ(marker(2), WidgetVisibility_Shown);

  // An empty category leaves the slots empty and the indicator off.
  stats->GetCategoryArray(2).Empty();
  screen->RefreshEntries();
  EXPECT_EQ(slotText(1), "");
  EXPECT_EQ(indicator->GetVisibility(), WidgetVisibility_Collapsed);

  // Closing the screen takes its viewer down with it.
  screen->HideAndPrompt();
  EXPECT_EQ(viewer->GetVisibility(), WidgetVisibility_Collapsed);
}

// The sixth category's screen sizes its selector's frame to its content on every refresh.
TEST_F(CategoryDataScreenTest, TheSixthScreensRefreshSizesItsSelectorToItsContent) {
  auto* screen = CastObject<CategoryScreenSix>(manager->MakeWidgetInOwnersWorld(CategoryScreenSix::StaticClass()));
  auto* row = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
  auto* selector = CastObject<OptionSelector>(manager->MakeWidgetInOwnersWorld(OptionSelector::StaticClass()));
  ASSERT_TRUE(screen && row && selector);
  row->Selector = selector;
  screen->ValueRow = row;
  // Starts from another mode, so the value 1 below can only come from the refresh. No data screen
  // is set up, which shows that the sizing doesn't depend on one.
  selector->ApplyDisplayMode(2);
  screen->RefreshEntries();
  EXPECT_EQ(selector->DisplayMode, 1);
}

// The menu that goes back on any entry hands its data screen's detail child the root's active
// child when shown, and lets go of it when closed.
TEST_F(CategoryDataScreenTest, TheBackOnEntryMenuShowsTheDetailChildWhileItIsUp) {
  CategoryDataScreen* data = MakeScreen();
  auto* menu = CastObject<BackOnEntryMenu>(manager->MakeWidgetInOwnersWorld(BackOnEntryMenu::StaticClass()));
  auto* detail = CastObject<WidgetVariantM>(manager->MakeWidgetInOwnersWorld(WidgetVariantM::StaticClass()));
  ASSERT_TRUE(data && menu && detail);
  // Both this refresh and the next lack something the menu needs, first the data screen as root
  // and then its detail child. Each has to leave the root without an active screen.
  menu->RefreshEntries();
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), nullptr) << "no data screen root";
  manager->RootMenu = data;
  menu->RefreshEntries();
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), nullptr) << "no detail child";
  data->DetailChild = detail;
  // Collapsed first, so the visibility check below proves that the refresh showed it.
  detail->SetVisibility(WidgetVisibility_Collapsed);
  menu->RefreshEntries();
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), detail);
  EXPECT_NE(detail->GetVisibility(), WidgetVisibility_Collapsed) << "shown";
  menu->HideAndPrompt();
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), nullptr);
}

TEST_F(CategoryDataScreenTest, TheViewerReplacesItsLinkedPopupAndPutsItsOverlayUpOnce) {
  CategoryDataScreen* data = MakeScreen();
  auto* viewer = CastObject<CompletionEntryViewer>(manager->MakeWidgetInOwnersWorld(CompletionEntryViewer::StaticClass()));
  ASSERT_TRUE(data && viewer);
  // Set by hand because no refresh runs here. The viewer needs it to make the popup the data
  // screen's active child.
  viewer->DataScreen = data;
  viewer->ReplaceLinkedScreen(WidgetVariantB::StaticClass());
  WidgetVariantB* first = viewer->LinkedPopup.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(data->ActiveChild.Get(), first);
  EXPECT_EQ(first->ParentWidget.Get(), viewer);
  // The class is checked before the old popup is touched, so a request with an unsuitable class
  // can't leave the viewer with no popup at all.
  viewer->ReplaceLinkedScreen(TextWidget::StaticClass());
  EXPECT_EQ(viewer->LinkedPopup.Get(), first) << "another class neither dismisses nor replaces";
  EXPECT_FALSE(first->IsDismissing());
  viewer->ReplaceLinkedScreen(WidgetVariantB::StaticClass());
  // The old popup goes into dismissal instead of vanishing at once, which is why it can still be
  // asked. The viewer and the data screen both have to point at the new one by then.
  EXPECT_TRUE(first->IsDismissing());
  ASSERT_NE(viewer->LinkedPopup.Get(), nullptr);
  EXPECT_NE(viewer->LinkedPopup.Get(), first);
  EXPECT_EQ(data->ActiveChild.Get(), viewer->LinkedPopup.Get());

  viewer->ShowCreatedOverlayOnce();
  EXPECT_EQ(viewer->Overlay.Get(), nullptr) << "no overlay class, no overlay";
  viewer->OverlayClass = UserWidget::StaticClass();
  viewer->ShowCreatedOverlayOnce();
  UserWidget* overlay = viewer->Overlay.Get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->IsOnScreen());
  EXPECT_EQ(overlay->GetScreenZOrder(), CompletionEntryViewer::kOverlayZOrder);
  // A second call keeps the same overlay; making another would stack a second one on the screen.
  viewer->ShowCreatedOverlayOnce();
  EXPECT_EQ(viewer->Overlay.Get(), overlay);
}

TEST_F(CategoryDataScreenTest, TheRefreshPlacesTheEntryListByTheScreensPositionOnlyWhenBothArePlacedFreely) {
  CategoryDataScreen* data = MakeScreen();
  auto* viewer = CastObject<CompletionEntryViewer>(manager->MakeWidgetInOwnersWorld(CompletionEntryViewer::StaticClass()));
  auto* screen = CastObject<CategoryScreenBase>(manager->MakeWidgetInOwnersWorld(CategoryScreenTwo::StaticClass()));
  auto* row = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
  ASSERT_TRUE(data && viewer && screen && row);
  auto* inner = CreateObject<CanvasPanel>(viewer, NameValue("Inner"));
  viewer->SetRootWidget(inner);
  auto* list = CreateObject<TextWidget>(viewer, NameValue(CategoryDataScreen::kEntryListName));
  inner->AddChild(list);
  list->SetText(DisplayText(WideText(u"Items")));
  auto* label = CreateObject<TextWidget>(row, NameValue("Label"));
  label->SetText(DisplayText(WideText(u"A value row")));
  row->SetRootWidget(label);
  data->ListWidget = viewer;
  screen->ValueRow = row;
  manager->RootMenu = data;
  // The placement is computed from desired sizes, so both widgets are measured first. The checks
  // that follow rule out zero sizes, with which the expected position would hardly depend on the
  // factors.
  row->Measure();
  list->Measure();
  ASSERT_GT(row->GetDesiredSize().X, 0.0f);
  ASSERT_GT(list->GetDesiredSize().Y, 0.0f);
  const WidgetVector2 before = CastObject<FreePlacementSlot>(list->GetSlot())->GetPosition();
  // The screen has no slot yet, hence no position to place the list by, so the list has to stay
  // where it was.
  screen->RefreshEntries();
  EXPECT_EQ(CastObject<FreePlacementSlot>(list->GetSlot())->GetPosition().Y, before.Y) << "the screen is in no panel";

  auto* outer = CreateObject<CanvasPanel>(data, NameValue("Outer"));
  // Joining a canvas panel gives the screen the free placement slot whose position the next
  // refresh reads.
  outer->AddChild(screen);
  auto* own = CastObject<FreePlacementSlot>(screen->GetSlot());
  ASSERT_NE(own, nullptr);
  own->SetPosition(WidgetVector2{10.0f, 400.0f});
  screen->RefreshEntries();
  const WidgetVector2 at = CastObject<FreePlacementSlot>(list->GetSlot())->GetPosition();
  // The horizontal place comes from the value row's width, not from the screen's own X of 10. The
  // vertical one starts at the screen's Y of 400 and goes up by a share of the list's height.
  EXPECT_FLOAT_EQ(at.X, row->GetDesiredSize().X * CategoryScreenBase::kEntryListRowFactor);
  EXPECT_FLOAT_EQ(at.Y, 400.0f - list->GetDesiredSize().Y * CategoryScreenBase::kEntryListHeightFactor);
  EXPECT_EQ(data->GetEntryList(), list) << "kept once found";
}

// Confirming takes the entry at the selector's index, and everything visible hangs on the payment
// succeeding: the stored index, the row's label, the value text and the bought look on the entry
// map. When it fails, all of these keep their former state.
TEST_F(CategoryDataScreenTest, AConfirmedPurchaseUnlocksTheChosenEntryAndOnlyTheSixthCategoryRecordsItsLevel) {
  CompletionStats* stats = hub->CreateCompletionStats();
  GameSaveData* save = hub->GetGameStateManager()->GetSaveData();
  ASSERT_TRUE(stats && save);
  struct Case {
    uint8_t category;
    int32_t balance;
    bool bought;
  };
  // Each entry costs 5, so a balance of 10 covers it and 3 does not. The second case buys in
  // another category, to show that the level record belongs to the sixth alone.
  const Case cases[] = {{6, 10, true}, {2, 10, true}, {6, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "category " << int(c.category) << " balance " << c.balance);
    // Built first: its construction in play rebuilds the statistics, which would settle the
    // locks of the entries below.
    CategoryDataScreen* data = MakeScreen();
    // The statistics outlive each case, so what the last case or the new screen's construction
    // left in any category is cleared before this case adds its entries.
    for (int32_t category = 0; category < CompletionStats::CategoryCount; ++category)
      stats->GetCategoryArray(category).Empty();
    for (int i = 0; i < 3; ++i) {
      CompletionEntry entry;
      entry.Name = WideText::FromUtf8("Item" + std::to_string(i));
      entry.Title = WideText::FromUtf8("Fine item " + std::to_string(i));
      entry.Cost = 5;
      entry.Locked = 1;
      stats->GetCategoryArray(c.category).Add(entry);
    }
    save->GetOptions()->OptionInt = 0;
    AddToInt20(*save->GetOptions(), c.balance);
    // The save carries its records over from case to case; the count taken here lets the loop at
    // the end look at this case's records alone.
    const int32_t recordsBefore = FindOrAddKeyedProgress(*save, WideText(CategoryDataScreen::kPurchaseKey)).Records.Num();

    auto* screen = CastObject<CategoryScreenBase>(manager->MakeWidgetInOwnersWorld(
        c.category == 6 ? CategoryScreenSix::StaticClass() : CategoryScreenTwo::StaticClass()));
    auto* row = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
    auto* selector = CastObject<OptionSelector>(manager->MakeWidgetInOwnersWorld(OptionSelector::StaticClass()));
    ASSERT_TRUE(data && screen && row && selector);
    auto* value = CreateObject<TextWidget>(selector, NameValue("Value"));
    selector->ValueTextChild = value;
    DynamicArray<DisplayText> texts;
    for (int i = 0; i < 3; ++i) texts.Add(DisplayText(WideText(u"-")));
    // Index 1 selects Item1. All the texts start as "-", so a changed value text must come from
    // the purchase.
    selector->SetOptions(texts, 1, false, -1);
    row->Selector = selector;
    screen->ValueRow = row;
    screen->DataScreen = data;
    // The entry map with the display the bought look goes to, and one under another key.
    auto* map = CastObject<CarouselWidget>(manager->MakeWidgetInOwnersWorld(CarouselWidget::StaticClass()));
    ASSERT_NE(map, nullptr);
    ValueDisplayWidget* displays[2] = {};
    for (uint8_t key = 1; key <= 2; ++key) {
      ValueDisplayWidget* display = displays[key - 1] =
          CastObject<ValueDisplayWidget>(manager->MakeWidgetInOwnersWorld(ValueDisplayWidget::StaticClass()));
      ASSERT_NE(display, nullptr);
      display->MainChild = CreateObject<TextWidget>(display, NameValue("Main"));
      CarouselEntry entry;
      entry.Widget = display;
      // Keys start at 1 while indices start at 0, so the selected index 1 belongs to key 2. The
      // display under key 1 is there to catch a look applied by the bare index.
      entry.Key = key;
      map->Entries.Add(entry);
    }
    data->EntryMap = map;

    screen->OnPurchaseConfirmed();
    EXPECT_EQ(displays[1]->MainChild->GetVisibility(), c.bought ? WidgetVisibility_Collapsed : WidgetVisibility_Visible)
        << "the display under key 2 shows the bought look";
    EXPECT_EQ(displays[0]->MainChild->GetVisibility(), WidgetVisibility_Visible);
    // Read from the statistics after the call, so unlocking a mere copy of the entry would not
    // pass.
    const CompletionEntry& item = stats->GetCategoryArray(c.category)[1];
    EXPECT_EQ(item.Locked, c.bought ? 0 : 1) << "the statistics' own entry is unlocked";
    // The selector stands on 1 in all three cases, yet a refused purchase leaves the stored index
    // at 0.
    EXPECT_EQ(data->SelectedIndexSlot(c.category), c.bought ? 1 : 0);
    EXPECT_EQ(row->LabelText.GetText().ToUtf8(), c.bought ? "PurchasedLabel" : "");
    EXPECT_EQ(value->GetText().GetText().ToUtf8(), c.bought ? "Item1" : "-");
    const KeyedProgressEntry& progress = FindOrAddKeyedProgress(*save, WideText(CategoryDataScreen::kPurchaseKey));
    int32_t levelRecords = 0;
    for (int32_t i = recordsBefore; i < progress.Records.Num(); ++i) {
      const TwoTextEntry& record = progress.Records[i];
      // A purchase also leaves an ordinary record under this key, so other kinds are passed over.
      if (record.Kind != CategoryScreenBase::kLevelPurchaseKind) continue;
      ++levelRecords;
      EXPECT_TRUE(record.FirstText.View().ends_with(u"Item1")) << "the level's name, then the entry's";
      EXPECT_EQ(record.SecondText.View(), u"Fine item 1");
      EXPECT_EQ(record.Reference, NameValue("0"));
      EXPECT_EQ(record.NewFlag, 0);
    }
    EXPECT_EQ(levelRecords, c.bought && c.category == 6 ? 1 : 0);
  }
}

TEST_F(CategoryDataScreenTest, TheBoughtLookSwapsTheMainAndAlternateChildrenAndAlwaysHidesTheThird) {
  struct Case {
    bool alternate;
    uint8_t uses;
    uint8_t main, second, third;  // visibility codes after; the second starts at 0
  };
  // Code 1 hides a child and 3 shows it. The flag picks which of the first two is shown, but with
  // uses at 0 the alternate child is not touched and keeps its starting 0, while the main one is
  // still hidden.
  const Case cases[] = {{true, 1, 1, 3, 1}, {false, 1, 3, 1, 1}, {true, 0, 1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alternate " << c.alternate << " uses " << int(c.uses));
    auto* display = CastObject<ValueDisplayWidget>(manager->MakeWidgetInOwnersWorld(ValueDisplayWidget::StaticClass()));
    ASSERT_NE(display, nullptr);
    Widget* children[3] = {CreateObject<TextWidget>(display, NameValue("A")), CreateObject<TextWidget>(display, NameValue("B")),
                           CreateObject<TextWidget>(display, NameValue("C"))};
    display->MainChild = children[0];
    display->AlternateChild = children[1];
    display->ThirdChild = children[2];
    display->UsesAlternate = c.uses;
    display->ShowAlternateChild(c.alternate);
    EXPECT_EQ(children[0]->GetVisibility(), c.main);
    EXPECT_EQ(children[1]->GetVisibility(), c.second);
    EXPECT_EQ(children[2]->GetVisibility(), c.third);
  }
  // Without a main child nothing changes.
  auto* bare = CastObject<ValueDisplayWidget>(manager->MakeWidgetInOwnersWorld(ValueDisplayWidget::StaticClass()));
  ASSERT_NE(bare, nullptr);
  Widget* third = CreateObject<TextWidget>(bare, NameValue("C"));
  bare->ThirdChild = third;
  // The main child is the precondition for the whole change: without it even the third child,
  // hidden in every case above, stays visible.
  bare->ShowAlternateChild(true);
  EXPECT_EQ(third->GetVisibility(), WidgetVisibility_Visible);
}

}  // namespace
