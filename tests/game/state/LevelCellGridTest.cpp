// LevelCellGrid: the grid's queries with the figures of its contract, and the layout walk's
// rules over many seeds (the walk's draws are not fixed here, only what every walk must keep).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "game/central/RunRules.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "tests/game/central/RulesTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class LevelCellGridTest : public ::testing::Test {
 protected:
  void SetUp() override { grid().Reset(); }
  LevelCellGrid& grid() { return *tables_.rules->Grid; }
  LevelCell* At(int32_t column, int32_t row) { return grid().CellAt(column, row); }
  static std::set<std::pair<int, int>> Coordinates(const LevelCellGrid::CellList& cells) {
    std::set<std::pair<int, int>> out;
    for (const LevelCell* cell : cells) out.insert({cell->Column, cell->Row});
    return out;
  }
  RulesFixtureTables tables_;
};

TEST_F(LevelCellGridTest, ResetMakesSixtyBySixtyFreeCellsRowMajor) {
  grid().Origin.z = 50000.0f;
  grid().Layout.Cells[7].Label = u"x";
  grid().Reset();
  EXPECT_EQ(grid().Layout.Columns, 60);
  EXPECT_EQ(grid().Layout.Rows, 60);
  EXPECT_EQ(grid().Layout.CellSize, 1000.0f);
  ASSERT_EQ(grid().Layout.Cells.Num(), 3600);
  for (int32_t index : {0, 7, 59, 60, 1830, 3599}) {
    const LevelCell& cell = grid().Layout.Cells[index];
    EXPECT_EQ(cell.Index, index);
    EXPECT_EQ(cell.Column, index % 60);
    EXPECT_EQ(cell.Row, index / 60);
    EXPECT_EQ(cell.Corner, (Vector3{cell.Column * 1000.0f, cell.Row * 1000.0f, 50000.0f}));
    EXPECT_TRUE(cell.IsFree());
  }
  EXPECT_EQ(At(30, 30), &grid().Layout.Cells[30 * 60 + 30]) << "the centre";
  EXPECT_EQ(At(60, 0), nullptr);
  EXPECT_EQ(At(0, -1), nullptr);
}

TEST_F(LevelCellGridTest, NeighboursInOrderWithFreeOnlyAndDiagonals) {
  EXPECT_EQ(Coordinates(grid().GetCellItems(At(0, 0), false, true)),
            (std::set<std::pair<int, int>>{{1, 0}, {0, 1}, {1, 1}}))
      << "a corner with diagonals has three";
  At(9, 10)->Label = u"C_910";   // left
  At(11, 11)->Label = u"C_1111";  // a diagonal
  const LevelCellGrid::CellList free = grid().GetCellItems(At(10, 10), true, true);
  ASSERT_EQ(free.Num(), 7);
  EXPECT_EQ(free[0], At(11, 10)) << "right, the labelled left one left out";
  EXPECT_EQ(free[1], At(10, 9));
  EXPECT_EQ(free[2], At(10, 11));
  EXPECT_EQ(free[3], At(9, 9));
  EXPECT_EQ(free[4], At(11, 11)) << "a labelled diagonal is kept";
  EXPECT_TRUE(grid().GetCellItems(nullptr, false, true).IsEmpty());
}

TEST_F(LevelCellGridTest, NearestFreeNeighbourKeepsTheEarlierOnATie) {
  // (9, 10) and (11, 10) are equally far from a point straight above (10, 10)'s corner.
  EXPECT_EQ(grid().FindNearestInCell(At(10, 10), Vector3{10000.0f, 10000.0f, 0.0f}), At(9, 10));
  At(9, 10)->Label = u"B_910";
  EXPECT_EQ(grid().FindNearestInCell(At(10, 10), Vector3{10000.0f, 10000.0f, 0.0f}), At(11, 10));
  EXPECT_EQ(grid().FindNearestInCell(At(10, 10), Vector3{10000.0f, 10000.0f, 1.0e6f}), nullptr)
      << "nothing nearer than the maximum";
}

