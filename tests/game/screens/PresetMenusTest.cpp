// The new-game menu, its options sub-menu and the player-session menu, made from their shipped
// classes: preset choice with and without a held fresh start, the sub-menu's defaults per preset
// and its writes per row, and the rows the hub's restriction removes or disables.
#include <gtest/gtest.h>

#include "game/central/CentralAccess.h"
#include "game/central/WorldHub.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/PresetMenus.h"
#include "game/screens/ScreenBase.h"
#include "runtime/engine/PlayerSession.h"
#include "tests/game/screens/SettingsAreaFixture.h"
#include "runtime/ui/UiApplication.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/LogCapture.h"

namespace {

// Drives the new-game, options and profile menus through their shipped classes and checks what
// they write as well as what they show. A test sets a condition on the manager, the options or the
// hub, calls one menu method, then reads those shared objects back. Because they carry over from
// one step to the next, cases first put in values that the expected result cannot equal. The last
// test needs no fixture and checks that the shipped screens themselves hold these menus and link
// them.
class PresetMenusTest : public SettingsAreaFixture {
 protected:
  // Gives null both when the name has no shipped class and when the widget made is not a T, so
  // every caller asserts the result before using it.
  template <class T>
  T* MakeShipped(const char* name) {
    ClassRecord* cls = Shipped(name);
    return cls ? CastObject<T>(manager->MakeWidgetInOwnersWorld(cls)) : nullptr;
  }
  // Null stands for a missing child as well as for one that is no OptionRow; the restriction test
  // relies on this to see that a row has left the tree.
  static OptionRow* Child(Widget* menu, const char* name) {
    return CastObject<OptionRow>(menu->FindChildByName(NameValue(name)));
  }
  // Compares without a tolerance, so a menu has to set exactly the constant; a colour blended
  // towards it would not match.
  static bool HasColour(const Widget* widget, const float (&colour)[4]) {
    const LinearColour& c = widget->ColourAndOpacity;
    return c.R == colour[0] && c.G == colour[1] && c.B == colour[2] && c.A == colour[3];
  }
};

TEST_F(PresetMenusTest, ChoosingAPresetRowHighlightsItAndWritesTheOptionsOnlyWhileAFreshStartIsHeld) {
  auto* menu = MakeShipped<IndexedMenuB>("NewGameRows");
  ASSERT_NE(menu, nullptr);
  OptionRow* story = menu->PresetRow(NameValue("Story"));
  OptionRow* classic = menu->PresetRow(NameValue("Classic"));
  ASSERT_TRUE(story && classic && menu->FirstRow.Get());

  struct Case {
    const char* name;
    bool held;
    OptionRow* row;
    int32_t preset;
    int32_t option13;  // 7 is the marker the preset leaves alone
  };
  // The held and not-held pairs differ only in the flag. Colour, active entry and ChosenPreset
  // must change in both, while Option13 takes the preset's value (0 or 1) only when held and
  // otherwise keeps the 7.
  for (const Case& c : {Case{"story, held", true, story, 0, 0}, Case{"classic, held", true, classic, 1, 1},
                        Case{"story, not held", false, story, 0, 7}, Case{"classic, not held", false, classic, 1, 7}}) {
    manager->MenuHoldFlag = c.held ? 1 : 0;
    options->Option13 = 7;
    // Starts from the other preset, 1 for story and 0 for classic, so the check below cannot pass
    // on a value that was already there.
    menu->ChosenPreset = 1 - c.preset;
    menu->SetActiveEntry(c.row);
    EXPECT_EQ(menu->ActiveEntry.Get(), c.row) << c.name;
    EXPECT_EQ(menu->ChosenPreset, c.preset) << c.name;
    EXPECT_EQ(options->GetOption13(), c.option13) << c.name;
    EXPECT_TRUE(HasColour(c.row, IndexedMenuB::kChosenColour)) << c.name;
    // The row that was not chosen must be put back to the normal colour, or after two choices both
    // rows would look chosen.
    EXPECT_TRUE(HasColour(c.row == story ? classic : story, IndexedMenuB::kNormalColour)) << c.name;
  }

  // A name the menu keeps no row for changes neither colour nor preset.
  menu->SelectPreset(NameValue("Hardcore"));
  // The last case left classic chosen with preset 1, so both checks here compare against that
  // state.
  EXPECT_EQ(menu->ChosenPreset, 1);
  EXPECT_TRUE(HasColour(classic, IndexedMenuB::kChosenColour));

  // Under a root screen whose current menu is an idle options sub-menu, re-choosing the active
  // entry does nothing at all.
  auto* root = CastObject<ScreenBase>(manager->MakeWidgetInOwnersWorld(ScreenBase::StaticClass()));
  auto* sub = MakeShipped<IndexedMenuA>("NewGameOptionRows");
  ASSERT_TRUE(root && sub);
  // The root screen and its current menu are what the menu consults when its active entry is
  // chosen again; the loop above ran before this link was made.
  root->CurrentMenu = sub;
  manager->RootMenu = root;
  manager->MenuHoldFlag = 1;
  // Moves the preset to 0 while the active entry stays classic from the last case. If the next
  // choice of classic were not ignored, the preset would go to 1 and the test would see it.
  menu->SelectPreset(NameValue("Story"));
  // Set after SelectPreset, so that nothing written by that call can replace the marker.
  options->Option13 = 7;
  menu->SetActiveEntry(classic);
  ASSERT_EQ(menu->ActiveEntry.Get(), classic);
  EXPECT_EQ(menu->ChosenPreset, 0) << "re-choosing the active row chose nothing";
  EXPECT_EQ(options->GetOption13(), 7);
  // The only thing changed between the two calls, so the different outcome comes from this flag
  // alone: preset 0 becomes 1 and Option13 goes from 7 to 1.
  sub->BusyFlag = 1;
  menu->SetActiveEntry(classic);
  EXPECT_EQ(menu->ChosenPreset, 1) << "a busy sub-menu lets the choice through";
  EXPECT_EQ(options->GetOption13(), 1);
}

TEST_F(PresetMenusTest, TheRefreshEnablesTheStartRowAndChoosesTheFirstPresetOnlyWhileHeld) {
  auto* menu = MakeShipped<IndexedMenuB>("NewGameRows");
  ASSERT_NE(menu, nullptr);
  OptionRow* start = menu->FirstRow.Get();
  OptionRow* story = menu->PresetRow(NameValue("Story"));
  ASSERT_TRUE(start && story);

  manager->MenuHoldFlag = 0;
  menu->RefreshEntries();
  // State 2 is the disabled state; the visibility changes with it, from 0 when the row can be used
  // to 1 when it cannot.
  EXPECT_EQ(start->State, 2) << "nothing to start without a held fresh start";
  EXPECT_EQ(start->GetVisibility(), 1);

  manager->MenuHoldFlag = 1;
  // Both the preset and the option start away from the expected 0, so the refresh has to write
  // them itself.
  menu->ChosenPreset = 1;
  options->Option13 = 7;
  menu->RefreshEntries();
  EXPECT_EQ(start->State, 0);
  EXPECT_EQ(start->GetVisibility(), 0);
  EXPECT_EQ(menu->ChosenPreset, 0);
  EXPECT_EQ(options->GetOption13(), 0) << "the options come from the first preset";
  EXPECT_EQ(menu->ActiveEntry.Get(), story);
  EXPECT_TRUE(story->Selected);
}

TEST_F(PresetMenusTest, StartingANewGameNeedsAHeldFreshStart) {
  auto* menu = MakeShipped<IndexedMenuB>("NewGameRows");
  ASSERT_NE(menu, nullptr);
  manager->MenuHoldFlag = 0;
  options->Option13 = 7;
  // A refusal must come before any option is written, which the untouched 7 shows.
  EXPECT_FALSE(menu->StartNewGame());
  EXPECT_EQ(options->GetOption13(), 7);
  manager->MenuHoldFlag = 1;
  EXPECT_TRUE(menu->StartNewGame());
}

TEST_F(PresetMenusTest, TheOptionsSubMenuShowsEachPresetsDefaultsAndWritesEachRowToItsOption) {
  auto* menu = MakeShipped<IndexedMenuA>("NewGameOptionRows");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Options.Get(), options);
  ASSERT_EQ(menu->Entries.Num(), IndexedMenuA::kRowCount);
  // A row reports to the menu through a binding by function name. The search accepts further
  // handlers on the same row and fails only if none of them is OnRowEvent.
  for (const WeakObjectPtr<OptionRow>& entry : menu->Entries) {
    const NameValue handler("OnRowEvent");
    bool bound = false;
    for (const NamedBinding& binding : entry->SecondHandlers.Entries()) bound |= binding.functionName == handler;
    EXPECT_TRUE(bound) << entry->GetName().ToText().ToUtf8();
  }

