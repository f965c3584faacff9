// The screens and widgets that do their work as they are built: the locked rows, the progress hub
// (statistics, meters), the statistics recount outside the front end, the picture screen's back
// step, the sorted rows and the three image holders, each made from its shipped file.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/central/WorldHub.h"
#include "game/framework/OptionRow.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ProgressScreens.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/TwoTextEntry.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"
#include "tests/game/screens/ShippedMenusFixture.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/LogCapture.h"

namespace {

// Tests screens whose work happens while they are built, so in many tests making the widget is the
// action and the result is read from the save, the statistics or the meters. The helpers put
// matching data into both sides: entries in the statistics and records in the save, joined by
// name. Anything a screen should change must therefore be in place before Make is called. Loops
// that build a screen several times clear that shared data first.
class ProgressScreensTest : public ShippedMenusFixture {
 protected:
  // A fatal assertion in the base set-up only returns from that function, so it has to be asked
  // for here before the hub is used.
  void SetUp() override {
    ShippedMenusFixture::SetUp();
    if (HasFatalFailure()) return;
    stats = world.hub->GetCompletionStats();
    ASSERT_NE(stats, nullptr);
  }
  // Takes T as the expected class when loading, so a path to another class's file ends in null and
  // not in a wrongly typed widget.
  template <class T>
  T* MakeShipped(const char16_t* path) {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(LoadClassByPath(WideText(path), T::StaticClass())));
  }
  // A locked entry of the first category and a level record in the save that names it.
  CompletionEntry& AddNamedEntry(uint8_t recordIsNew) {
    CompletionEntry entry;
    entry.Name = u"Lantern";
    entry.Title = u"Lantern";
    entry.Locked = 1;
    stats->GetCategoryArray(0).Add(entry);
    TwoTextEntry record;
    // The record's first text equals the entry's name; this match is what lets a recount find the
    // entry and unlock it.
    record.FirstText = u"Lantern";
    record.NewFlag = recordIsNew;
    FindOrAddKeyedProgress(*save, WideText(u"Meadow")).Records.Add(record);
    // Returns the element in the array and not the local copy, because the screens change the
    // stored one. Use the reference before the array is added to or reset.
    return stats->GetCategoryArray(0).Last();
  }
  // The records differ from others only by kind, as the requirements count kinds. A count of 0
  // adds nothing, not even the level's key.
  void AddRecords(int8_t kind, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      TwoTextEntry record;
      record.FirstText = u"Thing";
      record.Kind = kind;
      FindOrAddKeyedProgress(*save, WideText(u"Caves")).Records.Add(record);
    }
  }

  CompletionStats* stats = nullptr;
};

TEST_F(ProgressScreensTest, EveryShippedClassIsReachedAndFindsItsChildren) {
  EXPECT_NE(Make<ProgressHubScreen>("ProgressHub"), nullptr);
  EXPECT_NE(Make<StatsRefreshScreen>("StatsRefresh"), nullptr);
  auto* picture = Make<MaterialImageScreen>("Picture");
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->Image.Get(), nullptr);
  EXPECT_NE(picture->Material.Get(), nullptr) << "the picture's own material is kept";
  // The kept material must be the very one the image draws with, or changes made through the
  // screen would not be seen.
  EXPECT_EQ(picture->Material.Get(), picture->Image.Get()->GetMutableMaterial());

  // The three holders keep their children once the toolkit sets them up (on entering a panel).
  auto* holderPanel = CastObject<CanvasPanel>(manager->MakeWidgetInOwnersWorld(CanvasPanel::StaticClass()));
  ASSERT_NE(holderPanel, nullptr);
  auto* withMaterial = MakeShipped<ImageMaterialWidget>(u"/Data/ui/ImageMaterial.ImageMaterial");
  auto* pair = MakeShipped<ImagePairWidget>(u"/Data/ui/ImagePair.ImagePair");
  auto* holder = MakeShipped<ImageHolderWidget>(u"/Data/ui/ImageHolder.ImageHolder");
  ASSERT_NE(withMaterial, nullptr);
  ASSERT_NE(pair, nullptr);
  ASSERT_NE(holder, nullptr);
  // Guards the order: children are looked up when the widget enters a panel, not when it is made.
  EXPECT_EQ(holder->Image.Get(), nullptr) << "nothing is kept before the set-up";
  // Entering the panel triggers the set-up for all three holders, after which their members must
  // be filled.
  for (Widget* widget : std::vector<Widget*>{withMaterial, pair, holder}) holderPanel->AddChild(widget);
  EXPECT_NE(withMaterial->Image.Get(), nullptr);
  EXPECT_NE(withMaterial->Material.Get(), nullptr);
  EXPECT_NE(pair->Image.Get(), nullptr);
  EXPECT_NE(pair->Caption.Get(), nullptr);
  EXPECT_NE(holder->Image.Get(), nullptr);
  for (const char* file : {"LockedRows", "ProgressHub", "StatsRefresh", "PictureScreen", "SortedRows", "ImageMaterial",
                           "ImagePair", "ImageHolder"})
    EXPECT_FALSE(log.HasError(file)) << file;
}