TEST_F(LevelCellGridTest, ExtremeEntryKeepsTheFirstOnTies) {
  LevelCellGrid::CellList cells;
  cells.Add(At(5, 1));
  cells.Add(At(5, 2));
  cells.Add(At(3, 9));
  EXPECT_EQ(LevelCellGrid::PickExtremeEntry(cells, 1, 0), At(5, 1));
  EXPECT_EQ(LevelCellGrid::PickExtremeEntry(cells, -1, 0), At(3, 9));
  EXPECT_EQ(LevelCellGrid::PickExtremeEntry(cells, 0, 1), At(3, 9));
  EXPECT_EQ(LevelCellGrid::PickExtremeEntry(cells, 0, -1), At(5, 1));
}

TEST_F(LevelCellGridTest, TracePathBlocks) {
  // A step up from (10, 9) to (10, 10): the 3 x 3 block in the contract's order.
  const LevelCellGrid::CellList big = grid().TracePath(At(10, 9), At(10, 10), 2);
  const std::pair<int, int> order[9] = {{10, 10}, {10, 11}, {11, 10}, {11, 11}, {11, 12},
                                        {12, 11}, {10, 12}, {12, 10}, {12, 12}};
  ASSERT_EQ(big.Num(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ((std::pair<int, int>{big[i]->Column, big[i]->Row}), order[i]) << i;
  // A step left: the 2 x 2 block grows left and down.
  EXPECT_EQ(Coordinates(grid().TracePath(At(10, 10), At(9, 10), 1)),
            (std::set<std::pair<int, int>>{{9, 10}, {9, 9}, {8, 10}, {8, 9}}));
  EXPECT_TRUE(grid().TracePath(At(1, 1), At(0, 1), 1).IsEmpty()) << "a cell outside the grid";
  EXPECT_TRUE(grid().TracePath(At(58, 57), At(58, 58), 2).IsEmpty());
  const Vector3 mean = grid().AveragePosition(grid().TracePath(At(10, 9), At(10, 10), 1));
  EXPECT_EQ(mean.x, 11000.0f);
  EXPECT_EQ(mean.y, 11000.0f);
}

TEST_F(LevelCellGridTest, LabelsAndPieceRecords) {
  EXPECT_EQ(grid().DescribeEntry(At(31, 7), WideText(u"H")), WideText(u"H_317"));
  EXPECT_EQ(At(31, 7)->Label, WideText(u"H_317"));
  EXPECT_EQ(MakeCellText(*At(3, 17)), WideText(u"317")) << "cell texts may coincide; the map merges them";

  grid().SpawnNamedObject(NameValue(u"C"), WideText(u"abc"), Vector3{2000.0f, 3000.0f, 40000.0f});
  grid().SpawnNamedObject(NameValue(u"B"), WideText(u"ABC"), Vector3{4000.0f, 5000.0f, 40000.0f});
  ASSERT_EQ(grid().Pieces.Num(), 1) << "labels that differ only in case are one record";
  const LevelTileRecord* record = grid().Pieces.Find(WideText(u"abc"));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->RowName, NameValue(u"B")) << "the second replaces the first";
  EXPECT_EQ(record->Position.x, 4000.0f) << "blocks stay where they are asked";

  grid().SpawnNamedObject(NameValue(u"C"), WideText(u"23"), Vector3{2000.0f, 3000.0f, 40000.0f});
  EXPECT_EQ(grid().Pieces.Find(WideText(u"23"))->Position, (Vector3{2500.0f, 3500.0f, 40000.0f}))
      << "single cells are recorded at their centre";

  LogCapture log;
  tables_.rules->SelectRow(3);
  grid().SpawnNamedObject(NameValue(u"Tower"), WideText(u"99"), Vector3{});
  EXPECT_EQ(grid().Pieces.Num(), 2) << "an unknown piece records nothing";
  EXPECT_EQ(log.CountErrors("rules row Row3: piece 'Tower'"), 1) << "the error names the row";
}

TEST_F(LevelCellGridTest, OpenSidesOfACellAndABlock) {
  // A single cell at (20, 20) with a neighbour on its right; a 2 x 2 block at (30..31, 30..31)
  // with a neighbour left of its top row.
  grid().DescribeEntry(At(20, 20), WideText(u"C"));
  grid().DescribeEntry(At(21, 20), WideText(u"C"));
  grid().SpawnNamedObject(NameValue(u"C"), WideText(u"2020"), At(20, 20)->Corner);
  for (auto [c, r] : {std::pair{30, 30}, {31, 30}, {30, 31}, {31, 31}}) At(c, r)->Label = u"B_3030";
  At(29, 31)->Label = u"C_2931";
  grid().SpawnNamedObject(NameValue(u"B"), WideText(u"3030"), Vector3{31000.0f, 31000.0f, 0.0f});
  grid().CollectOpenSides();

  const LevelTileRecord& cell = *grid().Pieces.Find(WideText(u"2020"));
  ASSERT_EQ(cell.SideTokens.Num(), 3);
  EXPECT_EQ(cell.SideTokens[0], WideText(u"Lft"));
  EXPECT_EQ(cell.SideTokens[1], WideText(u"Bot"));
  EXPECT_EQ(cell.SideTokens[2], WideText(u"Top"));
  EXPECT_EQ(BuildPieceName(cell, nullptr), WideText(u"Exit_Lft_Bot_Top"));
  DynamicArray<WideText> extras{WideText(u"ExitXtra_Lft_Bot_Top"), WideText(u"ExitXtra_Bot_Rgt_Top")};
  EXPECT_EQ(BuildPieceName(cell, &extras), WideText(u"ExitXtra_Lft_Bot_Top"));
  // An extra exit fits only with exactly the piece's open sides: one with a further wall would
  // close a side where the exit joins the level.
  LevelTileRecord corner = cell;
  corner.SideTokens = {WideText(u"Lft"), WideText(u"Bot")};
  DynamicArray<WideText> more{WideText(u"ExitXtra_Lft_Bot_Top"), WideText(u"ExitXtra_Lft_Bot_Rgt"),
                              WideText(u"ExitXtra_Lft_Bot"), WideText(u"ExitXtra_Top_Lft_Bot")};
  for (uint32_t seed = 0; seed < 8; ++seed) {
    PlatformSrand(seed);
    EXPECT_EQ(BuildPieceName(corner, &more), WideText(u"ExitXtra_Lft_Bot")) << "seed " << seed;
  }
  more.RemoveAt(2);
  EXPECT_EQ(BuildPieceName(corner, &more), WideText(u"Exit_Lft_Bot")) << "no extra fits: the plain exit";

  const LevelTileRecord& block = *grid().Pieces.Find(WideText(u"3030"));
  std::u16string joined;
  for (const WideText& token : block.SideTokens) joined += token.View();
  EXPECT_EQ(joined, u"BL2BB1BB2BR1BR2BT1BT2") << "the upper left side borders a piece";
}

TEST_F(LevelCellGridTest, SpawnTransformFacesTheSideAPieceJoinsBy) {
  grid().SetPieceTransform(WideText(u"Exit_Bot_Rgt_Top"), Vector3{1000.0f, 1000.0f, 5.0f});
  EXPECT_EQ(grid().SpawnYaw, 180.0f) << "joined on the left";
  EXPECT_NEAR(grid().SpawnLocation.x, 1000.0f - kSpawnForwardDistance, 0.01f);
  EXPECT_EQ(grid().TransformSet, 0);
  grid().SetPieceTransform(WideText(u"Cell"), Vector3{});
  EXPECT_EQ(grid().SpawnYaw, 180.0f) << "an unmarked name keeps the rotation";
}

// A walk on row r of the in-memory table with the given piece names and limit.
struct WalkResult {
  DynamicArray<LayoutSpawnRequest> requests;
  int32_t placed = 0;
};
WalkResult Walk(uint8_t rowIndex, std::initializer_list<const char16_t*> names, int32_t limit, uint32_t seed,
                bool flagged = false) {
  RulesFixtureTables t;
  RulesTableRow& row = t.Row(rowIndex);
  for (const char16_t* name : names) row.PieceNames.Add(NameValue(name));
  row.Flagged = flagged;
  row.LimitBase = limit;
  row.FlaggedLimitBase = limit;
  row.FlaggedLimitCap = limit;
  t.rules->SelectRow(rowIndex);
  PlatformSrand(seed);
  t.rules->LayOutLevel();
  return {t.rules->Grid->LayoutRequests, t.rules->Grid->PlacedPieceCount};
}

TEST(LevelLayoutWalkTest, LimitOfOneOrLessPlacesOnlyTheStartPiece) {
  for (int32_t limit : {1, 0, -3}) {
    const WalkResult walk = Walk(1, {u"H", u"B"}, limit, 3);
    ASSERT_EQ(walk.requests.Num(), 1) << limit;
    EXPECT_EQ(walk.requests[0].PieceName, WideText(LevelGridText::StartPiece));
    EXPECT_EQ(walk.requests[0].CellText, WideText(u"3030"));
    EXPECT_EQ(walk.placed, 1);
  }
}

bool Touches(const LayoutSpawnRequest& a, int32_t column, int32_t row) {
  return std::abs(a.Column - column) <= 1 && std::abs(a.Row - row) <= 1;
}

TEST(LevelLayoutWalkTest, LastPieceIsNeverNextToTheCentreOrTheMark) {
  int completed = 0;
  for (uint32_t seed = 0; seed < 150; ++seed) {
    const int32_t limit = 5 + static_cast<int32_t>(seed % 5);
    const WalkResult walk = Walk(seed % 2 ? 1 : 2, {}, limit, seed);
    const int32_t n = walk.requests.Num();
    // A walk whose last piece has no place left ends at the bound without it.
    if (n < limit) continue;
    ++completed;
    const LayoutSpawnRequest& last = walk.requests[n - 1];
    const LayoutSpawnRequest& mark = walk.requests[n - 2];
    EXPECT_EQ(last.PieceName, WideText(LevelGridText::LastPiece));
    EXPECT_FALSE(Touches(last, 30, 30)) << "seed " << seed;
    EXPECT_FALSE(Touches(last, mark.Column, mark.Row)) << "seed " << seed;
  }
  EXPECT_GT(completed, 100);
}

// A walk placed every piece, and its last one lies beside a cell of the level (not beside the
// centre or the mark).
void ExpectCompleteWithLastBesideTheLevel(LevelCellGrid& grid, int32_t limit, const std::string& where) {
  const DynamicArray<LayoutSpawnRequest>& requests = grid.LayoutRequests;
  ASSERT_EQ(requests.Num(), limit) << where;
  const LayoutSpawnRequest& last = requests.Last();
  EXPECT_EQ(last.PieceName, WideText(LevelGridText::LastPiece)) << where;
  EXPECT_FALSE(Touches(last, 30, 30)) << where;
  bool beside = false;
  for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    const LevelCell* next = grid.CellAt(last.Column + dc, last.Row + dr);
    beside = beside || (next && !next->IsFree());
  }
  EXPECT_TRUE(beside) << where;
}

