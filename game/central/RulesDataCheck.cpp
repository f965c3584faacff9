#include "game/central/RulesDataCheck.h"

#include <filesystem>

#include "game/central/RunRules.h"
#include "game/base/SpawnFromTemplates.h"
#include "game/library/FixedDataPaths.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataTable.h"
#include "runtime/engine/CheckDataUtilityCmd.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Paths.h"

namespace {

// The data file of a table's object path, for the front of its problem lines.
std::string FileOf(std::u16string_view objectPath) {
  std::filesystem::path file;
  if (!MapObjectPathToDataFile(objectPath, file)) return std::string(objectPath.begin(), objectPath.end());
  return file.string();
}

void CheckLevelFile(const std::string& where, const LevelTileRecord& piece, const NameValue kind, const WideText& name,
                    std::vector<std::string>& problems) {
  WideText path;
  if (!ComposeLevelPath(piece.Folder, name, path) || !LevelFileExists(path)) {
    problems.push_back(where + "level-piece table row '" + kind.ToNarrowString() + "': no level file '" +
                       name.ToUtf8() + "' in '" + piece.Folder.ToUtf8() + "'");
  }
}

// A piece folder is one plain folder name under data/: no path of its own, nothing outside.
bool IsPlainFolderName(const std::u16string_view folder) {
  if (folder.empty() || folder == u"." || folder == u"..") return false;
  for (char16_t c : folder)
    if (c == u'/' || c == u'\\' || c == u':' || c < 0x20) return false;
  return true;
}

const bool gRulesDataCheckSet =
    (SetGameDataCheck([](std::vector<std::string>& problems) {
       CheckRulesData(problems);
       CheckFixedDataPaths(problems);
     }),
     true);

}  // namespace

DynamicArray<LevelTileRecord> ExitSideSets(const LevelTileRecord& piece) {
  DynamicArray<LevelTileRecord> sets;
  const char16_t* sides[4] = {u"Lft", u"Bot", u"Rgt", u"Top"};  // in the order the grid lists them
  for (int open = 0; open < 15; ++open) {  // 15: all four open never happens (one side joins)
    LevelTileRecord& exit = sets[sets.Add(piece)];
    exit.SideTokens.Empty();
    for (int side = 0; side < 4; ++side)
      if (open & (1 << side)) exit.SideTokens.Add(WideText(sides[side]));
  }
  return sets;
}

void CheckLevelPieceRows(const DataTable& pieces, std::vector<std::string>& problems) {
  const std::string piecesFile = FileOf(LevelGridText::PieceTablePath) + ": ";
  for (const char16_t* kind : {LevelGridText::SingleCellKind, LevelGridText::SmallBlockKind,
                               LevelGridText::LargeBlockKind}) {
    const NameValue kindName(kind);
    const auto* piece = FindTableRow<LevelTileRecord>(&pieces, kindName);
    if (!piece) {
      problems.push_back(piecesFile + "the level-piece table has no row '" + kindName.ToNarrowString() + "'");
      continue;
    }
    const std::string row = piecesFile + "level-piece table row '" + kindName.ToNarrowString() + "': ";
    if (!IsPlainFolderName(piece->Folder.View())) {
      problems.push_back(row + "Folder '" + piece->Folder.ToUtf8() + "' is not a plain folder name under data/");
      continue;
    }
    if (piece->FirstPieceName.IsEmpty()) problems.push_back(row + "no FirstPieceName");
    if (piece->SecondToLastName.IsEmpty()) problems.push_back(row + "no SecondToLastName");
    CheckLevelFile(piecesFile, *piece, kindName, piece->FirstPieceName, problems);
    CheckLevelFile(piecesFile, *piece, kindName, piece->SecondToLastName, problems);
    // The last piece joins the level on one side at least: beyond the level's furthest cell it
    // borders nothing on the other three, and where the walk has to put it beside another level
    // cell it may join up to four pieces. Every such set of open sides needs its file.
    for (const LevelTileRecord& exit : ExitSideSets(*piece))
      CheckLevelFile(piecesFile, *piece, kindName, BuildPieceName(exit, nullptr), problems);
  }
}

bool CheckRulesData(std::vector<std::string>& problems) {
  const size_t before = problems.size();
  const std::string rulesFile = FileOf(kRulesTablePath) + ": ";
  const std::string piecesFile = FileOf(LevelGridText::PieceTablePath) + ": ";
  RunRules* rules = CreateObject<RunRules>();
  if (!rules->FindRow(1) && !rules->RulesTable) problems.push_back(rulesFile + "the rules table does not load");
  DataTable* pieces = rules->Grid->GetPieceTable();
  if (!pieces) problems.push_back(piecesFile + "the level-piece table does not load");

  for (uint8_t index = 1; rules->RulesTable && index <= 4; ++index) {
    const std::string name = rulesFile + "rules row Row" + std::to_string(index);
    rules->SelectRow(index);
    RulesTableRow* row = rules->CurrentRow();
    if (!row) {
      problems.push_back(name + ": missing");
      continue;
    }
    if (rules->RowLimitValue() < 2) problems.push_back(name + ": a level needs at least two pieces");
    // A level never holds more pieces than the grid has cells (this also keeps the counters'
    // sums far from overflowing).
    constexpr int32_t kCells = kLevelGridColumns * kLevelGridRows;
    if (row->LimitBase > kCells) problems.push_back(name + ": LimitBase is above " + std::to_string(kCells));
    if (row->FlaggedLimitBase > kCells || row->FlaggedLimitCap > kCells)
      problems.push_back(name + ": FlaggedLimitBase or FlaggedLimitCap is above " + std::to_string(kCells));
    if (!(row->ExtraChance >= 0.0f && row->ExtraChance <= 1.0f)) problems.push_back(name + ": ExtraChance is not 0 to 1");
    if (row->SwitchCap < 0) problems.push_back(name + ": SwitchCap is below 0");
    if (row->ScoreDivisor == 0) problems.push_back(name + ": ScoreDivisor is 0");
    for (NameValue piece : row->PieceNames) {
      if (pieces && !pieces->FindRow(piece))
        problems.push_back(name + ": piece '" + piece.ToNarrowString() + "' is no row of the level-piece table");
    }
  }

  if (pieces) CheckLevelPieceRows(*pieces, problems);
  Destroy(rules);
  CollectDestroyedObjects();
  return problems.size() == before;
}
