// The shipped level pieces against the shipped tables: every level file a laid-out level can ask
// for is there, each piece kind has a variant for every side set, and a missing file is an error
// that names the row while the other pieces go on.
#include <gtest/gtest.h>

#include <string>

#include "game/base/SpawnFromTemplates.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/assets/AssetFolderListing.h"
#include "runtime/platform/Random.h"
#include "tests/game/central/RulesTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

bool Shipped(const WideText& folder, const WideText& name) {
  WideText path;
  return ComposeLevelPath(folder, name, path) && LevelFileExists(path);
}

TEST(LevelTilesDataTest, EveryLevelFileALayoutAsksForIsShipped) {
  LogCapture log;
  for (uint8_t rowIndex = 1; rowIndex <= 4; ++rowIndex) {
    for (uint32_t seed = 0; seed < 25; ++seed) {
      RunRules* rules = CreateObject<RunRules>();
      RulesTableRow* row = rules->FindRow(rowIndex);
      ASSERT_NE(row, nullptr);
      row->LevelIndex = static_cast<int32_t>(seed % 7);
      rules->SelectRow(rowIndex);
      rules->ForceExtra = seed % 2;
      PlatformSrand(seed);
      rules->LayOutLevel();
      const LevelCellGrid& grid = *rules->Grid;
      ASSERT_EQ(grid.PieceList.Num(), grid.Pieces.Num());
      for (const LevelTileRecord& piece : grid.PieceList) {
        EXPECT_TRUE(Shipped(piece.Folder, piece.ChosenName))
            << "row " << int(rowIndex) << " seed " << seed << ": '" << piece.ChosenName.ToUtf8() << "' for kind "
            << piece.RowName.ToNarrowString();
      }
      EXPECT_EQ(grid.PieceList[0].ChosenName, WideText(u"Start"));
      // A middle piece's walls (the parts of its name after the kind) face only sides where it
      // borders nothing.
      for (int32_t i = 1; i + 2 < grid.PieceList.Num(); ++i) {
        const LevelTileRecord& piece = grid.PieceList[i];
        std::u16string sides;
        for (const WideText& token : piece.SideTokens) sides += std::u16string(token.View()) + u" ";
        const std::u16string name(piece.ChosenName.View());
        for (size_t at = name.find(u'_'); at != std::u16string::npos;) {
          const size_t next = name.find(u'_', at + 1);
          const std::u16string part = name.substr(at + 1, next == std::u16string::npos ? next : next - at - 1);
          EXPECT_NE(sides.find(part + u" "), std::u16string::npos)
              << piece.ChosenName.ToUtf8() << " has a wall where it joins the level";
          at = next;
        }
      }
      EXPECT_EQ(grid.PassCount, 1);
      Destroy(rules);
      CollectDestroyedObjects();
    }
  }
  EXPECT_EQ(log.Count(LogVerbosity::Error), 0);
  EXPECT_EQ(log.Count(LogVerbosity::Warning), 0);
}

TEST(LevelTilesDataTest, ManySeedsOfEveryRowRebuildOnlyFromShippedFiles) {
  // The whole walk and rebuild of a run's first level, as the game lays it out, over many seeds:
  // the exit may join the level on more than one side (beside the level's furthest cell), and
  // each such exit must be shipped too.
  LogCapture log;
  for (uint8_t rowIndex = 1; rowIndex <= 4; ++rowIndex) {
    for (uint32_t seed = 0; seed < 3000; ++seed) {
      RunRules* rules = CreateObject<RunRules>();
      RulesTableRow* row = rules->FindRow(rowIndex);
      ASSERT_NE(row, nullptr);
      row->LevelIndex = 0;
      row->Flagged = 0;
      rules->SelectRow(rowIndex);
      rules->ForceExtra = seed % 2;
      PlatformSrand(seed);
      rules->LayOutLevel();
      const LevelCellGrid& grid = *rules->Grid;
      ASSERT_EQ(grid.PieceList.Num(), rules->RowLimitValue()) << "row " << int(rowIndex) << " seed " << seed;
      for (const LevelTileRecord& piece : grid.PieceList) {
        ASSERT_TRUE(Shipped(piece.Folder, piece.ChosenName))
            << "row " << int(rowIndex) << " seed " << seed << ": '" << piece.ChosenName.ToUtf8() << "'";
      }
      const WideText& exit = grid.PieceList.Last().ChosenName;
      ASSERT_TRUE(exit.View().starts_with(u"Exit")) << "row " << int(rowIndex) << " seed " << seed;
      Destroy(rules);
    }
    CollectDestroyedObjects();
  }
  EXPECT_EQ(log.Count(LogVerbosity::Error), 0);
}

TEST(LevelTilesDataTest, EveryKindHasAPlainVariantAndEveryExitSideSet) {
  const std::vector<std::u16string> names = ListAssetNamesInFolder(u"/Data/tiles");
  auto has = [&](const std::u16string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  for (const char16_t* name : {u"Cell", u"Block", u"Hall", u"Start", u"Gate", u"Exit_Bot_Rgt_Top",
                               u"Exit_Lft_Rgt_Top", u"Exit_Lft_Bot_Top", u"Exit_Lft_Bot_Rgt"})
    EXPECT_TRUE(has(name)) << std::string(name, name + std::char_traits<char16_t>::length(name));
  EXPECT_TRUE(ListAssetNamesInFolder(u"/Data/../tiles").empty()) << "a folder path may not climb out";
  EXPECT_TRUE(ListAssetNamesInFolder(u"/etc").empty());
}

TEST(LevelTilesDataTest, AMissingLevelFileIsAnErrorNamingTheRowAndTheRestGoOn) {
  RulesFixtureTables t;
  RulesTableRow& row = t.Row(3);
  row.LimitBase = 6;
  t.rules->SelectRow(3);
  auto* start = static_cast<LevelTileRecord*>(t.pieceTable->FindRow(NameValue(u"C")));
  start->FirstPieceName = u"NoSuchStart";
  t.rules->Grid->LayoutOnly = false;
  LogCapture log;
  PlatformSrand(4);
  t.rules->LayOutLevel();
  EXPECT_EQ(log.Count(LogVerbosity::Error), 1);
  EXPECT_EQ(log.CountErrors("rules row Row3, piece 'C': no level file 'NoSuchStart'"), 1);
  EXPECT_TRUE(t.rules->Grid->SpawnQueue.IsEmpty()) << "the other pieces were served";

  WideText path;
  EXPECT_FALSE(ComposeLevelPath(WideText(u".."), WideText(u"Cell"), path));
  EXPECT_FALSE(ComposeLevelPath(WideText(u"tiles"), WideText(u"../../etc/passwd"), path));
  EXPECT_FALSE(ComposeLevelPath(WideText(u"/abs"), WideText(u"Cell"), path));
  EXPECT_FALSE(ComposeLevelPath(WideText(u"tiles"), WideText(u""), path));
  ASSERT_TRUE(ComposeLevelPath(WideText(u""), WideText(u"Cell"), path)) << "an empty folder is the data root";
  EXPECT_EQ(path, WideText(u"/Data/Cell"));
  ASSERT_TRUE(ComposeLevelPath(WideText(u"tiles"), WideText(u"Cell"), path));
  EXPECT_EQ(path, WideText(u"/Data/tiles/Cell"));
}

}  // namespace
