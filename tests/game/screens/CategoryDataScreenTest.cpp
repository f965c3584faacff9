// The category data screen: where each category's chosen index is kept, the chosen entry read
// with wrap-around, and escape on it backing out of the root menu's active child first.
#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/TwoPartActorD.h"
#include "game/state/TwoTextEntry.h"
#include "game/central/CentralAccess.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class CategoryDataScreenTest : public ScreenManagerFixture {
 protected:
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
  const Case cases[] = {{0, 0}, {7, 0}, {255, 0}, {1, 2}, {2, 1}, {3, 3}, {6, 6}};
  for (const Case& c : cases) EXPECT_EQ(&screen->SelectedIndexSlot(c.category), &screen->SelectedIndices[c.slot]) << int(c.category);
}

TEST_F(CategoryDataScreenTest, TheChosenEntryWrapsIntoItsCategory) {
  CategoryDataScreen* screen = MakeScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->GetSelectedRecord(1).Name.IsEmpty()) << "no statistics: the empty entry";
  CompletionStats* stats = hub->CreateCompletionStats();
  ASSERT_NE(stats, nullptr);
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
  for (const Case c : {Case{1, u"Second"}, Case{4, u"Second"}, Case{-1, u"Third"}}) {
    screen->SelectedIndexSlot(1) = c.stored;
    EXPECT_EQ(screen->GetSelectedRecord(1).Name.View(), c.name) << c.stored;
  }
}

TEST_F(CategoryDataScreenTest, EscapeBacksOutOfTheActiveChildThenClosesTheMenu) {
  manager->MenuClassMap.Add(NameValue(ScreenManager::EscapeMenuName), CategoryDataScreen::StaticClass());
  ASSERT_TRUE(manager->HandleEscapeKey());
  auto* screen = CastObject<CategoryDataScreen>(manager->OpenMenu.Get());
  ASSERT_NE(screen, nullptr);
  screen->ActiveChild = CastObject<GameWidgetBase>(manager->MakeWidgetInOwnersWorld(GameWidgetBase::StaticClass()));
  EXPECT_TRUE(manager->HandleEscapeKey()) << "the root menu takes the back event";
  EXPECT_TRUE(manager->IsMenuOpen());
  screen->ActiveChild = nullptr;
  EXPECT_FALSE(manager->HandleEscapeKey());
  EXPECT_FALSE(manager->IsMenuOpen());
}

}  // namespace

namespace {

// The display figure's progress unlocks come from the category screen it is shown over.
TEST_F(CategoryDataScreenTest, TheFiguresUnlocksAreTheSavedValuesOfTheSelectedRecord) {
  EXPECT_EQ(TwoPartActorD::CollectProgressUnlocks(control).Num(), 0) << "no category screen";
  CompletionStats* stats = hub->CreateCompletionStats();
  ASSERT_NE(stats, nullptr);
  CompletionEntry hero;
  hero.Name = WideText(u"Hero");
  stats->GetCategoryArray(6).Add(hero);
  manager->OpenMenu = MakeScreen();
  ASSERT_NE(manager->OpenMenu.Get(), nullptr);
  GameSaveData* save = GetGameStateManager(control)->GetSaveData();
  ASSERT_NE(save, nullptr);
  KeyedProgressEntry& level = FindOrAddKeyedProgress(*save, WideText(u"Somewhere"));
  auto add = [&](const char16_t* first, const char16_t* second, int8_t kind) {
    TwoTextEntry entry;
    entry.FirstText = WideText(first);
    entry.SecondText = WideText(second);
    entry.Kind = kind;
    AppendTwoTextEntry(level.Records, entry);
  };
  add(u"hero", u"2", 13);
  add(u"HERO", u"abc", 13);   // not a whole number: skipped
  add(u"Hero", u"2", 13);     // listed once
  add(u"Hero", u"3", 13);
  add(u"Hero", u"5", 12);     // another kind
  add(u"Villain", u"1", 13);  // another record
  const DynamicArray<int32_t> unlocks = TwoPartActorD::CollectProgressUnlocks(control);
  ASSERT_EQ(unlocks.Num(), 2);
  EXPECT_EQ(unlocks[0], 2);
  EXPECT_EQ(unlocks[1], 3);
}

}  // namespace