// A child that is missing or of another class leaves its member null, and no material is made.
TEST_F(ProgressScreensTest, MissingOrMistypedChildrenLeaveTheirMembersNull) {
  // Made from the bare class and not from a shipped file, so it has no children to find.
  auto* bare = CastObject<MaterialImageScreen>(manager->MakeWidgetInOwnersWorld(MaterialImageScreen::StaticClass()));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->Image.Get(), nullptr);
  EXPECT_EQ(bare->Material.Get(), nullptr);
  auto* panel = CastObject<CanvasPanel>(manager->MakeWidgetInOwnersWorld(CanvasPanel::StaticClass()));
  auto* pair = MakeShipped<ImagePairWidget>(u"/Data/ui/ImageMaterial.ImageMaterial");
  EXPECT_EQ(pair, nullptr) << "another class's file is no pair";
  auto* widget = CastObject<ImageMaterialWidget>(manager->MakeWidgetInOwnersWorld(ImageMaterialWidget::StaticClass()));
  ASSERT_NE(widget, nullptr);
  // Without this step the members would be null simply because the set-up had not run; with it,
  // null means that the lookup found nothing.
  panel->AddChild(widget);
  EXPECT_EQ(widget->Image.Get(), nullptr);
  EXPECT_EQ(widget->Material.Get(), nullptr);
}

TEST_F(ProgressScreensTest, EveryLockedRowIsAPlainDisabledLabel) {
  auto* menu = Make<LockedEntriesMenu>("LockedEntries");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->LockedValue, 0);
  ASSERT_EQ(menu->Entries.Num(), 3);
  for (const WeakObjectPtr<OptionRow>& weak : menu->Entries) {
    OptionRow* row = weak.Get();
    ASSERT_NE(row, nullptr);
    SCOPED_TRACE(row->GetName().ToNarrowString());
    // State 2 is the disabled state, and the zero kind makes the row a plain label.
    EXPECT_EQ(row->State, 2);
    EXPECT_EQ(row->Kind, 0);
    EXPECT_EQ(row->LabelMargin, LockedEntriesMenu::kLockedLabelMargin);
    // A row may come without a value text; where there is one, it must also give up its space.
    if (TextWidget* value = row->GetValueTextChild()) {
      EXPECT_FALSE(value->TakesSpace()) << "the value is not shown";
    }
    // Counted before the activation too, so an event fired while the menu was being built is not
    // blamed on the call below.
    EXPECT_EQ(GetScriptEventLog(row).Count(OptionRow::FireEntrySelectedEvent.Name(), row), 0);
    row->ActivateSelf();
    EXPECT_EQ(GetScriptEventLog(row).Count(OptionRow::FireEntrySelectedEvent.Name(), row), 0)
        << "a disabled row cannot be chosen";
  }
}

