/*
 * Lays out a level as pieces on a square cell grid, then streams the pieces' level files in one
 * after another. RunLayoutWalk places pieces outward from the centre cell and records them in
 * Pieces; Rebuild copies them to PieceList, finds their open sides, chooses level files and fills
 * SpawnQueue. SpawnNextPiece starts one load, OnPieceLoaded places that piece and asks for the
 * next, and FinishStreaming leads to OnPiecesReady, which hands the level to the rules. Old pieces
 * go through Released, which the tick empties from the front. LayoutBusy tells the tick that a
 * walk is waiting for that list, so it must be set before the walk returns early.
 */
#include "game/state/LevelCellGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/central/CentralAccess.h"
#include "game/base/SpawnFromTemplates.h"
#include "runtime/assets/AssetFolderListing.h"
#include "runtime/assets/DataTable.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Level.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/World.h"

namespace {

// min(trunc(fraction x n), n - 1): a random index below n (n > 0).
int32_t RandomIndexBelow(int32_t n) {
  const int32_t index = static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(n));
  // A fraction of 1.0 would give n itself, so the result is capped: with n = 4, 0.99 gives 3 and
  // 1.0 also gives 3. With n = 0 the result is -1, which is why callers test their list for
  // entries first.
  return index < n - 1 ? index : n - 1;
}

bool EqualsNoCase(const WideText& a, const char16_t* b) { return CompareWideTextNoCase(a.CStr(), b) == 0; }
bool EqualsNoCase(NameValue a, const char16_t* b) { return EqualsNoCase(a.ToText(), b); }
bool ContainsNoCase(const WideText& text, const WideText& needle) {
  return FindWideTextNoCase(text.CStr(), needle.CStr()) != nullptr;
}

WideText DecimalText(int32_t value) {
  // Decimal digits and the minus sign are plain ASCII, so widening them char by char gives the
  // same text in UTF-16.
  const std::string digits = std::to_string(value);
  return WideText(std::u16string(digits.begin(), digits.end()));
}

// The side tokens of each kind, in the order the sides are tested.
constexpr const char16_t* kCellSideTokens[4] = {u"Lft", u"Bot", u"Rgt", u"Top"};
// Two tokens a side, in the order CollectOpenSides goes round a block: left, lower, right, upper.
// It indexes this table with one running counter, so moving an entry changes the side it stands
// for.
constexpr const char16_t* kSmallBlockSideTokens[8] = {u"BL1", u"BL2", u"BB1", u"BB2", u"BR1", u"BR2", u"BT1", u"BT2"};
// As above with three tokens a side, so the counter runs from 0 to 11.
constexpr const char16_t* kLargeBlockSideTokens[12] = {u"HL1", u"HL2", u"HL3", u"HB1", u"HB2", u"HB3",
                                                      u"HR1", u"HR2", u"HR3", u"HT1", u"HT2", u"HT3"};
// The spawn transform's yaw (degrees) by the first of these sides a name lacks: it faces the
// side through which the piece joins the level.
constexpr const char16_t* kSpawnSideTexts[4] = {u"Lft", u"Rgt", u"Bot", u"Top"};
// Read with the index of kSpawnSideTexts, so both tables must keep the same order. A name that has
// the first side text but lacks the second gets yaw 0.
constexpr float kSpawnYaws[4] = {180.0f, 0.0f, -90.0f, 90.0f};

// A candidate level-file name passes when every part after its first (split at the separator)
// is among the piece's side tokens.
bool PassesSideTest(const WideText& candidate, const WideText& joinedTokens) {
  const std::u16string_view name = candidate.View();
  const std::u16string_view separator = LevelGridText::Separator;
  size_t start = 0;
  bool first = true;
  while (start <= name.size()) {
    size_t end = name.find(separator, start);
    if (end == std::u16string_view::npos) end = name.size();
    const std::u16string_view part = name.substr(start, end - start);
    // Empty parts, as between two separators in a row, are skipped and do not count as the first
    // part.
    if (!part.empty()) {
      // This asks only that the candidate has no side the piece lacks. For joined tokens "LftTop",
      // a name with the side part "Lft" passes, one with "Bot" fails, and one with no side parts
      // passes too.
      if (!first && !ContainsNoCase(joinedTokens, WideText(part))) return false;
      first = false;
    }
    // After the last part, end is the name's length, so adding the separator's length moves start
    // past it and ends the loop.
    start = end + separator.size();
  }
  return true;
}

void RemoveEvery(DynamicArray<WeakObjectPtr<ObjectBase>>& list, const ObjectBase* object) {
  // Goes from the back so that a removal does not shift entries still to be checked. Objects
  // already being destroyed are compared as well, so their entries go too.
  for (int32_t i = list.Num() - 1; i >= 0; --i)
    if (list[i].GetEvenIfDestroying() == object) list.RemoveAt(i);
}

}  // namespace

WideText MakeCellText(const LevelCell& cell) {
  // Column first, then row, in decimal: column 10, row 9 gives "109".
  WideText text = DecimalText(cell.Column);
  text += DecimalText(cell.Row).View();
  return text;
}

LevelCellGrid::LevelCellGrid() {
  // Every frame: released pieces are let go one by one.
  componentTick.canEverTick = true;
}

LevelCellGrid::~LevelCellGrid() = default;

RunRules* LevelCellGrid::OwnerRules() const { return AsRunRules(Owner.Get()); }

// Builds the grid anew. The old cells are gone afterwards, so LevelCell pointers taken before this
// call must not be used; the walk calls it before it picks its centre cell.
void LevelCellGrid::Reset() {
  Layout.Columns = 20;
  Layout.Rows = 20;
  Layout.Cells.Empty();
  Layout.CellSize = kLevelCellSize;
  Layout.Columns = kLevelGridColumns;
  Layout.Rows = kLevelGridRows;
  DynamicArray<LevelCell>& cells = Layout.Cells;
  cells.Reserve(Layout.Columns * Layout.Rows);
  // Rows outside, columns inside: this gives the row-major order that LevelCellLayout::CellAt
  // counts on. With 20 columns, column 3 of row 2 is element 43.
  for (int32_t row = 0; row < Layout.Rows; ++row) {
    for (int32_t column = 0; column < Layout.Columns; ++column) {
      LevelCell& cell = cells[cells.AddDefaulted()];
      cell.Index = cells.Num() - 1;
      cell.Column = column;
      cell.Row = row;
      // The corner is the cell's low x and low y point, not its middle; code that wants the middle
      // adds half a cell size.
      cell.Corner = {static_cast<float>(column) * Layout.CellSize + Origin.x,
                     static_cast<float>(row) * Layout.CellSize + Origin.y, Origin.z};
    }
  }
}