TEST(LevelLayoutWalkTest, EveryLevelOfTheShippedFirstRowGetsItsLastPiece) {
  // A level that grows to one side of the centre leaves the centre extreme in two directions,
  // and the mark at its far corner can take the other two: beyond every extreme cell the last
  // piece would touch the centre or the mark. It then goes beside the furthest cell that allows
  // it (about one level in 200 of the shipped first row).
  LogCapture log;
  for (uint32_t seed = 0; seed < 800; ++seed) {
    RunRules* rules = CreateObject<RunRules>();
    rules->Grid->LayoutOnly = true;
    ASSERT_NE(rules->FindRow(1), nullptr);
    rules->SelectRow(1);
    PlatformSrand(seed);
    rules->LayOutLevel();
    ExpectCompleteWithLastBesideTheLevel(*rules->Grid, rules->RowLimitValue(), "row 1, seed " + std::to_string(seed));
    Destroy(rules);
  }
  CollectDestroyedObjects();
  EXPECT_EQ(log.Count(LogVerbosity::Warning, "ended after"), 0);
}

TEST(LevelLayoutWalkTest, NamesWithNoLegalPlaceLeftYieldToTheVariants) {
  // Row 4's names are three 3 x 3 and three 2 x 2 blocks; with this seed the level's third
  // layout has blocks left that the same-kind test keeps away from every reachable cell.
  LogCapture log;
  RunRules* rules = CreateObject<RunRules>();
  LevelCellGrid& grid = *rules->Grid;
  grid.LayoutOnly = true;
  RulesTableRow* row = rules->FindRow(4);
  ASSERT_NE(row, nullptr);
  row->LevelIndex = 0;
  row->Flagged = 0;
  PlatformSrand(696);
  rules->SelectRow(4);
  grid.ResetSpawnedPools(true, false);
  for (int k = 1; k <= 3; ++k) {
    if (k > 1) {
      grid.LayoutBusy = 0;
      rules->CounterAdjusted = 0;
      rules->AdjustCounter(1);
    }
    rules->LayOutLevel();
    ExpectCompleteWithLastBesideTheLevel(grid, rules->RowLimitValue(), "row 4, seed 696, layout " + std::to_string(k));
  }
  EXPECT_EQ(log.Count(LogVerbosity::Warning, "ended after"), 0);
  Destroy(rules);
  CollectDestroyedObjects();
}