// Each met requirement fills its own meter; the rest stay as they were.
TEST_F(ProgressScreensTest, TheHubFillsTheMetersOfMetRequirements) {
  KeyedMeterStore* meters = world.hub->GetMeterStore();
  ASSERT_NE(meters, nullptr);
  // The fixed names 6, 7 and 8 are rooms, notes and secrets, whereas the case table lists rooms,
  // secrets, notes. Keep the two orders apart when adding a case.
  const NameValue& rooms = WorldMeterStore::FixedMeterName(6);
  const NameValue& notes = WorldMeterStore::FixedMeterName(7);
  const NameValue& secrets = WorldMeterStore::FixedMeterName(8);
  struct Case {
    const char* what;
    int32_t rooms, secrets, notes;  // records of kinds 14, 16, 15 (the shipped rows need 28, 10, 14)
    bool roomsFull, secretsFull, notesFull;
  };
  // The first case is one short of each limit: 27 of 28, 9 of 10 and 13 of 14. The others meet a
  // limit exactly, so reaching it is enough, and leave the remaining counts at 0.
  const Case cases[] = {
      {"none met", 27, 9, 13, false, false, false},
      {"secrets only", 0, 10, 0, false, true, false},
      {"rooms and notes", 28, 0, 14, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Records and meters are cleared for each case; a meter filled by an earlier one would
    // otherwise still count as full.
    save->KeyedProgress = StringKeyedMap();
    for (const NameValue* name : {&rooms, &notes, &secrets}) meters->SetValue(*name, 0.0f);
    AddRecords(14, c.rooms);
    AddRecords(16, c.secrets);
    AddRecords(15, c.notes);
    // The making alone fills the meters, so the screen is not kept.
    ASSERT_NE(Make<ProgressHubScreen>("ProgressHub"), nullptr);
    // A meter that is missing, or whose maximum is 0, is not full; without the second test an
    // unset meter would pass with 0 equal to 0.
    auto full = [&](NameValue name) {
      const MeterValue* meter = meters->FindMeter(name);
      return meter && meter->Maximum > 0.0f && meter->Value == meter->Maximum;
    };
    EXPECT_EQ(full(rooms), c.roomsFull);
    EXPECT_EQ(full(secrets), c.secretsFull);
    EXPECT_EQ(full(notes), c.notesFull);
  }
}

TEST_F(ProgressScreensTest, TheHubBringsTheSavedProgressUpToDateAndReportsCompletedMeters) {
  TwoTrackProgressRecord* track = GetTwoTrackProgress(*save);
  ASSERT_NE(track, nullptr);
  // Starts on track 1, so the 0 expected below must come from the screen.
  SelectProgressTrack(*track, 1);
  CompletionEntry& entry = AddNamedEntry(1);
  const NameValue completed("CompletedEarlier");
  // Puts a completed meter into the save only. The assertion that follows makes sure the hub has
  // not queued it yet, so finding it later proves the report.
  save->MeterValues.Add(completed, 1.0f);
  ASSERT_FALSE(world.hub->QueuedStatValues.Contains(completed));
  ASSERT_NE(Make<ProgressHubScreen>("ProgressHub"), nullptr);
  EXPECT_EQ(track->ActiveTrack, 0);
  EXPECT_EQ(entry.Locked, 0) << "the record in the save unlocks its entry";
  EXPECT_EQ(entry.New, 0) << "the refresh has seen the entry";
  // The new mark is kept in two places, on the entry and on the save's record. Both must go, or a
  // later recount could bring the mark back from the save.
  EXPECT_EQ(FindOrAddKeyedProgress(*save, WideText(u"Meadow")).Records[0].NewFlag, 0);
  EXPECT_TRUE(world.hub->QueuedStatValues.Contains(completed)) << "a meter the save holds completed is reported again";
}

// Outside the front end the statistics are counted again from the save; in it they are not.
TEST_F(ProgressScreensTest, TheStatisticsAreRecountedOnlyOutsideMenuMode) {
  for (const bool menuMode : {true, false}) {
    SCOPED_TRACE(menuMode ? "menu mode" : "in play");
    // Both sides are emptied for each pass, so the entry added below is the only one and carries
    // nothing over from the pass before.
    stats->GetCategoryArray(0).Reset();
    save->KeyedProgress = StringKeyedMap();
    world.hub->LevelScriptFlag = menuMode;
    // Confirms that the level flag really switches the mode, on which the rest of the pass
    // depends.
    ASSERT_EQ(manager->IsOwnerInMenuMode(), menuMode);
    CompletionEntry& entry = AddNamedEntry(1);
    ASSERT_NE(Make<StatsRefreshScreen>("StatsRefresh"), nullptr);
    // In menu mode the entry keeps its starting values, locked and not new. In play the recount
    // finds the record, unlocks the entry and copies its new mark, giving 0 and 1.
    EXPECT_EQ(entry.Locked, menuMode ? 1 : 0);
    EXPECT_EQ(entry.New, menuMode ? 0 : 1) << "a recount alone leaves the record's new mark on the entry";
  }
}

TEST_F(ProgressScreensTest, ThePictureScreensBackClosesItWhenOpenAndOtherwiseGoesToIt) {
  auto* picture = Make<MaterialImageScreen>("Picture");
  ASSERT_NE(picture, nullptr);
  // Makes the picture the open menu, which selects the first of the two ways back: closing it.
  manager->OpenMenu = picture;
  picture->NavigateBack();
  EXPECT_EQ(manager->OpenMenu.Get(), nullptr) << "the first menu key closed the open menu";

  auto* other = Make<ProgressHubScreen>("ProgressHub");
  ASSERT_NE(other, nullptr);
  // Another screen is now both open and root, so going back must navigate, and the change of the
  // root menu shows that it did.
  manager->OpenMenu = other;
  manager->RootMenu = other;
  picture->NavigateBack();
  ASSERT_NE(manager->RootMenu.Get(), nullptr);
  // Tested by class and not by pointer, since the screen reached may be a different widget from
  // the one that was asked.
  EXPECT_TRUE(ClassChainTest(manager->RootMenu.Get(), MaterialImageScreen::StaticClass()))
      << "not the open menu: the screen of its class is navigated to";
}

// Rows sort by their layout scale; a filled list is neither collected nor sorted again.
TEST_F(ProgressScreensTest, RowsAreSortedOnceAtEverySize) {
  struct Case {
    const char* what;
    std::vector<float> values;
  };
  std::vector<float> many;
  // Gives values from -5 to 17 in mixed order. As 17 and 23 share no factor they repeat after 23
  // steps, so rows 23 to 39 equal rows 0 to 16 and the sort meets many ties.
  for (int32_t i = 0; i < 40; ++i) many.push_back(static_cast<float>((i * 17) % 23) - 5.0f);
  const Case cases[] = {
      {"empty", {}},
      {"one", {2.0f}},
      {"short, reversed", {5, 4, 3, 2, 1}},
      {"seven with ties", {3, 1, 3, 0, 2, 1, 3}},
      {"eight, the quicksort's smallest", {8, 1, 7, 2, 6, 3, 5, 4}},
      {"nine sorted", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"forty with repeats", many},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DynamicArray<WeakObjectPtr<OptionRow>> rows;
    for (float value : c.values) {
      auto* row = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
      ASSERT_NE(row, nullptr);
      // The layout scale is the sort key; nothing else about these rows differs on purpose.
      row->LayoutScale = value;
      rows.Add(row);
    }
    SortedRowsWidget::SortRows(rows);
    // Only the values are compared, so rows with the same scale may come out in any order.
    std::vector<float> expected = c.values, got;
    std::sort(expected.begin(), expected.end());
    for (const WeakObjectPtr<OptionRow>& row : rows) got.push_back(SortedRowsWidget::SortValue(row));
    EXPECT_EQ(got, expected);
  }

  auto* widget = MakeShipped<SortedRowsWidget>(u"/Data/ui/SortedRows.SortedRows");
  ASSERT_NE(widget, nullptr);
  ScriptEventLog& events = GetScriptEventLog(widget);
  // The shipped widget has already collected its rows while being made, so the counts below start
  // from one.
  EXPECT_EQ(events.Count(SortedRowsWidget::RowsCollectedEvent.Name(), widget), 1);
  ASSERT_EQ(widget->Rows.Num(), 2);
  OptionRow* first = widget->Rows[0].Get();
  OptionRow* second = widget->Rows[1].Get();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Reversed values would reorder a new sort; the filled list keeps its order and its rows.
  first->LayoutScale = 3.0f;
  second->LayoutScale = 1.0f;
  // Called a second time by hand; a list that is not empty must be left alone, with no new event.
  widget->OnTreeInitialized();
  EXPECT_EQ(events.Count(SortedRowsWidget::RowsCollectedEvent.Name(), widget), 1);
  ASSERT_EQ(widget->Rows.Num(), 2);
  EXPECT_EQ(widget->Rows[0].Get(), first);
  EXPECT_EQ(widget->Rows[1].Get(), second);
  // Emptied, the list is collected and sorted again.
  widget->Rows.Reset();
  // With the list empty the rows are found again and sorted by the scales set above, so second (1)
  // now comes before first (3).
  widget->OnTreeInitialized();
  EXPECT_EQ(events.Count(SortedRowsWidget::RowsCollectedEvent.Name(), widget), 2);
  ASSERT_EQ(widget->Rows.Num(), 2);
  EXPECT_EQ(widget->Rows[0].Get(), second);
  EXPECT_EQ(widget->Rows[1].Get(), first);
}

}  // namespace
