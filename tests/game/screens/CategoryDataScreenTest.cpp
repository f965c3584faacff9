// The category data screen: where each category's chosen index is kept, the chosen entry read
// with wrap-around, and escape on it backing out of the root menu's active child first.
#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/ScreenManager.h"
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