  // The defaults: the first preset turns all but the prompts row on, the second only the hints.
  const int32_t expected[2][IndexedMenuA::kRowCount] = {{1, 1, 1, 1, 0, 1, 1}, {1, 0, 0, 0, 0, 0, 0}};
  // The second pass starts from the results of the first, so mode 1 must also clear rows: row 1
  // goes from 1 to 0, while row 0 stays at 1.
  for (uint8_t mode = 0; mode < 2; ++mode) {
    menu->ApplyPresetMode(mode);
    EXPECT_EQ(menu->Mode, mode);
    for (int i = 0; i < IndexedMenuA::kRowCount; ++i) {
      OptionRow* row = Child(menu, IndexedMenuA::kRowNames[i]);
      ASSERT_NE(row, nullptr) << i;
      EXPECT_EQ(row->SelectorCurrentIndex(), expected[mode][i]) << int(mode) << " " << i;
      // The menu keeps its own index per row name beside the selector's. Both must agree after a
      // preset is applied, and a missing key comes back as null, not as 0.
      const int32_t* recorded = menu->RecordedIndices.Find(NameValue(IndexedMenuA::kRowNames[i]));
      ASSERT_NE(recorded, nullptr) << i;
      EXPECT_EQ(*recorded, expected[mode][i]) << int(mode) << " " << i;
    }
    // Applying a preset also moves the selection back to the top, in each mode.
    EXPECT_EQ(menu->ActiveEntry.Get(), menu->Entries[0].Get()) << "the first selectable entry";
    EXPECT_TRUE(menu->Entries[0]->Selected);
  }

