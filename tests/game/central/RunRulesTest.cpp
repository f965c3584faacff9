// RunRules: rows by the row-index enumeration's text, the row accessors' figures, the shipped
// rules table, and what LayOutLevel prepares before the walk.
#include <gtest/gtest.h>

#include <functional>

#include "game/central/RulesDataCheck.h"
#include "game/central/RunRules.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/assets/DataTable.h"
#include "runtime/platform/Random.h"
#include "tests/game/central/RulesTestSupport.h"

namespace {

// Checks RunRules against two sources: the shipped tables, which a plain CreateObject brings in,
// and in-memory rows that RulesFixtureTables hands out by index. SelectRow picks the row; the
// accessors then read its fields live, so a test can change a field and ask again without
// selecting anew. LayOutLevel works from the selected row and leaves the grid busy, which blocks
// the next layout until LayoutBusy is cleared. One test follows weak references across the reuse
// of object slots, and the last runs the data check over the shipped rules.
TEST(RunRulesTest, ShippedRulesTableHasFourPlayableRowsAndNoOthers) {
  RunRules* rules = CreateObject<RunRules>();
  ASSERT_NE(rules->FindRow(1), nullptr) << "the rules table loads from data";
  DataTable* pieces = rules->Grid->GetPieceTable();
  ASSERT_NE(pieces, nullptr);
  for (uint8_t index = 1; index <= 4; ++index) {
    rules->SelectRow(index);
    const RulesTableRow* row = rules->CurrentRow();
    ASSERT_NE(row, nullptr) << "row " << int(index);
    EXPECT_GE(rules->RowLimitValue(), 2) << "a level has a start and an exit";
    // DivideScore returns the score undivided for 0, so a missing divisor would bank whole scores
    // without any failure at run time.
    EXPECT_NE(row->ScoreDivisor, 0) << "row " << int(index);
    EXPECT_GT(row->TimeBudget, 0.0f);
    for (NameValue name : row->PieceNames)
      EXPECT_NE(pieces->FindRow(name), nullptr) << "row " << int(index) << " names " << name.ToNarrowString();
  }
  EXPECT_EQ(rules->FindRow(0), nullptr) << "the hub has no row";
  EXPECT_EQ(rules->FindRow(5), nullptr) << "no enumerator, no row name";
  Destroy(rules);
  CollectDestroyedObjects();
}

// Each kind of reference the rules keep (a member, a list, a list in the keyed gates, a data
// table): once its object is freed and a new one takes its table slot, the rules never read the
// newcomer as it.
TEST(RunRulesTest, ANewObjectInTheSlotOfAFreedOneIsNeverTakenForTheOneHeld) {
  RunRules* rules = CreateObject<RunRules>();
  // GetEvenIfDestroying also resolves an object that is already being destroyed, so a miss here
  // means the entry no longer refers to the object at all.
  auto listed = [](const DynamicArray<WeakObjectPtr<ObjectBase>>& list, const ObjectBase* object) {
    for (const WeakObjectPtr<ObjectBase>& entry : list)
      if (entry.GetEvenIfDestroying() == object) return true;
    return false;
  };
  // make runs twice per case, for the held object and for its successor, so both have the type the
  // holder expects. The piece table case needs this, as its hold casts the object to DataTable.
  struct HolderCase {
    const char* name;
    std::function<ObjectBase*()> make;
    std::function<void(ObjectBase*)> hold;
    std::function<bool(ObjectBase*)> takes;
  };
  auto plain = [] { return CreateObject<ObjectBase>(); };
  const HolderCase cases[] = {
      {"previous held item", plain, [&](ObjectBase* o) { rules->PreviousHeldItem = o; },
       [&](ObjectBase* o) { return rules->GetItemHolder() == o; }},
      {"start trigger", plain, [&](ObjectBase* o) { rules->StartTrigger = o; },
       [&](ObjectBase* o) { return rules->GetStartTrigger() == o; }},
      {"counter targets", plain, [&](ObjectBase* o) { rules->ViewLists[1].Add(o); },
       [&](ObjectBase* o) { return listed(rules->ViewLists[1], o); }},
      {"gates of a mode", plain, [&](ObjectBase* o) { rules->GatesByMode.FindOrAdd(2).Add(o); },
       [&](ObjectBase* o) { return listed(*rules->GatesByMode.Find(2), o); }},
      {"piece table", [] { return static_cast<ObjectBase*>(CreateObject<DataTable>()); },
       [&](ObjectBase* o) { rules->CurrentPieceTable = static_cast<DataTable*>(o); },
       [&](ObjectBase* o) { return rules->CurrentPieceTable.GetEvenIfDestroying() == o; }},
  };
  for (const HolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBase* target = c.make();
    c.hold(target);
    // Proves that the holder recognises the object in the first place. Without it the final
    // EXPECT_FALSE would also pass for a holder that never resolves anything.
    ASSERT_TRUE(c.takes(target));
    // Read while the object is alive, since nothing may be read from it once it is collected.
    const int32_t slot = target->GetObjectTableIndex();
    Destroy(target);
    // Destroy alone does not free the table slot for reuse; the collection does, so at least one
    // object must go here.
    EXPECT_GT(CollectDestroyedObjects(), 0);
    // Created straight after the collection, so that no other new object can claim the slot first.
    ObjectBase* successor = c.make();
    // The case is only a case when the successor really took the freed slot.
    ASSERT_EQ(successor->GetObjectTableIndex(), slot);
    EXPECT_FALSE(c.takes(successor));
    Destroy(successor);
    CollectDestroyedObjects();
  }
  Destroy(rules);
  CollectDestroyedObjects();
}

TEST(RunRulesTest, WithoutTableOrRowTheAccessorsAnswerNeutrally) {
  RulesFixtureTables t;
  t.rules->SelectRow(3);  // the in-memory table has no rows yet
  EXPECT_EQ(t.rules->CurrentRow(), nullptr);
  EXPECT_FALSE(t.rules->CurrentRowFlag());
  EXPECT_EQ(t.rules->CurrentRowCounter(), 0);
  EXPECT_EQ(t.rules->RowLimitValue(), 0);
  EXPECT_FALSE(t.rules->ShouldOfferExtra());
  t.rules->AdjustCounter(1);  // nothing to write into
  // The flag stays clear because no counter was changed, which leaves RestoreCounter nothing to
  // undo.
  EXPECT_FALSE(t.rules->CounterAdjusted);
  EXPECT_FALSE(t.rules->MarkRowSeen(0));
  EXPECT_FALSE(t.rules->IsModeUnlocked(0));
  EXPECT_FALSE(t.rules->IsModeUnlocked(5));
}

// An unflagged row gives LimitBase + LevelIndex / 2 in integer division, so 3 + (-5 / 2) = 3 - 2 =
// 1. A flagged row gives FlaggedLimitBase + FlaggedLevelIndex held between 0 and the cap: -4 + 2
// becomes 0, and 4 + 30 becomes 10.
TEST(RunRulesTest, RowLimitValue) {
  struct Case {
    bool flagged;
    int32_t limitBase, levelIndex, flaggedBase, flaggedIndex, flaggedCap;
    int32_t expected;
  } cases[] = {
      {false, 3, 5, 0, 0, 0, 5},        // 3 + 5 / 2, no upper bound
      {false, 3, -5, 0, 0, 0, 1},       // the division truncates toward zero
      {true, 0, 0, -4, 2, 10, 0},       // below 0 gives 0
      {true, 0, 0, 4, 3, 10, 7},
      {true, 0, 0, 4, 30, 10, 10},      // never above the cap
  };
  for (const Case& c : cases) {
    RulesFixtureTables t;
    RulesTableRow& row = t.Row(1);
    row.Flagged = c.flagged;
    row.LimitBase = c.limitBase;
    row.LevelIndex = c.levelIndex;
    row.FlaggedLimitBase = c.flaggedBase;
    row.FlaggedLevelIndex = c.flaggedIndex;
    row.FlaggedLimitCap = c.flaggedCap;
    t.rules->SelectRow(1);
    EXPECT_EQ(t.rules->RowLimitValue(), c.expected) << c.limitBase << " " << c.levelIndex << " " << c.flaggedBase;
  }
}

// The value is RoundedBase + 0.2 x the row limit + 0.5 x the counter, rounded with halves going
// up. The limit is the one from RowLimitValue, not the bare LimitBase: in the last case it is 3 +
// 2 / 2 = 4. Rounding halves away from zero would turn -2.5 into -3 and fail the second case.
TEST(RunRulesTest, RowRoundedValueRoundsHalvesUp) {
  struct Case {
    int32_t roundedBase, limitBase, counter, expected;
  } cases[] = {
      {2, 0, 1, 3},    // 2 + 0 + 0.5 = 2.5 -> 3
      {-3, 0, 1, -2},  // -3 + 0.5 = -2.5 -> -2
      {1, 5, 0, 2},    // 1 + 0.2 x 5 = 2
      {0, 3, 2, 2},    // 0.2 x 4 + 1 = 1.8 -> 2
  };
  for (const Case& c : cases) {
    RulesFixtureTables t;
    RulesTableRow& row = t.Row(1);
    row.RoundedBase = c.roundedBase;
    row.LimitBase = c.limitBase;
    row.LevelIndex = c.counter;
    t.rules->SelectRow(1);
    EXPECT_EQ(t.rules->RowRoundedValue(), c.expected) << c.roundedBase << " " << c.limitBase << " " << c.counter;
  }
}

TEST(RunRulesTest, SwitchCountStepScaleAndTheCounterRoundTrip) {
  RulesFixtureTables t;
  RulesTableRow& row = t.Row(2);
  row.RoundedBase = 4;
  row.LimitBase = 8;  // limit 8 at counter 0
  row.SwitchBase = 1;
  row.SwitchCap = 3;
  row.StepFactor = 1.5f;
  t.rules->SelectRow(2);
  // 4 x (8 x 0.25) x 0.1 x 1 + 1 = 1.8 -> 1
  EXPECT_EQ(t.rules->RowSwitchCount(), 1);
  row.SwitchBase = 10;
  EXPECT_EQ(t.rules->RowSwitchCount(), 3) << "capped";
  row.SwitchBase = -10;
  EXPECT_EQ(t.rules->RowSwitchCount(), 0) << "never negative";
  // At counter 0 the scale equals StepFactor itself.
  EXPECT_FLOAT_EQ(t.rules->StepScale(), 1.5f);

  // The largest start is 2^24 - 1, so the step lands on 2^24, the end of the range in which a
  // 32-bit float holds each whole number exactly. The counter has to come back unchanged there
  // too.
  for (int32_t counter : {0, 7, 16777215}) {
    row.LevelIndex = counter;
    t.rules->AdjustCounter(1);
    EXPECT_EQ(row.LevelIndex, counter + 1);
    EXPECT_TRUE(t.rules->CounterAdjusted);
    t.rules->RestoreCounter();
    EXPECT_EQ(row.LevelIndex, counter);
    EXPECT_FALSE(t.rules->CounterAdjusted);
  }
  row.Flagged = 1;
  t.rules->AdjustCounter(3);
  EXPECT_EQ(row.FlaggedLevelIndex, 3) << "a Flagged row counts in its own field";
}

// The row must be unflagged and have OffersExtra set; given both, either ForceExtra or
// ExtraOffered is enough. The last check clears ForceExtra to show that ExtraOffered works alone.
TEST(RunRulesTest, ExtraOnlyOnUnflaggedRowsThatOfferIt) {
  RulesFixtureTables t;
  RulesTableRow& row = t.Row(1);
  t.rules->SelectRow(1);
  row.OffersExtra = 1;
  t.rules->ForceExtra = 1;
  EXPECT_TRUE(t.rules->ShouldOfferExtra());
  row.Flagged = 1;
  EXPECT_FALSE(t.rules->ShouldOfferExtra()) << "whatever ForceExtra says";
  row.Flagged = 0;
  row.OffersExtra = 0;
  EXPECT_FALSE(t.rules->ShouldOfferExtra());
  row.OffersExtra = 1;
  t.rules->ForceExtra = 0;
  t.rules->ExtraOffered = 1;
  EXPECT_TRUE(t.rules->ShouldOfferExtra());
}

TEST(RunRulesTest, SelectRowOutsideOneToFourKeepsThePieceTable) {
  RulesFixtureTables t;
  DataTable* other = CreateObject<DataTable>(t.rules);
  // Tables are stored from 0 and rows count from 1, so slot 1 belongs to row 2. The table is
  // chosen although the fixture was never asked for a row 2.
  t.rules->PieceTables[1] = other;
  t.rules->SelectRow(2);
  EXPECT_EQ(t.rules->CurrentPieceTable, other);
  for (uint8_t index : {0, 5}) {
    t.rules->SelectRow(index);
    // The index is stored even when it is out of range; the piece table alone stays as it was.
    EXPECT_EQ(t.rules->RowIndex, index);
    EXPECT_EQ(t.rules->CurrentPieceTable, other);
  }
}

TEST(RunRulesTest, MarkRowSeenSetsTheRowOnce) {
  RulesFixtureTables t;
  // Asking the fixture for the row is what creates it. MarkRowSeen takes its own index, so no
  // selection is needed.
  t.Row(4);
  EXPECT_TRUE(t.rules->MarkRowSeen(4));
  EXPECT_EQ(t.Row(4).SeenOnce, 1);
  // The result tells whether the row exists, not whether the mark is new, so a second call still
  // answers true.
  EXPECT_TRUE(t.rules->MarkRowSeen(4));
}

// The random extra: min(counter + 0.2, 1) x ExtraChance against the first fraction the layout
// draws. Chances just above and below that fraction pin the factor.
TEST(RunRulesTest, ExtraChanceIsAFifthAtCounterZeroAndFullFromCounterOne) {
  // Looks for a seed whose first fraction is at least 0.1. With a draw near zero, the 2 percent
  // steps around it would be too small to tell apart reliably.
  uint32_t kSeed = 0;
  float fraction = 0.0f;
  while (fraction < 0.1f) {
    PlatformSrand(++kSeed);
    fraction = PlatformRandFraction();
  }
  struct Case {
    int32_t counter;
    float factor;  // the expected share of ExtraChance
  } cases[] = {{0, 0.2f}, {1, 1.0f}, {4, 1.0f}};
  for (const Case& c : cases) {
    for (const float scale : {1.02f, 0.98f}) {
      RulesFixtureTables t;
      RulesTableRow& row = t.Row(1);
      row.LimitBase = 1;
      row.LevelIndex = c.counter;
      // Dividing by the factor makes the effective chance equal to the fraction times the scale.
      // For a fraction of 0.5 at counter 0, ExtraChance is 2.55 or 2.45, and a fifth of that is
      // 0.51 or 0.49, one on each side of the draw.
      row.ExtraChance = fraction / c.factor * scale;
      t.rules->SelectRow(1);
      // Seeded directly before the layout, so that its first draw repeats the fraction found
      // above. A draw in between would shift the sequence.
      PlatformSrand(kSeed);
      t.rules->LayOutLevel();
      EXPECT_EQ(t.rules->ExtraOffered, scale > 1.0f) << "counter " << c.counter << " scale " << scale;
    }
  }
}

TEST(RunRulesTest, LayoutsAlternateBetweenTwoHeights) {
  RulesFixtureTables t;
  t.Row(1).LimitBase = 1;
  t.rules->SelectRow(1);
  float heights[3];
  for (float& height : heights) {
    t.rules->LayOutLevel();
    height = t.rules->Grid->Origin.z;
    EXPECT_EQ(t.rules->Grid->Layout.Cells[0].Corner.z, height);
    // Cleared by hand to stand for a finished layout. Otherwise the next call would return at once
    // and the height would not change.
    t.rules->Grid->LayoutBusy = 0;
  }
  // Either height may come first, so the other two are judged relative to it.
  EXPECT_TRUE(heights[0] == 40000.0f || heights[0] == 50000.0f);
  EXPECT_EQ(heights[1], heights[0] == 40000.0f ? 50000.0f : 40000.0f);
  EXPECT_EQ(heights[2], heights[0]);
}

TEST(RunRulesTest, LayOutLevelRefusesWhileALayoutIsBusy) {
  RulesFixtureTables t;
  t.Row(1).LimitBase = 3;
  t.rules->SelectRow(1);
  t.rules->LayOutLevel();
  ASSERT_TRUE(t.rules->Grid->LayoutBusy);
  const float height = t.rules->Grid->Origin.z;
  t.rules->LayOutLevel();
  // A second layout that ran would have switched to the other height, so an equal height proves
  // the refusal.
  EXPECT_EQ(t.rules->Grid->Origin.z, height) << "the second call returned at once";
  Vector3 start;
  t.rules->GetLevelStartPosition(start);
  EXPECT_EQ(start.x, 30500.0f);
  EXPECT_EQ(start.y, 30500.0f);
  EXPECT_EQ(start.z, height + kStartHeightOffset);
}

}  // namespace

namespace {

TEST(RulesDataCheckTest, ShippedRulesDataPasses) {
  std::vector<std::string> problems;
  EXPECT_TRUE(CheckRulesData(problems));
  // Each problem becomes a failure of its own, so one run lists them all.
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

}  // namespace
