/*
 * Follows scores to the platform user service and back. A handed result becomes a row in the
 * user's stats file once the user query completes; a refresh empties the entries, asks for the
 * user, starts a read and, when that lands, fills the entries in order and tells the bound
 * handlers. Completions wait in a queue until DeliverPlatformCompletions runs them, so the number
 * and place of those calls decide which step a test has reached. Two further tests cover the sort
 * of the entries and the choice of the best result from the save tables.
 */
#include "game/central/BoundCallbackObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/central/PlatformServiceUser.h"
#include "game/central/PlatformUserLink.h"
#include "game/state/SaveKindTables.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/save/SaveSystemHolder.h"
#include "tests/support/TempDir.h"

namespace {

// Keeps each answer in order, so the tests can check how often the handler was called as well as
// with what.
class ResultListener : public ObjectBase {
  GW_CLASS(ResultListener, ObjectBase)
 public:
  void OnResult(bool success) { results.push_back(success); }
  std::vector<bool> results;
};

}  // namespace

// The fixture binds this handler by the name "OnResult", so the function has to be registered
// under exactly that name.
GW_DESCRIBE_CLASS(ResultListener, d) { d.Function("OnResult", &ResultListener::OnResult, {"Success"}); }

namespace {

ResultEntry Entry(int64_t order) {
  ResultEntry entry;
  entry.Order = order;
  return entry;
}

TEST(SortResultEntriesTest, SortsByTheLowThirtyTwoBitsAsASignedKey) {
  DynamicArray<ResultEntry> entries;
  // Cut to their low 32 bits and read as signed, these are 5, 3, -1, -2 and 0; a sort on the full
  // 64 bits would put them in another order.
  for (int64_t order : {int64_t{5}, (int64_t{1} << 32) | 3, int64_t{0xFFFFFFFF}, int64_t{-2}, (int64_t{7} << 32)})
    entries.Add(Entry(order));
  SortResultEntries(entries);
  std::vector<int32_t> keys;
  for (const ResultEntry& e : entries) keys.push_back(static_cast<int32_t>(static_cast<uint32_t>(e.Order)));
  EXPECT_EQ(keys, (std::vector<int32_t>{-2, -1, 0, 3, 5}));
  // Larger lists, with repeats, against the standard sort.
  std::mt19937 random(7);
  // The seed is fixed, so each run sees the same lists. Keys run from -25 to 24, only 50 values,
  // so the lists of 100 and 1000 are bound to hold repeats.
  for (int size : {9, 17, 100, 1000}) {
    DynamicArray<ResultEntry> many;
    std::vector<int32_t> expected;
    for (int i = 0; i < size; ++i) {
      const int32_t key = static_cast<int32_t>(random() % 50) - 25;
      many.Add(Entry(key));
      expected.push_back(key);
    }
    std::sort(expected.begin(), expected.end());
    SortResultEntries(many);
    std::vector<int32_t> got;
    for (const ResultEntry& e : many) got.push_back(static_cast<int32_t>(e.Order));
    // Only the keys are compared, so the order among entries with equal keys is left open.
    EXPECT_EQ(got, expected) << size;
  }
}

class ResultReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = GetSaveDirectory();
    SetSaveDirectory(saves.Path());
    SetPlatformUserServicePresent(true);
    // Worlds of earlier tests end with completions still queued (no frame loop delivers them):
    // they are let run first, so the counts below are this test's own.
    while (DeliverPlatformCompletions() > 0) {
    }
    link = CreateObject<BoundCallbackObject>();
    // Names the local user whose rows are marked with Test 1; another test changes it to 3 and
    // gets 0.
    link->PlatformResultSource = 0;
    listener = CreateObject<ResultListener>();
    AddUniqueDynamicBinding(link->ResultBindings, listener, NameValue("OnResult"));
  }
  void TearDown() override {
    Destroy(link);
    Destroy(listener);
    // Completions still queued are run while the save directory is the temporary one, so they
    // write nothing into the restored one.
    DeliverPlatformCompletions();
    // A test may have switched the service off.
    SetPlatformUserServicePresent(true);
    SetSaveDirectory(previous_);
  }
  PlatformStatsInterface& Stats() { return *GetPlatformUserService()->GetStats(); }
  PlatformUserIdHolder Id() { return GetPlatformUserService()->GetIdentity()->GetUniqueUserId(0); }
  TempDir saves{"gw-result-read"};
  BoundCallbackObject* link = nullptr;
  ResultListener* listener = nullptr;

 private:
  std::filesystem::path previous_;
};

TEST_F(ResultReadTest, ARefreshReadsTheUsersScoreRowsBackSortedAndTellsTheHandlers) {
  Stats().WriteScore(Id(), WideText(u"Best"), 30);
  Stats().WriteScore(Id(), WideText(u"Best"), 10);
  ASSERT_TRUE(Stats().FlushScores(NameValue("Best")));
  // A leftover entry, so that the emptying can be seen.
  link->Entries.Add(Entry(99));
  PlatformServiceUser::Refresh(link);
  EXPECT_EQ(link->Entries.Num(), 0) << "emptied at once";
  DeliverPlatformCompletions();  // the user query: the read starts
  ASSERT_TRUE(link->PendingRequest);
  EXPECT_TRUE(link->ReadStarted);
  EXPECT_EQ(Stats().GetReadCompletionCount(), 1);
  DeliverPlatformCompletions();  // the read lands
  ASSERT_EQ(link->Entries.Num(), 2);
  EXPECT_EQ(link->Entries[0].Score, 30);
  EXPECT_EQ(link->Entries[1].Score, 10);
  // The entries are sorted by Order, not by Score: the row with 30 comes first because its Order
  // is lower.
  EXPECT_LT(link->Entries[0].Order, link->Entries[1].Order);
  EXPECT_EQ(link->Entries[0].Test, 1) << "the local user's own row";
  EXPECT_EQ(link->Entries[0].Name, WideText(u"Best"));
  EXPECT_EQ(listener->results, std::vector<bool>{true});
  EXPECT_FALSE(link->ReadStarted);
  EXPECT_EQ(Stats().GetReadCompletionCount(), 0) << "the completion is let go";
}