  // Lists the option behind each row in the order of kRowNames: index 4, for example, is Option13.
  // Whoever reorders the rows must reorder this table with them.
  int32_t ProgramContext::*const written[IndexedMenuA::kRowCount] = {
      &ProgramContext::Option5,  &ProgramContext::Option10, &ProgramContext::Option6, &ProgramContext::Option7,
      &ProgramContext::Option13, &ProgramContext::Option11, &ProgramContext::Option12};
  for (int i = 0; i < IndexedMenuA::kRowCount; ++i) {
    // Every option is marked again for each row, so a write to a wrong option shows up. For i = 2
    // only Option6 may become 4 and the other six must still be 7.
    for (int j = 0; j < IndexedMenuA::kRowCount; ++j) options->*written[j] = 7;
    // Made anew for each row, so the count of one covers this call's message alone.
    LogCapture log;
    menu->ApplyRowValue(Child(menu, IndexedMenuA::kRowNames[i]), 4);
    for (int j = 0; j < IndexedMenuA::kRowCount; ++j) EXPECT_EQ(options->*written[j], j == i ? 4 : 7) << i << " " << j;
    EXPECT_EQ(log.Count(LogVerbosity::Display, IndexedMenuA::kRowNames[i]), 1) << i;
  }
  // A row of another menu writes nothing.
  auto* other = MakeShipped<IndexedMenuB>("NewGameRows");
  ASSERT_NE(other, nullptr);
  for (int j = 0; j < IndexedMenuA::kRowCount; ++j) options->*written[j] = 7;
  menu->ApplyRowValue(other->FirstRow.Get(), 4);
  for (int j = 0; j < IndexedMenuA::kRowCount; ++j) EXPECT_EQ(options->*written[j], 7) << j;
}

TEST_F(PresetMenusTest, TheOptionsSubMenuFollowsThePresetOfTheNewGameMenuAboveIt) {
  auto* parent = MakeShipped<IndexedMenuB>("NewGameRows");
  auto* menu = MakeShipped<IndexedMenuA>("NewGameOptionRows");
  ASSERT_TRUE(parent && menu);
  // The two menus are made separately here, so the link that the shipped screen sets up is made by
  // hand.
  menu->ParentWidget = parent;

  struct Case {
    int32_t parentEntry;
    uint8_t modeBefore;
    uint8_t modeAfterRefresh;
    int32_t presetAfterChoose;  // the preset the sub-menu asks for: the other one
  };
  // Entry 0 gives mode 0 and entry 1 gives mode 1, each from the opposite start; entry 2 leaves
  // the mode at 1. ChoosePreset then asks the parent for the other preset, so mode 0 leads to 1
  // and mode 1 to 0.
  for (const Case& c : {Case{0, 1, 0, 1}, Case{1, 0, 1, 0}, Case{2, 1, 1, 0}}) {
    menu->Mode = c.modeBefore;
    parent->ActiveEntry = parent->Entries[c.parentEntry].Get();
    menu->RefreshEntries();
    EXPECT_EQ(menu->Mode, c.modeAfterRefresh) << c.parentEntry;
    menu->ChoosePreset();
    EXPECT_EQ(parent->ChosenPreset, c.presetAfterChoose) << c.parentEntry;
  }
  parent->ChosenPreset = 1;
  // Preset 1 is in place beforehand; treating mode 2 as one of the two presets could turn it into
  // 0.
  menu->Mode = 2;
  menu->ChoosePreset();
  EXPECT_EQ(parent->ChosenPreset, 1) << "a mode that is no preset chooses nothing";

  // The event stores the index it is given under the row's name; 9 differs from any default, so it
  // can only come from this call.
  menu->OnRowEvent(NameValue("HintsRow"), 9);
  EXPECT_EQ(*menu->RecordedIndices.Find(NameValue("HintsRow")), 9);
}

