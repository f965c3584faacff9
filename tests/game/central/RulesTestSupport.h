/*
 * Builds a rules object with an empty rules table and a piece table of three square pieces: C with
 * sides of 1000, B of 2000 and H of 3000. The constructor links both tables to the rules, and a
 * test then fills the rows it needs by index before it runs a layout. The destructor destroys the
 * rules and collects at once, so nothing waits for a later test.
 */
#pragma once
// Rules objects on tables made in memory: a rules table with the rows a test fills and the
// shipped piece kinds (one cell, 2 x 2, 3 x 3), so a test controls every value the layout reads.
#include <string>
#include <string_view>
#include <vector>

#include "game/central/RunRules.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/assets/DataTable.h"
#include "runtime/object/Objects.h"
#include "tests/support/BlankRulesRow.h"

struct RulesFixtureTables {
  RunRules* rules = nullptr;
  DataTable* rulesTable = nullptr;
  DataTable* pieceTable = nullptr;

  RulesFixtureTables() {
    rules = CreateObject<RunRules>();
    rulesTable = CreateObject<DataTable>(rules);
    rulesTable->SetRowStruct(StructOf<RulesTableRow>());
    rules->RulesTable = rulesTable;
    pieceTable = CreateObject<DataTable>(rules);
    // Set before any row is added, since the casts below rely on the rows being of this struct.
    pieceTable->SetRowStruct(StructOf<LevelTileRecord>());
    for (const char16_t* kind : {u"C", u"B", u"H"}) {
      auto* piece = static_cast<LevelTileRecord*>(pieceTable->AddRow(NameValue(kind)));
      const float extent = kind[0] == u'C' ? 1000.0f : (kind[0] == u'B' ? 2000.0f : 3000.0f);
      piece->FootprintX = piece->FootprintY = extent;
      piece->Folder = u"tiles";
      piece->BaseText = u"Exit";
      piece->SecondToLastName = u"Gate";
      piece->FirstPieceName = u"Start";
    }
    rules->CurrentPieceTable = pieceTable;
    // All entries share one table, so the choice of entry makes no difference to the pieces found.
    for (WeakObjectPtr<DataTable>& table : rules->PieceTables) table = pieceTable;
    rules->Grid->LayoutOnly = true;
  }
  ~RulesFixtureTables() {
    Destroy(rules);
    CollectDestroyedObjects();
  }

  RulesTableRow& Row(int index) {
    // The index becomes a single character, so it must be 0 to 9: 3 gives "Row3".
    const char16_t text[] = {u'R', u'o', u'w', static_cast<char16_t>(u'0' + index)};
    const NameValue name(std::u16string_view(text, 4));
    // A row that exists is returned untouched, so values set through an earlier call stay; only a
    // new row is blanked.
    if (auto* row = static_cast<RulesTableRow*>(rulesTable->FindRow(name))) return *row;
    return MakeBlankRulesRow(*static_cast<RulesTableRow*>(rulesTable->AddRow(name)));
  }
};
