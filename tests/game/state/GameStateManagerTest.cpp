/*
 * Tests the manager mainly in memory: its start state, the option setters, the track lists and the
 * texts it gives to the save system. The clock is set by hand, and the pending save is driven
 * through the runtime's tickers instead of by calling the manager's tick directly. Initialise
 * connects the manager to those tickers and to the save system, so the fixture calls it before
 * each test body.
 */
#include "game/state/GameStateManager.h"
#include "runtime/tasks/CoreTicker.h"
#include "runtime/engine/FrameTiming.h"
#include "runtime/save/SaveSystemHolder.h"
#include "tests/game/state/SaveDataTestObjects.h"
#include "tests/support/ScopedProcessClock.h"

#include <gtest/gtest.h>

namespace {

class GameStateManagerTest : public SaveObjectsTest {
 protected:
  const ScopedProcessClock clock_;
  void SetUp() override {
    SetClock(0.0);
    manager.Initialise(nullptr);
  }
  static void SetClock(double seconds) { SetProcessSeconds(seconds); }

  GameStateManager& manager = Make<GameStateManager>();
};

TEST_F(GameStateManagerTest, InitialiseGivesFreshDataAndNoPendingSave) {
  ASSERT_NE(manager.GetSaveData(), nullptr);
  EXPECT_EQ(manager.GetSaveData()->FormatValue, CurrentSaveFormatValue);
  EXPECT_EQ(manager.GetOwner(), nullptr);
  EXPECT_FALSE(manager.IsSavePending());
  EXPECT_EQ(manager.GetLastSaveTime(), 0.0);
}

// The first request at 2.5 s saves at once, and the one at 3.0 s has to wait. The clock decides
// and not the tick's length: the first tick still sees 3.0 s, the second sees 3.75 s, which is
// 1.25 s after the save.
TEST_F(GameStateManagerTest, ThePerFrameTickRunsWithTheRuntimesTickers) {
  SetClock(2.5);
  manager.RequestSave();
  SetClock(3.0);
  manager.RequestSave();
  ASSERT_TRUE(manager.IsSavePending());
  TickCoreTickers(0.25f);
  EXPECT_TRUE(manager.IsSavePending());
  SetClock(3.75);
  TickCoreTickers(0.75f);
  EXPECT_FALSE(manager.IsSavePending());
  EXPECT_EQ(manager.GetLastSaveTime(), 3.75);
}

// Levels 0 and 2 stop at 5, levels 1 and 3 at 4. The inputs 200 and 255 would be negative as
// signed bytes and slip under the cap, so they prove that the comparison is unsigned.
TEST_F(GameStateManagerTest, OptionSettersCapTheirLevelsAsUnsignedBytes) {
  struct Case {
    void (*set)(GameStateManager&, uint8_t);
    uint8_t (*get)(const SaveOptionsRecord&);
    uint8_t cap;
  };
  const Case cases[] = {
      {[](GameStateManager& m, uint8_t v) { m.SetOptionLevel0(v); }, [](const SaveOptionsRecord& o) { return o.OptionLevel0; }, 5},
      {[](GameStateManager& m, uint8_t v) { m.SetOptionLevel1(v); }, [](const SaveOptionsRecord& o) { return o.OptionLevel1; }, 4},
      {[](GameStateManager& m, uint8_t v) { m.SetOptionLevel2(v); }, [](const SaveOptionsRecord& o) { return o.OptionLevel2; }, 5},
      {[](GameStateManager& m, uint8_t v) { m.SetOptionLevel3(v); }, [](const SaveOptionsRecord& o) { return o.OptionLevel3; }, 4}};
  for (const Case& c : cases) {
    for (uint8_t value : {uint8_t(0), uint8_t(3), uint8_t(4), uint8_t(5), uint8_t(200), uint8_t(255)}) {
      c.set(manager, value);
      EXPECT_EQ(c.get(manager.GetSaveData()->Options), std::min(value, c.cap)) << int(value);
    }
  }
  manager.SetOptionLevel1(200);
  EXPECT_EQ(manager.GetSaveData()->Options.OptionLevel1, 4);
  manager.SetOptionLevel2(9);
  EXPECT_EQ(manager.GetOptionLevel2(), 5);
  EXPECT_FALSE(manager.IsSavePending()); // setters never ask for a save
}

TEST_F(GameStateManagerTest, ProvideSaveTextFillsKindsOneAndTwoOnly) {
  WideText buffer = u"unchanged";
  manager.ProvideSaveText(nullptr, 1, buffer);
  EXPECT_EQ(buffer.Length(), 45);
  // The buffer still holds the text of kind 1, so a length of 15 shows that it is replaced and not
  // extended.
  manager.ProvideSaveText(nullptr, 2, buffer);
  EXPECT_EQ(buffer.Length(), 15);
  for (uint16_t kind : {0, 3, 65535}) {
    WideText other = u"unchanged";
    manager.ProvideSaveText(nullptr, kind, other);
    EXPECT_EQ(other, u"unchanged");
  }
}

TEST_F(GameStateManagerTest, TrackListCopiesAndRemoval) {
  TwoTrackProgressRecord& r = manager.GetSaveData()->TrackProgress;
  const NameValue a = NameValue("A"), b = NameValue("B");
  r.ListA[1] = {a, b};
  r.ListB[0] = {a, b};
  r.ListC[0] = {b};
  // The flag picks the track, true for index 1 and false for index 0. The three old names must
  // vanish, and the capacity shrinks to the two that are copied.
  DynamicArray<NameValue> out{a, a, a};
  manager.CopyTrackListA(out, true);
  EXPECT_EQ(out, (DynamicArray<NameValue>{a, b}));
  EXPECT_EQ(out.Capacity(), 2);
  // ListA of track 0 is empty, so the copy empties the output too.
  manager.CopyTrackListA(out, false);
  EXPECT_TRUE(out.IsEmpty());
  manager.CopyTrackListC(out, false);
  EXPECT_EQ(out, DynamicArray<NameValue>{b});
  manager.RemoveFromTrackListB(a, false);
  manager.CopyTrackListB(out, false);
  EXPECT_EQ(out, DynamicArray<NameValue>{b});
}

TEST_F(GameStateManagerTest, LoadWithoutASlotKeepsFreshDefaultsAndAnEarlierPendingMark) {
  SetClock(0.25);
  manager.GetSaveData()->Options.OptionInt = 42;
  manager.RequestSave();
  ASSERT_TRUE(manager.IsSavePending());
  // The old pointer is kept only to be compared, which shows that loading swaps in a new object
  // instead of clearing the old one.
  GameSaveData* before = manager.GetSaveData();
  manager.LoadSave();
  ASSERT_NE(manager.GetSaveData(), nullptr);
  EXPECT_NE(manager.GetSaveData(), before);
  EXPECT_TRUE(IsFreshSaveData(*manager.GetSaveData()));
  // The mark from 0.25 s outlives the load, so a later tick will write the new defaults and not
  // the 42.
  EXPECT_TRUE(manager.IsSavePending());
}

TEST(GameStateManagerAccessTest, WithoutAHubThereIsNoManagerAndNoCurrentData) {
  EXPECT_EQ(GetGameStateManager(nullptr), nullptr);
  EXPECT_EQ(GetCurrentSaveData(), nullptr);
}

} // namespace

namespace {

TEST_F(GameStateManagerTest, InitialiseGivesTheSaveSystemItsTextsUntilTheManagerIsGone) {
  PlatformSaveSystem* system = SaveSystemHolder::Get();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->RequestSaveText(1), WideText(SaveDisplayDescription));
  EXPECT_EQ(system->RequestSaveText(2), WideText(SaveDisplayTitle));
  EXPECT_TRUE(system->RequestSaveText(3).IsEmpty());
  // A second manager is initialised too, so both must be destroyed and collected before the save
  // system is expected to have no text left.
  GameStateManager& other = *CreateObject<GameStateManager>();
  other.Initialise(nullptr);
  Destroy(&other);
  Destroy(&manager);
  CollectDestroyedObjects();
  EXPECT_TRUE(system->RequestSaveText(1).IsEmpty());
}

} // namespace