TEST_F(PresetMenusTest, TheRestrictionTakesOutOneRowAndDisablesAnotherAndTheKeptRowAsksBeforeConfirming) {
  WorldHub* global = GetGlobalWorldHub();
  ASSERT_NE(global, nullptr);
  for (const bool restricted : {false, true}) {
    // Must be set before the menu is made: no refresh follows, so the restriction has to take
    // effect while the menu is built.
    global->RestrictedMenuFlag = restricted ? 1 : 0;
    auto* menu = MakeShipped<ConditionalEntriesMenu>("ProfileRows");
    ASSERT_NE(menu, nullptr);
    OptionRow* store = Child(menu, ConditionalEntriesMenu::kRemovedRowName);
    OptionRow* invite = Child(menu, ConditionalEntriesMenu::kDisabledRowName);
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(store == nullptr, restricted) << "the store row leaves the tree";
    // Only the removed row leaves the list. The disabled one still counts as an entry, which is
    // why three become two and not one.
    EXPECT_EQ(menu->Entries.Num(), restricted ? 2 : 3);
    EXPECT_EQ(invite->State, restricted ? 2 : 0);
    ASSERT_NE(menu->KeptRow.Get(), nullptr);
    EXPECT_FALSE(menu->KeptRow->RowOptionFlag);
  }
  // Lifted so that the next menu is built with its invite row present and enabled.
  global->RestrictedMenuFlag = 0;

  auto* menu = MakeShipped<ConditionalEntriesMenu>("ProfileRows");
  ASSERT_NE(menu, nullptr);
  // The confirm records are static and outlast a single test, so they are cleared before counting
  // and again at the end.
  PlayerSession::ResetConfirms();
  menu->SetActiveEntry(Child(menu, ConditionalEntriesMenu::kDisabledRowName));
  EXPECT_EQ(manager->MessageScreen.Get(), nullptr) << "only the kept row asks";
  menu->SetActiveEntry(menu->KeptRow.Get());
  MessageMenu* message = manager->MessageScreen.Get();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->SecondText.View(), std::u16string_view(ConditionalEntriesMenu::kQuestionKey));
  // Declining is tried first, while the count is still 0; after an accepted answer it could not be
  // told apart from a confirm of its own.
  message->SecondAnswer.ExecuteIfBound();
  EXPECT_EQ(PlayerSession::GetConfirmCount(), 0) << "declining confirms nothing";
  message->FirstAnswer.ExecuteIfBound();
  EXPECT_EQ(PlayerSession::GetConfirmCount(), 1);
  // The confirm must carry the menu as its context and the local player's control, since the
  // session call has no other way to know who asked.
  EXPECT_EQ(PlayerSession::GetLastConfirm().WorldContext.Get(), menu);
  EXPECT_EQ(PlayerSession::GetLastConfirm().PlayerControl.Get(), LocalControlObject(control));
  EXPECT_EQ(PlayerSession::GetLastConfirm().Options.Flag, 0);
  PlayerSession::ResetConfirms();
}

TEST(PresetMenusDataTest, TheShippedScreensAreRegisteredAndTheNewGameMenuOpensItsOptionsSubMenu) {
  // Declared before the world, so messages logged while the world and its screens are being made
  // are caught too.
  LogCapture log;
  LocalControlWorld world;
  world.BeginPlay();
  ScreenManager* shipped = world.hub->GetScreenManager();
  ASSERT_NE(shipped, nullptr);
  ClassRecord* profile = shipped->FindMenuClass(NameValue("Profile"));
  ClassRecord* newGame = shipped->FindMenuClass(NameValue("NewGame"));
  ASSERT_TRUE(profile && newGame) << "the shipped manager registers both screens";
  auto* profileScreen = CastObject<ScreenBase>(shipped->MakeWidgetInOwnersWorld(profile));
  ASSERT_NE(profileScreen, nullptr);
  EXPECT_NE(CastObject<ConditionalEntriesMenu>(profileScreen->FindChildByName(NameValue("Menu"))), nullptr);
  auto* screen = CastObject<ScreenBase>(shipped->MakeWidgetInOwnersWorld(newGame));
  ASSERT_NE(screen, nullptr);
  auto* presets = CastObject<IndexedMenuB>(screen->FindChildByName(NameValue("Presets")));
  auto* sub = CastObject<IndexedMenuA>(screen->FindChildByName(NameValue("Options")));
  ASSERT_TRUE(presets && sub);
  // The link between the menus must come from building the screen; nothing in this test sets
  // ParentWidget.
  EXPECT_EQ(sub->ParentWidget.Get(), presets) << "the preset rows open the sub-menu's class";
  EXPECT_FALSE(log.HasError("NewGame"));
  EXPECT_FALSE(log.HasError("Profile"));
  // There is no fixture here to close the interface, so the test does it itself.
  UiApplication::Shutdown();
}

}  // namespace