TEST(LevelLayoutWalkTest, ALastPieceWithNoPlaceLeftEndsTheWalkAtTheBound) {
  // Row 2 with four pieces: the first two fill (31, 30) and (31, 31) next to the centre, and
  // every cell beyond the level then touches the centre or the mark.
  LogCapture log;
  const WalkResult walk = Walk(2, {u"C", u"C"}, 4, 1);
  EXPECT_EQ(walk.requests.Num(), 3);
  EXPECT_EQ(log.Count(LogVerbosity::Warning, "layout of rules row 2 ended after"), 1);
}

// The cells the same-kind test looks at around a target: its orthogonal neighbours and the
// orthogonal neighbours of its diagonals.
bool InTestedCells(int32_t dc, int32_t dr) {
  const int32_t a = std::abs(dc), b = std::abs(dr);
  return (a + b == 1) || (a == 2 && b == 1) || (a == 1 && b == 2);
}

TEST(LevelLayoutWalkTest, NoTwoPiecesOfAKindInsideTheTestedCellsOnRowsOtherThanTwo) {
  for (uint32_t seed = 0; seed < 60; ++seed) {
    const uint8_t rowIndex = seed % 3 == 0 ? 1 : (seed % 3 == 1 ? 3 : 4);
    RulesFixtureTables t;
    RulesTableRow& row = t.Row(rowIndex);
    for (const char16_t* name : {u"H", u"H", u"B", u"B", u"C", u"C", u"C"}) row.PieceNames.Add(NameValue(name));
    row.LimitBase = 16;
    t.rules->SelectRow(rowIndex);
    PlatformSrand(seed);
    t.rules->LayOutLevel();
    const LevelCellGrid& grid = *t.rules->Grid;
    const int32_t n = grid.LayoutRequests.Num();
    // The start piece and the last two are placed without the test.
    for (int32_t j = 1; j < n - 2; ++j) {
      const LayoutSpawnRequest& later = grid.LayoutRequests[j];
      for (int32_t i = 1; i < j; ++i) {
        const LayoutSpawnRequest& earlier = grid.LayoutRequests[i];
        if (!(earlier.PieceName == later.PieceName)) continue;
        const WideText label = grid.Layout.Cells[earlier.Row * grid.Layout.Columns + earlier.Column].Label;
        for (const LevelCell& cell : grid.Layout.Cells) {
          if (!(cell.Label == label)) continue;
          EXPECT_FALSE(InTestedCells(cell.Column - later.Column, cell.Row - later.Row))
              << "seed " << seed << ": " << later.PieceName.ToUtf8() << " " << later.CellText.ToUtf8() << " near "
              << label.ToUtf8();
        }
      }
    }
  }
}