TEST_F(ResultReadTest, WithoutAServiceARefreshStillEmptiesTheEntries) {
  link->Entries.Add(Entry(1));
  SetPlatformUserServicePresent(false);
  PlatformServiceUser::Refresh(link);
  EXPECT_EQ(link->Entries.Num(), 0);
  // Nothing was queued either, so no read can follow.
  EXPECT_EQ(DeliverPlatformCompletions(), 0);
}

TEST_F(ResultReadTest, AFailedStartTellsFalseAndAnEarlyCompletionChangesNothing) {
  // A failed user query, and no service: null and false each time.
  EXPECT_EQ(link->StartRead(Id(), GetPlatformUserService(), 1), nullptr);
  // Each failed start tells the handlers at once, without waiting for a delivery, which makes two
  // false answers.
  EXPECT_EQ(link->StartRead(Id(), nullptr, 0), nullptr);
  EXPECT_EQ(listener->results, (std::vector<bool>{false, false}));
  listener->results.clear();
  // A completion while the request is still pending is ignored.
  PlatformReadRequest* request = link->StartRead(Id(), GetPlatformUserService(), 0);
  ASSERT_NE(request, nullptr);
  // The pending request itself is handed back, so a caller cannot tell a fresh start from one
  // already under way.
  EXPECT_EQ(link->StartRead(Id(), GetPlatformUserService(), 0), request) << "no second read while one is pending";
  link->OnReadComplete(true);
  EXPECT_TRUE(listener->results.empty());
  // The early call must not end the read, or the real completion below would have nothing to
  // finish.
  EXPECT_TRUE(link->ReadStarted);
  // Without a local user id every entry's test is 0.
  Stats().WriteScore(Id(), WideText(u"Best"), 5);
  // This and the score written above both come after the read was started, yet both show in the
  // entries once it lands.
  link->PlatformResultSource = 3;
  DeliverPlatformCompletions();
  ASSERT_EQ(link->Entries.Num(), 1);
  EXPECT_EQ(link->Entries[0].Test, 0);
  EXPECT_EQ(listener->results, std::vector<bool>{true});
}

// The first table gives 7 with level 1, the second 3 with level 10, so the score is 7 + 3 = 10 and
// Values[7] is 1 + 10 = 11. Had the later of the two equal entries won, Values[7] would be 12.
TEST(BestResultRecordTest, TakesTheFirstGreatestScoreOfEachTableAndSumsThem) {
  SaveKindTables tables;
  auto entry = [](int32_t best, int32_t level) {
    SaveKindEntry e;
    e.BestScore = best;
    e.MaxLevel = level;
    return e;
  };
  // Both tables are emptied first, so only the entries added here count.
  tables.FirstTable.Empty();
  tables.SecondTable.Empty();
  tables.FirstTable.Add(entry(-1, 100));  // below 0: never chosen
  tables.FirstTable.Add(entry(7, 1));
  tables.FirstTable.Add(entry(7, 2));     // equal: the first stays
  tables.SecondTable.Add(entry(3, 10));
  const PlatformResultRecord record = MakeBestResultRecord(tables);
  EXPECT_EQ(record.Score, 10);
  EXPECT_EQ(record.Values[7], 11);
  tables.FirstTable.Empty();
  tables.SecondTable.Empty();
  // With no entries to choose from, the sum is 0.
  EXPECT_EQ(MakeBestResultRecord(tables).Score, 0);
}

TEST_F(ResultReadTest, AHandedResultBecomesTheUsersScoreRowInItsFileAfterTheQuery) {
  PlatformResultRecord record;
  record.Score = 1234;
  // A player index of -1 stands for no player, and then not even the user query is queued.
  PlatformUserLink::HandleResult(link, -1, record);
  EXPECT_EQ(DeliverPlatformCompletions(), 0) << "no player: nothing asked";
  PlatformUserLink::HandleResult(link, 0, record);
  EXPECT_FALSE(std::filesystem::exists(PlatformStatsFilePath(saves.Path(), 0))) << "written once the query completes";
  DeliverPlatformCompletions();
  PlatformUserRecord stored;
  std::string problem;
  ASSERT_TRUE(ReadPlatformStatsFile(PlatformStatsFilePath(saves.Path(), 0), stored, problem)) << problem;
  // One handed result makes one row, filed under the fixed board name.
  ASSERT_EQ(stored.scores.size(), 1u);
  EXPECT_EQ(stored.scores[0].score, 1234);
  EXPECT_EQ(stored.scores[0].name, WideText::FromUtf8(kPlatformScoreBoardName));
  // A refresh reads it back.
  PlatformServiceUser::Refresh(link);
  // Two deliveries are needed: the first completes the user query and starts the read, the second
  // lands the read.
  DeliverPlatformCompletions();
  DeliverPlatformCompletions();
  ASSERT_EQ(link->Entries.Num(), 1);
  EXPECT_EQ(link->Entries[0].Score, 1234);
}

}  // namespace
