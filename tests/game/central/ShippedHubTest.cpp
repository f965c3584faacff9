// The hub the shipped data names, and what of it outlives a run: the record book is the game's own
// (data/library/GameRecordBook.json), and its current list comes back in the next run through the
// stored user options.
#include <gtest/gtest.h>

#include <memory>

#include "game/central/ProgramContext.h"
#include "game/central/WorldHub.h"
#include "game/library/RecordBook.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/config/ConfigStore.h"
#include "tests/game/central/TwoListRecordBook.h"
#include "tests/support/HubTestFixture.h"

namespace {

using ShippedHubTest = HubTestFixture;

TEST_F(ShippedHubTest, TheShippedHubMakesTheGamesRecordBook) {
  ClassRecord* shipped = LoadClassByPath(WideText(u"/Data/hub/GameHub.GameHub"), WorldHub::StaticClass());
  ASSERT_NE(shipped, nullptr);
  auto* hub = CastObject<WorldHub>(CreateObject(shipped, nullptr));
  ASSERT_NE(hub, nullptr);
  hubs.push_back(hub);
  ClassRecord* book = LoadClassByPath(WideText(u"/Data/library/GameRecordBook.GameRecordBook"), RecordBook::StaticClass());
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(hub->RecordBookClass, book);
  RecordBook* made = hub->GetRecordBook();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetClass(), book);
  // The data's default and second lists (Fill drops the others) and the current list, a copy of
  // the default list.
  ASSERT_EQ(made->Lists.Num(), 3);
  EXPECT_EQ(made->Lists[0].Records.Num(), 3);
  EXPECT_EQ(made->Lists[2].Records.Num(), 3);
}

TEST_F(ShippedHubTest, TheRecordBooksCurrentListSurvivesARestart) {
  RecordBook* first = MakeTwoListRecordBook();
  first->GetList(1);
  first->StoreLastList();
  const WideText stored = options->LastRecordText;
  ASSERT_FALSE(stored.IsEmpty());

  // The next run: a new configuration store over the same folders and new options, read at start.
  SetConfigStore(std::make_unique<ConfigStore>(root / "data" / "config", root / "user"));
  auto* next = CreateObject<ProgramContext>(engine);
  next->LoadUserOptions(0, false, 0);
  EXPECT_EQ(next->LastRecordText, stored);
  engine->SetSessionObject(next);
  RecordBook* second = MakeTwoListRecordBook();
  ASSERT_EQ(second->Lists.Num(), 3);
  EXPECT_EQ(second->Lists[2].Records[0].Id, 2) << "the stored list, not a copy of the first";
  Destroy(first), Destroy(second);
}

}  // namespace