LevelCell* LevelCellGrid::CellAt(int32_t column, int32_t row) { return Layout.CellAt(column, row); }

// Gives the neighbours that exist, so a cell at the grid's edge has fewer. The onlyFree filter
// applies to the four side neighbours; diagonal ones are added whatever their label.
LevelCellGrid::CellList LevelCellGrid::GetCellItems(const LevelCell* cell, bool onlyFree, bool withDiagonals) {
  CellList items;
  if (!cell) return items;
  items.Reserve(1);
  const int32_t c = cell->Column, r = cell->Row;
  const int32_t orthogonal[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
  for (const auto& at : orthogonal) {
    LevelCell* next = CellAt(at[0], at[1]);
    if (next && (!onlyFree || next->IsFree())) items.Add(next);
  }
  if (withDiagonals) {
    const int32_t diagonal[4][2] = {{c - 1, r - 1}, {c + 1, r + 1}, {c - 1, r + 1}, {c + 1, r - 1}};
    for (const auto& at : diagonal) {
      if (LevelCell* next = CellAt(at[0], at[1])) items.Add(next);
    }
  }
  return items;
}

// Looks at the free side neighbours of the cell, not at the cell itself, and measures to their
// corners. The result is null when none is free or none is nearer than kNearestCellMaxDistance.
LevelCell* LevelCellGrid::FindNearestInCell(const LevelCell* cell, const Vector3& point) {
  LevelCell* nearest = nullptr;
  float best = kNearestCellMaxDistance;
  for (LevelCell* candidate : GetCellItems(cell, true, false)) {
    const float dx = candidate->Corner.x - point.x, dy = candidate->Corner.y - point.y,
                dz = candidate->Corner.z - point.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Strictly less, so of two equally near cells the earlier in GetCellItems order wins.
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

LevelCell* LevelCellGrid::PickExtremeEntry(CellList cells, float dx, float dy) {
  if (cells.IsEmpty()) return nullptr;
  LevelCell* result = cells[0];
  for (LevelCell* cell : cells) {
    // Only the signs of dx and dy matter. With (-1, 0) the cell of lowest column wins, and among
    // equals the first in the list stays. Callers here pass one axis at a time.
    if ((dx < 0 && cell->Column < result->Column) || (dx > 0 && cell->Column > result->Column) ||
        (dy < 0 && cell->Row < result->Row) || (dy > 0 && cell->Row > result->Row)) {
      result = cell;
    }
  }
  return result;
}

// Builds the square block a piece covers, starting at the cell to and growing away from the cell
// from: extent 1 gives 2 x 2 cells, extent 2 gives 3 x 3. It expects the two cells to be side
// neighbours, so that v is 1 or -1.
LevelCellGrid::CellList LevelCellGrid::TracePath(const LevelCell* from, const LevelCell* to, int32_t extent) {
  CellList block;
  if (!from || !to) return block;
  const float dx = static_cast<float>(to->Column - from->Column), dy = static_cast<float>(to->Row - from->Row);
  // v is the step along the direction of travel and is also used across it. From (10, 10) to (11,
  // 10), u = 0 and v = 1; from (10, 10) to (9, 10), v = -1 and the block grows towards lower
  // columns and lower rows.
  float u = 0.0f, v = dx;
  if (dy != 0.0f) {
    u = dx;
    v = std::trunc(dy);
  }
  block.Add(const_cast<LevelCell*>(to));
  const float column = static_cast<float>(to->Column), row = static_cast<float>(to->Row);
  for (int32_t i = 1; i <= extent; ++i) {
    const float step = static_cast<float>(i);
    // For to = (11, 10), u = 0 and v = 1, the first round gives (11, 11), (12, 10) and (12, 11),
    // which with the start cell make the 2 x 2 block.
    LevelCell* q = CellAt(static_cast<int32_t>(column + step * u), static_cast<int32_t>(row + step * v));
    LevelCell* s = CellAt(static_cast<int32_t>(column + step * v), static_cast<int32_t>(row + step * u));
    LevelCell* d = CellAt(static_cast<int32_t>(column + step * v), static_cast<int32_t>(row + step * v));
    // One cell outside the grid voids the whole block. The walk reads an empty list as no room.
    if (!q || !s || !d) return CellList();
    // In the second round the corners lie two columns apart, and the cells between them are still
    // missing. In the example above, q is (11, 12) and d is (13, 12), so this adds (12, 12) and
    // (13, 11) and completes nine cells.
    if (std::abs(d->Column - q->Column) > 1) {
      LevelCell* e1 = CellAt(static_cast<int32_t>(static_cast<float>(d->Column) - v), d->Row);
      LevelCell* e2 = CellAt(d->Column, static_cast<int32_t>(static_cast<float>(d->Row) - v));
      if (!e1 || !e2) return CellList();
      block.Add(e1);
      block.Add(e2);
    }
    block.Add(q);
    block.Add(s);
    block.Add(d);
  }
  return block;
}

Vector3 LevelCellGrid::AveragePosition(CellList cells) const {
  // Callers pass non-empty blocks; an empty list is the origin rather than a division by zero.
  if (cells.IsEmpty()) return Vector3{};
  Vector3 sum;
  for (const LevelCell* cell : cells) {
    // Sums cell middles in x and y, while z stays at the corner's height. For a 2 x 2 block with
    // corners at 0 and 1000 and cell size 1000, the middles are 500 and 1500 and the average is
    // 1000, the point the four cells share.
    sum.x += Layout.CellSize * 0.5f + cell->Corner.x;
    sum.y += Layout.CellSize * 0.5f + cell->Corner.y;
    sum.z += cell->Corner.z;
  }
  const float scale = 1.0f / static_cast<float>(cells.Num());
  return {sum.x * scale, sum.y * scale, sum.z * scale};
}

// The table is loaded on first use and kept on the rules object. One whose rows are of another
// type is set back to null, so callers get null rather than rows read as the wrong struct, and a
// later call tries the load again.
DataTable* LevelCellGrid::GetPieceTable() {
  if (!OwnerRules()) return nullptr;
  if (!GetRulesPieceTable(OwnerRules()))
    SetRulesPieceTable(OwnerRules(), LoadDataTable(WideText(LevelGridText::PieceTablePath), StructOf<LevelTileRecord>()));
  if (GetRulesPieceTable(OwnerRules()) && !GetRulesPieceTable(OwnerRules())->HoldsRowsOf(StructOf<LevelTileRecord>()))
    SetRulesPieceTable(OwnerRules(), nullptr);
  return GetRulesPieceTable(OwnerRules());
}

NameValue LevelCellGrid::PickRandomVariant() {
  // One draw decides the branch, for rules row 2 as well as for the table; a second draw follows
  // only where a row is picked below the low threshold.
  const float f = PlatformRandFraction();
  if (OwnerRules() && GetRulesRowIndex(OwnerRules()) == 2) {
    // For rules row 2 the single cell comes up in about four draws out of five.
    if (f >= 0.2f) return NameValue(LevelGridText::SingleCellKind);
    return NameValue(f >= kRowTwoSecondThreshold ? LevelGridText::SmallBlockKind : LevelGridText::LargeBlockKind);
  }
  DynamicArray<NameValue> names;
  if (DataTable* table = GetPieceTable()) {
    using Elements = SlotArray<EightByteKeyMapElement<NameValue, void*>>;
    // Names are collected in the table's element order, and the choices below go by position, so
    // reordering the table's rows changes how often each kind appears.
    for (const auto& element : const_cast<Elements&>(table->rows.GetElements())) names.Add(element.key);
  }
  const int32_t n = names.Num();
  // The table needs three rows; a shorter one gives what it has.
  if (n == 0) return NameValue();
  if (f < kVariantLowThreshold) {
    if (n <= 2) return names[n - 1];
    // The first name is left out here. With n = 5 the draw gives 0 to 3, hence names 1 to 4; the
    // min covers a fraction of 1.0.
    const int32_t index = static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(n - 1));
    return names[1 + std::min(n - 2, index)];
  }
  // At or above the high threshold it is the first name for f of at least 0.5 and the second below
  // that; between the thresholds it is the third. The min keeps the index valid for tables with
  // fewer rows.
  if (f >= kVariantHighThreshold) return names[std::min(n - 1, f >= 0.5f ? 0 : 1)];
  return names[std::min(n - 1, 2)];
}

WideText LevelCellGrid::DescribeEntry(LevelCell* cell, WideText name) {
  if (!cell) return WideText();
  WideText label = std::move(name);
  label += LevelGridText::Separator;
  label += MakeCellText(*cell).View();
  // Setting the label is what marks the cell as taken, since IsFree tests for an empty label. The
  // label holds the piece's name, which PassesSameKindTest searches for, and the cell's text,
  // which tells apart two blocks of one kind.
  cell->Label = label;
  return label;
}

void LevelCellGrid::ReportUnknownPiece(NameValue rowName) const {
  std::string row = "(none)";
  if (OwnerRules()) row = "Row" + std::to_string(GetRulesRowIndex(OwnerRules()));
  GW_LOG(LogLayout, Error, "rules row %s: piece '%s' is no row of the level-piece table; left out", row.c_str(),
         rowName.ToNarrowString().c_str());
}

// Turns a table row into a record in Pieces under the given label. A name that is no row is logged
// and adds no record, although the walk still labels the cell and counts the piece as placed.
void LevelCellGrid::SpawnNamedObject(NameValue rowName, WideText label, const Vector3& position) {
  DataTable* table = GetPieceTable();
  if (!table) return;
  const LevelTileRecord* row = FindTableRow<LevelTileRecord>(table, rowName);
  if (!row) {
    ReportUnknownPiece(rowName);
    return;
  }
  // Works on a copy, because the table's row is shared by all pieces of that name and must keep
  // its own values.
  LevelTileRecord record = *row;
  record.Position = position;
  // This kind is moved by half its footprint on both axes: a footprint of 1000 by 1000 shifts the
  // position by 500 and 500.
  if (EqualsNoCase(rowName, LevelGridText::CentredKind)) {
    record.Position.x += record.FootprintX * 0.5f;
    record.Position.y += record.FootprintY * 0.5f;
  }
  record.RowName = rowName;
  Pieces.Add(std::move(label), std::move(record));
}

// Follows cells with the same label and returns the last one before the label changes or the grid
// ends. Since the walk gives all cells of a block one label, this finds the block's edge. The step
// must not be zero, or the loop would stay on one cell forever.
LevelCell* LevelCellGrid::WalkSameLabel(LevelCell* cell, float dx, float dy) {
  while (cell) {
    LevelCell* next = CellAt(static_cast<int32_t>(static_cast<float>(cell->Column) + dx),
                             static_cast<int32_t>(static_cast<float>(cell->Row) + dy));
    if (!next || CompareWideTextNoCase(next->Label.CStr(), cell->Label.CStr()) != 0) return cell;
    cell = next;
  }
  return cell;
}

// InstanceText is filled in when a piece is spawned, so pieces still queued are not found by their
// instance name. The pointer leads into PieceList and is good only until the next Rebuild empties
// that list.
LevelTileRecord* LevelCellGrid::FindNamedRecord(const WideText& text) {
  for (LevelTileRecord& record : PieceList) {
    if (record.InstanceText.View() == text.View()) return &record;
  }
  return nullptr;
}

// Records the piece twice: as a request in LayoutRequests and, through the piece table, as a
// record in Pieces. Rebuild works from Pieces.
void LevelCellGrid::AddLayoutRequest(const WideText& pieceName, const LevelCell& cell, const Vector3& position) {
  LayoutSpawnRequest& request = LayoutRequests[LayoutRequests.AddDefaulted()];
  request.PieceName = pieceName;
  request.CellText = MakeCellText(cell);
  request.Column = cell.Column;
  request.Row = cell.Row;
  request.Position = position;
  SpawnNamedObject(NameValue(pieceName), MakeCellText(cell), position);
}

void LevelCellGrid::RunLayoutWalk() {
  // 1. The previous level's pieces go first (all but the one that asked for this level); while
  // some are still unloading the walk waits and runs again once they are gone.
  LayoutBusy = 1;
  // LayoutBusy is already set at this return because TickComponent runs the walk again only while
  // it is. The walk therefore has to be repeatable from the top, and it changes no layout data
  // before this point.
  if (ResetSpawnedPools(false, false)) return;
  DynamicArray<NameValue> names;
  if (!GetRulesRowPieceNames(OwnerRules(), names)) {
    GW_LOG(LogLayout, Error, "no rules row %d: the level is not laid out", OwnerRules() ? GetRulesRowIndex(OwnerRules()) : -1);
    // Cleared here since no streaming follows that would clear it later.
    LayoutBusy = 0;
    return;
  }

  // 2.-5. The start piece on the centre cell.
  Pieces.Empty();
  LayoutRequests.Empty();
  Reset();
  // The limit includes the start piece, which is why it is counted off before the loop.
  int32_t remaining = GetRulesRowLimit(OwnerRules());
  LevelCell* centre = CellAt(Layout.Columns / 2, Layout.Rows / 2);
  // Labelled before any attempt, so the centre already counts as taken when neighbours are
  // searched.
  DescribeEntry(centre, WideText(LevelGridText::CentrePrefix));
  AddLayoutRequest(WideText(LevelGridText::StartPiece), *centre, centre->Corner);
  CellList visited;
  visited.Add(centre);
  LevelCell* from = centre;
  // The middle of the centre cell, raised by a fixed height. For rules row 2 it is also the point
  // new pieces are drawn towards.
  StartLocation = {centre->Corner.x + Layout.CellSize * 0.5f, centre->Corner.y + Layout.CellSize * 0.5f,
                   centre->Corner.z + kStartHeightOffset};
  --remaining;
  const bool indexTwo = GetRulesRowIndex(OwnerRules()) == 2;
  const bool flagged = GetRulesRowFlag(OwnerRules());

  // The cell tried for the next-to-last piece; the last piece may not touch it.
  LevelCell* mark = nullptr;
  int32_t anchorIndex = 0, anchorSteps = 0, failed = 0, namedFailedInRow = 0;
  // 6. One attempt per round; an attempt that cannot place its piece changes only the walk's
  // position, anchor and mark.
  while (remaining > 0 && failed < kMaxFailedLayoutAttempts) {
    WideText text = PickRandomVariant().ToText();
    bool check = !indexTwo;
    int32_t nameIndex = -1;
    if (!names.IsEmpty()) {
      // A name from the rules row replaces the random variant for as long as names are left.
      nameIndex = RandomIndexBelow(names.Num());
      text = names[nameIndex].ToText();
    }

    LevelCell* target = nullptr;
    if (!indexTwo) {
      // About nine attempts in ten start from a random taken cell. The others keep the cell of the
      // attempt before, which lets the level grow on from there.
      if (!(PlatformRandFraction() > 0.9f)) from = visited[RandomIndexBelow(visited.Num())];
      CellList candidates = GetCellItems(from, true, false);
      if (!candidates.IsEmpty()) target = candidates[RandomIndexBelow(candidates.Num())];
    } else {
      // For rules row 2 the anchor moves through the taken cells in the order they were added and
      // starts over at the end.
      if (anchorSteps > 5) {
        anchorIndex = (anchorIndex + 1) % visited.Num();
        anchorSteps = 0;
      }
      from = visited[anchorIndex];
      // The centre is put straight to 6, so it is the anchor for one attempt per turn; another
      // cell counts from 1 to 6 and gets six.
      anchorSteps = from == centre ? 6 : anchorSteps + 1;
      target = FindNearestInCell(from, StartLocation);
    }

    // The last piece replaces whatever was drawn and skips the same-kind test. The draw gives each
    // of the four directions a quarter: f = 0.6 means dx = 0 and dy = -1.
    if (remaining == 1) {
      text = LevelGridText::LastPiece;
      check = false;
      const float f = PlatformRandFraction();
      const int32_t dx = f < 0.25f ? -1 : (f < 0.5f ? 1 : 0);
      const int32_t dy = f < 0.5f ? 0 : (f < 0.75f ? -1 : 1);
      target = PickLastPieceTarget(visited, dx, dy, centre, mark);
    } else if (remaining == 2 && !flagged) {
      text = LevelGridText::NextToLastPiece;
      check = false;
      mark = target;
    }

    // A row's own names can strand a level: when none of them has a legal place left (a block
    // beside blocks of its kind, say), every attempt fails. After a run of failed attempts that
    // drew a name, the names yield to the variants for the rest of the walk.
    auto failAttempt = [&] {
      ++failed;
      if (nameIndex < 0) return;
      // Only attempts that drew a name are counted, and a placed piece sets the count back to
      // zero.
      if (++namedFailedInRow < kMaxNamedFailedAttemptsInRow) return;
      GW_LOG(LogLayout, Verbose, "layout of rules row %d: %d name(s) found no place in %d attempts; variants follow",
             GetRulesRowIndex(OwnerRules()), names.Num(), namedFailedInRow);
      // With the list empty, later rounds leave nameIndex at -1 and use the variant.
      names.Empty();
      namedFailedInRow = 0;
    };
    // The last piece's target can be null because the drawn direction is refused; the next attempt
    // draws a direction again.
    if (!target || !target->IsFree()) {
      failAttempt();
      continue;
    }
    if (check && !PassesSameKindTest(from, target, text)) {
      failAttempt();
      continue;
    }

    if (EqualsNoCase(text, LevelGridText::SingleCellKind)) {
      AddLayoutRequest(text, *target, target->Corner);
      DescribeEntry(target, text);
      visited.Add(target);
      from = target;
    } else {
      // This is the extent for TracePath: 1 for the 2 x 2 block, 2 for the 3 x 3 one.
      const int32_t kind = EqualsNoCase(text, LevelGridText::SmallBlockKind) ? 1 : 2;
      CellList block = TracePath(from, target, kind);
      // Starts as false for an empty block, so a block reaching over the grid's edge fails like
      // one that meets a taken cell.
      bool free = !block.IsEmpty();
      for (const LevelCell* cell : block) free = free && cell->IsFree();
      if (!free) {
        failAttempt();
        continue;
      }
      AddLayoutRequest(text, *target, AveragePosition(block));
      const WideText label = DescribeEntry(target, text);
      for (LevelCell* cell : block) {
        // All cells of the block get the label made from the target cell. WalkSameLabel relies on
        // this when the block's outline is traced later.
        cell->Label = label;
        visited.Add(cell);
        // Ends on the last cell of the block, which in TracePath's order is the corner diagonally
        // across from the target, so a walk that goes on does so from the far side.
        from = cell;
      }
    }
    --remaining;
    namedFailedInRow = 0;
    // A name is used up only by an attempt that placed a piece; after a failed one it can be drawn
    // again.
    if (nameIndex >= 0) names.RemoveAt(nameIndex);
  }
  if (remaining > 0) {
    GW_LOG(LogLayout, Warning, "layout of rules row %d ended after %d attempts that placed nothing: %d piece(s) left out",
           GetRulesRowIndex(OwnerRules()), failed, remaining);
  }

  // 7. The grid makes the level from what was recorded.
  PlacedPieceCount = Pieces.Num();
  if (!LayoutOnly) Rebuild();
}

// Gives the cell one step from the given one if it is free and touches neither the centre nor the
// mark, not even at a corner. With the centre at (10, 10), a step of (1, 0) from the centre itself
// is refused, while from (11, 10) it gives (12, 10).
LevelCell* LevelCellGrid::LastPieceCellBeyond(const LevelCell* from, int32_t dx, int32_t dy, const LevelCell* centre,
                                               const LevelCell* mark) {
  LevelCell* target = CellAt(from->Column + dx, from->Row + dy);
  if (!target || !target->IsFree()) return nullptr;
  for (const LevelCell* next : GetCellItems(target, false, true))
    if (next == centre || (mark && next == mark)) return nullptr;
  return target;
}

// Needs at least one visited cell. If the asked direction is refused but another is allowed, the
// result is null and the caller draws again; the wider search further down runs only when all four
// are refused.
LevelCell* LevelCellGrid::PickLastPieceTarget(const CellList& visited, int32_t dx, int32_t dy, const LevelCell* centre,
                                              const LevelCell* mark) {
  const int32_t directions[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  bool anyAllowed = false;
  LevelCell* target = nullptr;
  for (const auto& direction : directions) {
    const LevelCell* extreme =
        PickExtremeEntry(visited, static_cast<float>(direction[0]), static_cast<float>(direction[1]));
    LevelCell* beyond = LastPieceCellBeyond(extreme, direction[0], direction[1], centre, mark);
    anyAllowed = anyAllowed || beyond;
    if (direction[0] == dx && direction[1] == dy) target = beyond;
  }
  if (anyAllowed) return target;
  // Every direction is refused: the furthest level cell in this direction with an allowed cell beyond.
  const LevelCell* best = nullptr;
  for (const LevelCell* cell : visited) {
    LevelCell* beyond = LastPieceCellBeyond(cell, dx, dy, centre, mark);
    if (!beyond) continue;
    // The sum measures how far a cell lies in the asked direction. For dx = -1, column 8 gives -8
    // and beats column 9 with -9, so the lower column wins.
    if (!best || cell->Column * dx + cell->Row * dy > best->Column * dx + best->Row * dy) {
      best = cell;
      target = beyond;
    }
  }
  return target;
}

// Keeps pieces of one kind apart by searching labels for the piece's name, first in the cell it
// grows from, then around the target.
bool LevelCellGrid::PassesSameKindTest(const LevelCell* from, LevelCell* target, const WideText& text) {
  if (ContainsNoCase(from->Label, text)) return false;
  const int32_t c = target->Column, r = target->Row;
  const LevelCell* centres[5] = {target, CellAt(c + 1, r + 1), CellAt(c + 1, r - 1), CellAt(c - 1, r - 1),
                                 CellAt(c - 1, r + 1)};
  for (const LevelCell* centre : centres) {
    if (!centre) continue;
    // Checking the side neighbours of the target and of its four diagonal cells reaches two cells
    // out. For a target at (10, 10), the cell (12, 11) is checked by way of (11, 11).
    for (const LevelCell* cell : GetCellItems(centre, false, false)) {
      if (ContainsNoCase(cell->Label, text)) return false;
    }
  }
  return true;
}

float LevelCellGrid::GetMakeProgress() const {
  const int32_t live = Pieces.Num();
  if (live == 0) return 0.0f;
  // A piece counts as soon as it leaves the queue, before its level has loaded: with 10 pieces and
  // 3 still queued the result is 0.7.
  return static_cast<float>(live - SpawnQueue.Num()) / static_cast<float>(live);
}

// CurrentPiece becomes null when SpawnNextPiece finds nothing more to start, so this is true after
// the last load and before the rules are told.
bool LevelCellGrid::HasMadePieces() const { return !Spawned.IsEmpty() && !CurrentPiece.GetEvenIfDestroying(); }

// Lists the sides of a piece that border on no other piece. It writes to the records in the map
// itself, so it has to run before Rebuild copies them to PieceList.
void LevelCellGrid::CollectOpenSides() {
  Pieces.ForEach([this](PieceMap::Element& element) {
    LevelTileRecord& record = element.value;
    // A record may have been through an earlier pass; without this its tokens would pile up.
    record.SideTokens.Empty();
    LevelCell* cell = CellAt(static_cast<int32_t>(std::floor(record.Position.x / Layout.CellSize)),
                             static_cast<int32_t>(std::floor(record.Position.y / Layout.CellSize)));
    if (!cell) return;
    auto openAt = [this](int32_t column, int32_t row) {
      const LevelCell* next = CellAt(column, row);
      // A cell outside the grid counts as open, just like a free one.
      return !next || next->IsFree();
    };
    if (EqualsNoCase(record.RowName, LevelGridText::SingleCellKind)) {
      const int32_t c = cell->Column, r = cell->Row;
      const int32_t sides[4][2] = {{c - 1, r}, {c, r - 1}, {c + 1, r}, {c, r + 1}};
      for (int32_t i = 0; i < 4; ++i) {
        if (openAt(sides[i][0], sides[i][1])) record.SideTokens.Add(WideText(kCellSideTokens[i]));
      }
      return;
    }
    int32_t size = 0;
    const char16_t* const* tokens = nullptr;
    if (EqualsNoCase(record.RowName, LevelGridText::SmallBlockKind)) {
      size = 2;
      tokens = kSmallBlockSideTokens;
    } else if (EqualsNoCase(record.RowName, LevelGridText::LargeBlockKind)) {
      size = 3;
      tokens = kLargeBlockSideTokens;
    } else {
      // Other kinds get no tokens, so names built from their records carry no side suffix.
      return;
    }
    // From the block's corner of lowest column and highest row: the left sides from the top row
    // down, the lower sides from the left, the right sides from the bottom up, the upper sides
    // from the right.
    const LevelCell* corner = WalkSameLabel(WalkSameLabel(cell, -1.0f, 0.0f), 0.0f, 1.0f);
    // Rows count upwards here, so bottom is the lower number: with size 3, left 4 and top 9, right
    // is 6 and bottom is 7.
    const int32_t left = corner->Column, top = corner->Row, right = left + size - 1, bottom = top - size + 1;
    // Runs on through all four loops, also past sides that are joined, and so stays in step with
    // the token table: 8 entries for size 2, 12 for size 3.
    int32_t token = 0;
    for (int32_t r = top; r >= bottom; --r, ++token)
      if (openAt(left - 1, r)) record.SideTokens.Add(WideText(tokens[token]));
    for (int32_t c = left; c <= right; ++c, ++token)
      if (openAt(c, bottom - 1)) record.SideTokens.Add(WideText(tokens[token]));
    for (int32_t r = bottom; r <= top; ++r, ++token)
      if (openAt(right + 1, r)) record.SideTokens.Add(WideText(tokens[token]));
    for (int32_t c = right; c >= left; --c, ++token)
      if (openAt(c, top + 1)) record.SideTokens.Add(WideText(tokens[token]));
  });
}

// Appends the open sides in the order CollectOpenSides stored them. Without candidates, or when
// none fits, the name is the record's base text plus that suffix.
WideText BuildPieceName(const LevelTileRecord& record, const DynamicArray<WideText>* candidates) {
  WideText suffix;
  for (const WideText& token : record.SideTokens) {
    suffix += LevelGridText::Separator;
    suffix += token.View();
  }
  if (candidates) {
    // A candidate fits when its side tokens are exactly these: its name is a base without a
    // separator followed by the suffix (one with further walls would close a joined side).
    DynamicArray<const WideText*> matching;
    const std::u16string_view want = suffix.View();
    for (const WideText& candidate : *candidates) {
      const std::u16string_view name = candidate.View();
      if (name.size() < want.size()) continue;
      const std::u16string_view base = name.substr(0, name.size() - want.size());
      // A separator left in the base means the file has more parts than the piece has open sides.
      // With no open sides the suffix is empty, and only names without a separator fit.
      if (base.find(LevelGridText::Separator) != std::u16string_view::npos) continue;
      if (CompareWideTextNoCase(WideText(name.substr(base.size())).CStr(), suffix.CStr()) == 0) matching.Add(&candidate);
    }
    if (!matching.IsEmpty()) return *matching[RandomIndexBelow(matching.Num())];
  }
  WideText name = record.BaseText;
  name += suffix.View();
  return name;
}

void LevelCellGrid::SetPieceTransform(const WideText& name, const Vector3& position) {
  // Only a name holding the spawn marker changes SpawnYaw; for other names the yaw of an earlier
  // call stays in use.
  if (ContainsNoCase(name, WideText(LevelGridText::SpawnMarker))) {
    for (int32_t i = 0; i < 4; ++i) {
      if (!ContainsNoCase(name, WideText(kSpawnSideTexts[i]))) {
        SpawnYaw = kSpawnYaws[i];
        break;
      }
    }
  }
  const float yaw = SpawnYaw * 3.14159265358979f / 180.0f;
  // Places the spawn point a fixed distance from the piece's position along the yaw: at 180
  // degrees towards lower x, at 90 degrees towards higher y.
  SpawnLocation = {position.x + std::cos(yaw) * kSpawnForwardDistance,
                   position.y + std::sin(yaw) * kSpawnForwardDistance, position.z};
  TransformSet = 0;
}

void LevelCellGrid::Rebuild() {
  // 1.-2. The pieces in map order, with their open sides.
  Loading.Empty();
  SpawnQueue.Empty();
  CollectOpenSides();
  // Goes into the spawn serials and instance texts, so that pieces of this pass differ from those
  // of the pass before.
  ++PassCount;
  PieceList.Empty(Pieces.Num());
  Pieces.ForEach([this](PieceMap::Element& element) { PieceList.Add(element.value); });
  // Nothing to stream: the layout is finished at once (the busy byte must not stay set).
  if (PieceList.IsEmpty()) {
    FinishStreaming();
    return;
  }

  // 3. The level files of the pieces' folder, sorted by kind.
  DynamicArray<WideText> lists[4];  // one cell, 2 x 2, 3 x 3, extra last pieces
  WideText folderPath(LevelGridText::AssetFolderPrefix);
  // The first piece's folder is the one searched for level files, while each spawn later uses the
  // folder of its own record.
  folderPath += PieceList[0].Folder.View();
  for (const std::u16string& asset : ListAssetNamesInFolder(folderPath.View())) {
    const WideText name(asset);
    // The kind is read from the first two characters alone. The extra marker is looked for in the
    // whole name, but only when the name matched none of the kinds.
    const WideText prefix(std::u16string_view(asset).substr(0, 2));
    if (ContainsNoCase(prefix, WideText(LevelGridText::DraftMarker))) continue;
    if (ContainsNoCase(prefix, WideText(LevelGridText::SingleCellKind))) lists[0].Add(name);
    else if (ContainsNoCase(prefix, WideText(LevelGridText::SmallBlockKind))) lists[1].Add(name);
    else if (ContainsNoCase(prefix, WideText(LevelGridText::LargeBlockKind))) lists[2].Add(name);
    else if (ContainsNoCase(name, WideText(LevelGridText::ExtraMarker))) lists[3].Add(name);
  }

  // 4.-5. Each piece's level file, and its place in the spawn queue.
  const int32_t live = Pieces.Num();
  for (int32_t i = 0; i < PieceList.Num(); ++i) {
    LevelTileRecord& record = PieceList[i];
    const DynamicArray<WideText>* candidates = nullptr;
    if (EqualsNoCase(record.RowName, LevelGridText::SingleCellKind)) candidates = &lists[0];
    else if (EqualsNoCase(record.RowName, LevelGridText::SmallBlockKind)) candidates = &lists[1];
    else if (EqualsNoCase(record.RowName, LevelGridText::LargeBlockKind)) candidates = &lists[2];
    WideText name;
    // The file is chosen by the piece's place in the list before its kind is considered. With 8
    // pieces, index 0 is the first, 7 the last and 6 the second to last, so this relies on the map
    // giving the pieces in the order the walk added them.
    if (i == 0) {
      name = record.FirstPieceName;
    } else if (live == i + 1) {
      const bool extra = !lists[3].IsEmpty() && OwnerRules() && RulesOfferExtra(OwnerRules());
      name = BuildPieceName(record, extra ? &lists[3] : nullptr);
    } else if (live == i + 2 && OwnerRules() && !GetRulesRowFlag(OwnerRules())) {
      name = record.SecondToLastName;
    } else if (candidates) {
      WideText joined;
      for (const WideText& token : record.SideTokens) joined += token.View();
      DynamicArray<const WideText*> passing;
      for (const WideText& candidate : *candidates) {
        if (PassesSideTest(candidate, joined)) passing.Add(&candidate);
      }
      // If no candidate passes, the name stays empty; whether the piece is then left out is
      // settled by the file check in SpawnNextPiece.
      if (!passing.IsEmpty()) name = *passing[RandomIndexBelow(passing.Num())];
    }
    SetPieceTransform(name, record.Position);
    record.ChosenName = name;
    PendingTileSpawn& spawn = SpawnQueue[SpawnQueue.AddDefaulted()];
    spawn.Folder = record.Folder;
    spawn.AssetName = name;
    spawn.SpawnSerial = i + PassCount;
    spawn.Position = record.Position;
    spawn.PieceIndex = i;
  }

  // 6. A piece still loading from before is let go; streaming starts with the last queued piece.
  ObjectBase* letGo = CurrentPiece.GetEvenIfDestroying();
  if (letGo) {
    MarkPieceForUnload(letGo);
    // Without its handlers, a late load of the old piece cannot call OnPieceLoaded and advance the
    // new queue.
    ClearPieceHandlers(letGo);
    RemoveEvery(Loading, letGo);
    RemoveEvery(Released, letGo);
  }
  CurrentPiece = SpawnNextPiece();
  // Has to come after CurrentPiece is replaced, because ForgetPieceWhenUnused leaves the current
  // piece alone.
  if (letGo) ForgetPieceWhenUnused(letGo);
  if (!CurrentPiece.GetEvenIfDestroying()) FinishStreaming();
}

ObjectBase* LevelCellGrid::SpawnNextPiece() {
  // A piece whose level file is not shipped is left out, and the next one goes on.
  while (!SpawnQueue.IsEmpty()) {
    // Takes entries from the back, so the last piece of the layout streams first and the start
    // piece last.
    PendingTileSpawn spawn = std::move(SpawnQueue.Last());
    SpawnQueue.SetNum(SpawnQueue.Num() - 1);
    WideText path;
    const bool known = ComposeLevelPath(spawn.Folder, spawn.AssetName, path) && LevelFileExists(path);
    if (!known) {
      const NameValue kind = PieceList.IsValidIndex(spawn.PieceIndex) ? PieceList[spawn.PieceIndex].RowName : NameValue();
      GW_LOG(LogLayout, Error, "rules row Row%d, piece '%s': no level file '%s' in '%s'; left out",
             OwnerRules() ? GetRulesRowIndex(OwnerRules()) : 0, kind.ToNarrowString().c_str(), spawn.AssetName.ToUtf8().c_str(),
             spawn.Folder.ToUtf8().c_str());
      continue;
    }
    ObjectBase* instance = SpawnFromTemplates(this, spawn.Folder, spawn.AssetName, spawn.SpawnSerial, spawn.Position,
                                              Rotation{});
    if (!instance) continue;
    // The instance's name exists only after the spawn, so the text FindNamedRecord compares is
    // written back here. The pass number ends it, as in the name PlaceLoadedPiece gives the
    // level's script.
    if (PieceList.IsValidIndex(spawn.PieceIndex)) {
      WideText text = instance->GetName().ToText();
      text += LevelGridText::Separator;
      text += DecimalText(PassCount).View();
      PieceList[spawn.PieceIndex].InstanceText = std::move(text);
    }
    BindPieceLoaded(instance);
    // Spawned keeps the piece until it is released; Loading holds it only until its level has
    // arrived.
    Spawned.Add(instance);
    Loading.Add(instance);
    return instance;
  }
  return nullptr;
}

void LevelCellGrid::FinishStreaming() {
  // A short pause after the last piece, so its level settles before the level starts; without
  // a world there is nothing to wait for.
  World* world = GetWorld();
  if (!world) {
    OnPiecesReady();
    return;
  }
  world->GetTimerService().StartTimer(FinishTimer, TimerCallable::Weak(this, &LevelCellGrid::OnPiecesReady),
                                      kPieceFinishDelay, false, -1.0f);
}

void LevelCellGrid::OnPieceLoaded() {
  const auto* instance = CastObject<StreamingLevel>(CurrentPiece.GetEvenIfDestroying());
  // The notice carries no piece, so CurrentPiece is checked instead. A call that comes before its
  // level is loaded changes nothing.
  if (!instance || !IsObjectUsable(instance) || !instance->IsLoaded()) return;
  ObjectBase* loaded = CurrentPiece.GetEvenIfDestroying();
  // A piece released while it was loading is about to be unloaded and is not placed.
  if (!Released.Contains(loaded)) PlaceLoadedPiece(loaded);
  // Cleared before the next spawn, so a repeated notice from this piece cannot start a second one.
  ClearPieceHandlers(loaded);
  RemoveEvery(Loading, loaded);
  CurrentPiece = SpawnNextPiece();
  if (!CurrentPiece.GetEvenIfDestroying()) FinishStreaming();
}

bool LevelCellGrid::ResetSpawnedPools(bool full, bool currentOnly) {
  ObjectBase* trigger = OwnerRules() ? GetRulesNextLevelTrigger(OwnerRules()) : nullptr;
  if (full) {
    // Also calls off a walk that waits for unloading, since the tick would otherwise run it once
    // Released is empty.
    LayoutBusy = 0;
    if (World* world = GetWorld()) world->GetTimerService().StopTimer(FinishTimer);
    FinishTimer.Invalidate();
    PlacedPieceCount = -1;
    SpawnQueue.Empty();
    if (ObjectBase* letGo = CurrentPiece.GetEvenIfDestroying()) {
      ClearPieceHandlers(letGo);
      MarkPieceForUnload(letGo);
      // Cleared before the call below, which does nothing for the current piece.
      CurrentPiece = nullptr;
      ForgetPieceWhenUnused(letGo);
    }
  }
  // Goes from the back because entries are removed along the way.
  for (int32_t i = Spawned.Num() - 1; i >= 0; --i) {
    ObjectBase* piece = Spawned[i].GetEvenIfDestroying();
    if (!piece) {  // freed meanwhile: nothing left to release
      Spawned.RemoveAt(i);
      continue;
    }
    if (Loading.Contains(piece)) {
      RemoveEvery(Loading, piece);
      ClearPieceHandlers(piece);
    }
    // The trigger's piece is the one whose level script asked for the next level; with no
    // trigger, or a piece without a level script, no piece is it.
    const bool triggersPiece = trigger && PieceLevelScript(piece) == trigger;
    // The flags choose what goes: (true, false) releases all pieces, currentOnly releases just the
    // trigger's piece, and (false, false) releases all but that one.
    const bool release = (full && !currentOnly) || (currentOnly && triggersPiece) ||
                         (!full && !currentOnly && !triggersPiece);
    if (!release) continue;
    Spawned.RemoveAt(i);
    if (!Released.Contains(piece)) Released.Add(piece);
    ClearPieceHandlers(piece);
  }
  // The walk's call with (false, false) leaves the trigger set, so its second run after the wait
  // still spares the same piece.
  if ((full || currentOnly) && OwnerRules()) ClearRulesNextLevelTrigger(OwnerRules());
  // True means pieces are still waiting to unload, including ones released by earlier calls.
  return !Released.IsEmpty();
}

void LevelCellGrid::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  if (Released.IsEmpty()) return;
  // Works on the front entry alone and stays with it over as many frames as the unloading takes.
  // An entry whose object is already gone is dropped at once.
  ObjectBase* first = Released[0].GetEvenIfDestroying();
  if (first) MarkPieceForUnload(first);
  if (first && !IsPieceUnloaded(first)) return;
  // Removed first, because ForgetPieceWhenUnused leaves alone what is still in Released.
  Released.RemoveAt(0);
  if (first) ForgetPieceWhenUnused(first);
  // A layout that waited for the previous level's pieces runs once the last of them is gone
  // (only then: while a level streams in, the busy byte is set with nothing released).
  if (Released.IsEmpty() && LayoutBusy) RunLayoutWalk();
}

void LevelCellGrid::OnPiecesReady() {
  FinishTimer.Invalidate();
  // The layout counts as finished before the rules fill the level.
  LayoutBusy = 0;
  if (OwnerRules()) PopulateRulesLevel(OwnerRules());
}

GW_DESCRIBE_CLASS(LevelCellGrid, d) {
  d.NestedMember("CellSize", &LevelCellGrid::Layout, &LevelCellLayout::CellSize)
      .NestedMember("Columns", &LevelCellGrid::Layout, &LevelCellLayout::Columns)
      .NestedMember("Rows", &LevelCellGrid::Layout, &LevelCellLayout::Rows)
      .Member("LayoutBusy", &LevelCellGrid::LayoutBusy)
      .Member("PlacedPieceCount", &LevelCellGrid::PlacedPieceCount)
      .Member("PassCount", &LevelCellGrid::PassCount);
  // BindPieceLoaded refers to this function by name, so the text here and there must stay the
  // same.
  d.Function("OnPieceLoaded", &LevelCellGrid::OnPieceLoaded);
}

// A spawned piece is a sub-level instance of the world's streaming (anything else counts as gone
// once it is no longer usable).
namespace {

// Null when the piece is no streaming level, its level is not loaded, or the level's script actor
// is not a sub-level script; callers need no checks of their own.
ObjectBase* LevelScriptOf(const ObjectBase* piece) {
  const auto* instance = CastObject<StreamingLevel>(piece);
  const Level* level = instance ? instance->GetLoadedLevel() : nullptr;
  return level ? AsSubLevelScriptObject(level->GetScriptActor()) : nullptr;
}

// The 26-character notice for a piece whose level has no script object.
constexpr char kPieceWithoutScriptText[] = "Level piece without script";

}  // namespace

void LevelCellGrid::PlaceLoadedPiece(ObjectBase* piece) {
  auto* instance = CastObject<StreamingLevel>(piece);
  ObjectBase* script = LevelScriptOf(piece);
  // A level without a script is only reported. OnPieceLoaded goes on to the next piece either way,
  // so one such level does not stop the stream.
  if (!instance || !script) {
    GW_LOG(LogLayout, Warning, "%s: %s", kPieceWithoutScriptText,
           instance ? instance->levelName.ToNarrowString().c_str() : "(no level)");
    return;
  }
  WideText name = instance->GetUniqueName().ToText();
  name += LevelGridText::Separator;
  name += DecimalText(PassCount).View();
  SetSubLevelPlacement(script, instance->transform, std::move(name));
}

void LevelCellGrid::BindPieceLoaded(ObjectBase* piece) {
  if (auto* instance = CastObject<StreamingLevel>(piece)) {
    ScriptDelegate loaded;
    loaded.object.Set(this);
    loaded.functionName = NameValue("OnPieceLoaded");
    // Adding uniquely keeps a piece bound twice from reporting its load twice.
    instance->onLevelLoaded.AddUnique(loaded);
    instance->flags |= kStreamingFlagShow;
  }
}

void LevelCellGrid::ClearPieceHandlers(ObjectBase* piece) {
  // Empties the whole binding list, including bindings other objects may have added to this level.
  if (auto* instance = CastObject<StreamingLevel>(piece)) instance->onLevelLoaded.bindings.Empty();
}

// A streaming level is asked to stream out, which may take several frames; anything else is
// destroyed directly. The tick repeats this call until the piece is unloaded.
void LevelCellGrid::MarkPieceForUnload(ObjectBase* piece) {
  if (auto* instance = CastObject<StreamingLevel>(piece)) {
    if (World* world = instance->GetWorld()) world->StreamOutLevel(instance);
    return;
  }
  Destroy(piece);
}

void LevelCellGrid::ForgetPieceWhenUnused(ObjectBase* piece) {
  auto* instance = CastObject<StreamingLevel>(piece);
  // The level leaves the world's streaming list only when nothing here still refers to it and its
  // unloading is complete; otherwise the call does nothing.
  if (!instance || piece == CurrentPiece.GetEvenIfDestroying() || Spawned.Contains(piece) || Loading.Contains(piece) ||
      Released.Contains(piece) || !IsPieceUnloaded(piece))
    return;
  if (World* world = instance->GetWorld()) world->RemoveStreamingLevel(instance);
}

bool LevelCellGrid::IsPieceUnloaded(const ObjectBase* piece) {
  // Pending counts as not unloaded, so a level with a request still under way is not dropped too
  // early.
  if (const auto* instance = CastObject<StreamingLevel>(piece)) return !instance->IsLoaded() && !instance->IsPending();
  return !IsObjectUsable(piece);
}

const ObjectBase* LevelCellGrid::PieceLevelScript(const ObjectBase* piece) { return LevelScriptOf(piece); }
