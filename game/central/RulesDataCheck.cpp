#include "game/central/RulesDataCheck.h"

#include "game/central/RunRules.h"
#include "game/base/SpawnFromTemplates.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/assets/DataTable.h"
#include "runtime/object/Objects.h"

namespace {

void CheckLevelFile(const LevelTileRecord& piece, const NameValue kind, const WideText& name,
                    std::vector<std::string>& problems) {
  WideText path;
  if (!ComposeLevelPath(piece.Folder, name, path) || !LevelFileExists(path)) {
    problems.push_back("level-piece table row '" + kind.ToNarrowString() + "': no level file '" + name.ToUtf8() +
                       "' in '" + piece.Folder.ToUtf8() + "'");
  }
}

}  // namespace

bool CheckRulesData(std::vector<std::string>& problems) {
  const size_t before = problems.size();
  RunRules* rules = CreateObject<RunRules>();
  if (!rules->FindRow(1) && !rules->RulesTable) problems.push_back("the rules table does not load");
  DataTable* pieces = rules->Grid->GetPieceTable();
  if (!pieces) problems.push_back("the level-piece table does not load");

  for (uint8_t index = 1; rules->RulesTable && index <= 4; ++index) {
    const std::string name = "rules row Row" + std::to_string(index);
    rules->SelectRow(index);
    RulesTableRow* row = rules->CurrentRow();
    if (!row) {
      problems.push_back(name + ": missing");
      continue;
    }
    if (rules->RowLimitValue() < 2) problems.push_back(name + ": a level needs at least two pieces");
    if (row->ScoreDivisor == 0) problems.push_back(name + ": ScoreDivisor is 0");
    for (NameValue piece : row->PieceNames) {
      if (pieces && !pieces->FindRow(piece))
        problems.push_back(name + ": piece '" + piece.ToNarrowString() + "' is no row of the level-piece table");
    }
  }

  if (pieces) {
    for (const char16_t* kind : {LevelGridText::SingleCellKind, LevelGridText::SmallBlockKind,
                                 LevelGridText::LargeBlockKind}) {
      const NameValue kindName(kind);
      const auto* piece = FindTableRow<LevelTileRecord>(pieces, kindName);
      if (!piece) {
        problems.push_back("the level-piece table has no row '" + kindName.ToNarrowString() + "'");
        continue;
      }
      CheckLevelFile(*piece, kindName, piece->FirstPieceName, problems);
      CheckLevelFile(*piece, kindName, piece->SecondToLastName, problems);
      // The last piece joins the level on one side and borders nothing on the other three.
      for (int joined = 0; joined < 4; ++joined) {
        LevelTileRecord exit = *piece;
        const char16_t* sides[4] = {u"Lft", u"Bot", u"Rgt", u"Top"};
        for (int side = 0; side < 4; ++side)
          if (side != joined) exit.SideTokens.Add(WideText(sides[side]));
        CheckLevelFile(*piece, kindName, BuildPieceName(exit, nullptr), problems);
      }
    }
  }
  Destroy(rules);
  CollectDestroyedObjects();
  return problems.size() == before;
}