TEST(LevelLayoutWalkTest, RowTwoGrowsFromItsAnchorsInTurnWithoutTheSameKindTest) {
  // Flagged, so only the last piece is special: pieces 1 to 5 are single cells. The first
  // attempt grows from the centre, which hands over to the next anchor at once; that anchor
  // takes its three free neighbours within its six attempts, then the next anchor follows.
  for (uint32_t seed = 0; seed < 40; ++seed) {
    const WalkResult walk = Walk(2, {u"C", u"C", u"C", u"C", u"C", u"C"}, 7, seed, true);
    ASSERT_EQ(walk.requests.Num(), 7) << seed;
    const auto& r = walk.requests;
    EXPECT_TRUE(Touches(r[1], 30, 30));
    for (int i = 2; i <= 4; ++i) {
      EXPECT_EQ(std::abs(r[i].Column - r[1].Column) + std::abs(r[i].Row - r[1].Row), 1)
          << "seed " << seed << ": piece " << i << " grows from the first anchor";
    }
    EXPECT_EQ(std::abs(r[5].Column - r[2].Column) + std::abs(r[5].Row - r[2].Row), 1)
        << "seed " << seed << ": the next anchor after six attempts";
  }
}

TEST(LevelLayoutWalkTest, FullGridEndsAtTheBoundWithOneWarning) {
  LogCapture log;
  const WalkResult walk = Walk(1, {}, 4000, 11);
  EXPECT_LT(walk.requests.Num(), 4000);
  EXPECT_GT(walk.requests.Num(), 1) << "the pieces placed so far stay";
  EXPECT_EQ(log.Count(LogVerbosity::Warning), 1);
  EXPECT_EQ(log.Count(LogVerbosity::Warning, "layout of rules row 1 ended after 20000 attempts"), 1);
}

