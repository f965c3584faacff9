/*
 * Runs the game state manager against real slot files in a test folder, with a process clock that
 * the tests set by hand. Requests to save pass through a throttle that writes at once or leaves a
 * pending mark for a later tick. Loading adopts, migrates or replaces what the slot holds, and
 * keeps a copy beside the slot when it cannot use the content. Results are read back from the
 * files as well as from the manager, so both the data in memory and the stored bytes are covered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game/state/SaveSlotBlob.h"
#include "game/state/GameStateManager.h"
#include "runtime/engine/FrameTiming.h"
#include "game/state/SaveDataMigration.h"
#include "tests/game/state/SaveSlotTestFolder.h"
#include "tests/support/ScopedProcessClock.h"

namespace {

class GameStateManagerSlotTest : public SaveSlotTestFolder {
 protected:
  const ScopedProcessClock clock_;
  void SetUp() override {
    SaveSlotTestFolder::SetUp();
    // The last save time starts at 0, so at 10 s the one-second interval has long passed and a
    // first request writes at once.
    SetClock(10.0);
    manager.Initialise(nullptr);
  }
  static void SetClock(double seconds) { SetProcessSeconds(seconds); }
  // The slot as the manager's data names it, read back as it is stored now.
  GameSaveData* Stored() { return LoadObjectFromSlot(nullptr, DefaultSaveSlotName, 0, 0); }

  GameStateManager& manager = Make<GameStateManager>();
};

// The interval is one second and must be exceeded: after a save at 10.0, a tick at 11.0 still
// waits and one at 11.25 writes. The clock values are exact binary fractions, so the boundary is
// met without rounding.
TEST_F(GameStateManagerSlotTest, TheThrottleWritesAtOnceAndABurstOnceAfterTheInterval) {
  enum class Act { Request, Tick, SaveNow };
  // value: written into the data before the act; stored: what the slot holds after it (-1: no slot).
  struct Step {
    double clock;
    Act act;
    int32_t value;
    bool pending;
    double lastSave;
    int32_t stored;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the second case SaveNow writes at 3.25, and a request at 4.25, exactly one second later,
  // still waits. In the third, 0.5 s is too close to the initial save time of 0, so no slot exists
  // until the tick at 1.5.
  const Case cases[] = {
      {"a burst",
       {{10.0, Act::Request, 1, false, 10.0, 1},
        {10.5, Act::Request, 2, true, 10.0, 1},
        {10.5, Act::Request, 3, true, 10.0, 1},
        {11.0, Act::Tick, 3, true, 10.0, 1},  // exactly the interval is not enough
        {11.25, Act::Tick, 3, false, 11.25, 3},  // one write carries the whole burst
        {13.0, Act::Tick, 4, false, 11.25, 3}}},  // nothing pending: the tick does nothing
      {"a request exactly one interval after a save",
       {{3.25, Act::SaveNow, 1, false, 3.25, 1}, {4.25, Act::Request, 2, true, 3.25, 1}}},
      {"a request soon after start", {{0.5, Act::Request, 1, true, 0.0, -1}, {1.5, Act::Tick, 1, false, 1.5, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case begins without a slot and with a new manager, so neither a file nor a save time
    // from the case before can influence it.
    std::filesystem::remove(SlotFile(DefaultSaveSlotName));
    GameStateManager& fresh = Make<GameStateManager>();
    fresh.Initialise(nullptr);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.clock);
      SetClock(step.clock);
      // The value is set before the act, so a delayed write stores the data as it is at the time
      // of the tick and not as it was at the request.
      fresh.GetSaveData()->Options.OptionInt = step.value;
      if (step.act == Act::Request) fresh.RequestSave();
      if (step.act == Act::Tick) fresh.TickPendingSave();
      if (step.act == Act::SaveNow) fresh.SaveNow();
      EXPECT_EQ(fresh.IsSavePending(), step.pending);
      EXPECT_EQ(fresh.GetLastSaveTime(), step.lastSave);
      GameSaveData* stored = Stored();
      EXPECT_EQ(stored ? stored->Options.OptionInt : -1, step.stored);
    }
  }
}

TEST_F(GameStateManagerSlotTest, LoadAdoptsASlotOfTheCurrentFormat) {
  FillEveryMember(*manager.GetSaveData());
  // The slot name goes back to the default after the fill, so that SaveNow writes the slot that
  // Stored and the other tests use.
  manager.GetSaveData()->SlotName = DefaultSaveSlotName;
  manager.SaveNow();
  GameSaveData& saved = CopyOfSaveData(*manager.GetSaveData());
  // The reset wipes the manager's data, so the match after loading can only come from the file.
  // The copy to compare with is taken before it.
  manager.ResetSaveData();
  SetClock(20.0);
  manager.LoadSave();
  ASSERT_NE(manager.GetSaveData(), nullptr);
  EXPECT_TRUE(manager.GetSaveData()->SameContentAs(saved));
  EXPECT_FALSE(manager.IsSavePending());
}

TEST_F(GameStateManagerSlotTest, LoadMigratesFormatsZeroToTwoAndSavesTheResult) {
  for (int32_t format : {0, 1, 2}) {
    GameSaveData& old = NewSaveData();
    old.Options.SavedCounter = 1;
    old.Options.OptionLevel0 = 4; // not carried over
    old.TrackProgress.ItemArrays[0] = {TrackItem{MigrationGroupName(1), 2}};
    // The last argument is the format the slot is written with, which is what makes LoadSave take
    // the migration path.
    ASSERT_TRUE(SaveObjectToSlot(nullptr, &old, DefaultSaveSlotName, 0, format));
    // The loads happen at 30, 40 and 50 s, each well over the interval after the previous save, so
    // the save that follows a migration is not held back.
    SetClock(30.0 + 10 * format);
    manager.LoadSave();
    GameSaveData& now = *manager.GetSaveData();
    EXPECT_EQ(now.FormatValue, CurrentSaveFormatValue);
    EXPECT_EQ(now.Options.SavedCounter, 1);
    EXPECT_EQ(now.Options.OptionLevel0, 0);
    EXPECT_EQ(now.Options.ProgressLevel, 7);
    // Saved at once through the throttle, in the current format.
    GameSaveData* stored = LoadObjectFromSlot(nullptr, DefaultSaveSlotName, 0, CurrentSaveFormatValue);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->FormatDiffers, 0);
    EXPECT_EQ(stored->Options.ProgressLevel, 7);
  }
}

TEST_F(GameStateManagerSlotTest, AnUnknownFormatIsReplacedByDefaultsButKeptAside) {
  GameSaveData& newer = NewSaveData();
  newer.Options.OptionInt = 5;
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &newer, DefaultSaveSlotName, 0, 10002));
  // The bytes are read before loading, because the load replaces the slot with defaults and only
  // the backup keeps the old content.
  const std::vector<uint8_t> original = ReadSlotFile(DefaultSaveSlotName);
  manager.LoadSave();
  EXPECT_TRUE(IsFreshSaveData(*manager.GetSaveData()));
  EXPECT_EQ(ReadFile(SlotFile(DefaultSaveSlotName).string() + ".bak"), original);
  GameSaveData* stored = Stored();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->FormatValue, CurrentSaveFormatValue);
  EXPECT_EQ(stored->Options.OptionInt, 0);
}

TEST_F(GameStateManagerSlotTest, ARefusedSlotLeavesDefaultsAndIsKeptAsideUntouched) {
  // These bytes cannot be loaded as a slot. Unlike an unknown format, such a file is left in place
  // as well as copied, and no save is requested that would overwrite it.
  WriteSlotFile(DefaultSaveSlotName, {0x76, 0x61, 0x53, 0x47, 1, 2, 3});
  manager.LoadSave();
  EXPECT_TRUE(IsFreshSaveData(*manager.GetSaveData()));
  EXPECT_FALSE(manager.IsSavePending());
  EXPECT_EQ(ReadFile(SlotFile(DefaultSaveSlotName).string() + ".bak"),
            (std::vector<uint8_t>{0x76, 0x61, 0x53, 0x47, 1, 2, 3}));
  EXPECT_EQ(ReadSlotFile(DefaultSaveSlotName), (std::vector<uint8_t>{0x76, 0x61, 0x53, 0x47, 1, 2, 3}));
}

TEST_F(GameStateManagerSlotTest, AnUnknownFormatWhoseBackupFailsIsNotReplaced) {
  GameSaveData& newer = NewSaveData();
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &newer, DefaultSaveSlotName, 0, 10002));
  const std::vector<uint8_t> original = ReadSlotFile(DefaultSaveSlotName);
  // Something where the backup goes that a copy cannot replace.
  std::filesystem::create_directories(SlotFile(DefaultSaveSlotName).string() + ".bak/inside");
  manager.LoadSave();  // the migration asks for a save at once
  EXPECT_EQ(ReadSlotFile(DefaultSaveSlotName), original);
  // At 60 s the throttle would allow a write, so the unchanged slot shows that the failed backup
  // is what holds it back.
  SetClock(60.0);
  manager.RequestSave();
  EXPECT_EQ(ReadSlotFile(DefaultSaveSlotName), original);

  std::filesystem::remove_all(SlotFile(DefaultSaveSlotName).string() + ".bak");
  SetClock(70.0);
  // With the path free again, this request first completes the backup and then writes the slot in
  // the current format.
  manager.RequestSave();
  EXPECT_EQ(ReadFile(SlotFile(DefaultSaveSlotName).string() + ".bak"), original);
  ASSERT_NE(Stored(), nullptr);
  EXPECT_EQ(Stored()->FormatValue, CurrentSaveFormatValue);
}

TEST_F(GameStateManagerSlotTest, NoSlotMeansDefaultsAndNoBackup) {
  manager.LoadSave();
  EXPECT_TRUE(IsFreshSaveData(*manager.GetSaveData()));
  EXPECT_FALSE(std::filesystem::exists(SlotFile(DefaultSaveSlotName).string() + ".bak"));
  // Loading without a slot gives defaults in memory but does not create the file.
  EXPECT_FALSE(std::filesystem::exists(SlotFile(DefaultSaveSlotName)));
}

TEST_F(GameStateManagerSlotTest, AStoredSlotNameThatIsNoFileNameNeverReachesTheFileSystem) {
  GameSaveData& crafted = NewSaveData();
  // The name inside the data differs from the slot it is stored under, and it would lead out of
  // the folder.
  crafted.SlotName = u"../../outside";
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &crafted, DefaultSaveSlotName, 0, CurrentSaveFormatValue));
  manager.LoadSave();
  // The adopted data saves back to the slot it came from.
  EXPECT_EQ(manager.GetSaveData()->SlotName, WideText(DefaultSaveSlotName));
  SetClock(50.0);
  manager.GetSaveData()->Options.OptionInt = 9;
  manager.RequestSave();
  // The change arrives in the default slot, which shows that later saves use the replaced name
  // too.
  EXPECT_EQ(Stored()->Options.OptionInt, 9);
  EXPECT_FALSE(std::filesystem::exists(folder_.parent_path() / "outside.-1.sav"));
}

TEST_F(GameStateManagerSlotTest, TheStatisticsListsAreStoredWithTheSlot) {
  GameSaveData& crafted = NewSaveData();
  RankedEntry entry;
  // Eight different bytes would reveal a value that was shortened or reordered on its way through
  // the file.
  entry.OwnerValue = 0x1122334455667788ull;
  for (int32_t i = 0; i < 9; ++i) entry.FirstGroup[static_cast<size_t>(i)] = i + 1, entry.SecondGroup[static_cast<size_t>(i)] = 100 + i;
  crafted.StatisticsRecords.First.Add(entry);
  // The entry is changed after it was added to First, whose copy keeps 9 in the last place, while
  // both entries of Second get -4.
  entry.FirstGroup[8] = -4;
  crafted.StatisticsRecords.Second.Add(entry);
  crafted.StatisticsRecords.Second.Add(entry);
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &crafted, DefaultSaveSlotName, 0, CurrentSaveFormatValue));
  manager.LoadSave();
  const RankedPair& loaded = manager.GetSaveData()->StatisticsRecords;
  ASSERT_EQ(loaded.First.Num(), 1);
  ASSERT_EQ(loaded.Second.Num(), 2);
  EXPECT_EQ(loaded.First[0].OwnerValue, 0x1122334455667788ull);
  EXPECT_EQ(loaded.First[0].FirstGroup, (RankedSumRecord{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(loaded.First[0].SecondGroup[8], 108);
  EXPECT_EQ(loaded.Second[1].FirstGroup[8], -4);
}

} // namespace