TEST(LevelLayoutWalkTest, TheRowsNamesComeFirstEachOnce) {
  for (uint32_t seed = 0; seed < 20; ++seed) {
    const WalkResult walk = Walk(1, {u"H", u"B"}, 6, seed);
    ASSERT_EQ(walk.requests.Num(), 6);
    std::set<std::u16string> first{std::u16string(walk.requests[1].PieceName.View()),
                                   std::u16string(walk.requests[2].PieceName.View())};
    EXPECT_EQ(first, (std::set<std::u16string>{u"H", u"B"})) << "seed " << seed;
  }
}

}  // namespace

namespace {

TEST(LevelCellGridVariantTest, RandomPiecesComeFromTheTableAndRowTwoFromItsFixedNames) {
  struct Case {
    uint8_t rowIndex;
    float singleShare;  // the share of single cells our thresholds give
  } cases[] = {{1, 0.5f}, {2, 0.8f}, {4, 0.5f}};
  for (const Case& c : cases) {
    RulesFixtureTables t;
    t.rules->SelectRow(c.rowIndex);
    PlatformSrand(123);
    int single = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
      const NameValue name = t.rules->Grid->PickRandomVariant();
      ASSERT_TRUE(name == NameValue(u"C") || name == NameValue(u"B") || name == NameValue(u"H"))
          << name.ToNarrowString();
      single += name == NameValue(u"C");
    }
    EXPECT_NEAR(static_cast<float>(single) / kDraws, c.singleShare, 0.03f) << "row " << int(c.rowIndex);
  }
}

}  // namespace
