#include "game/central/LayoutUtilityCmd.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/TextEncoding.h"
#include "game/central/RulesDataCheck.h"
#include "game/central/RunRules.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/assets/DataTable.h"
#include "runtime/log/Log.h"
#include "runtime/assets/ImageFile.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/platform/Random.h"
#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/WidgetPainter.h"

namespace {

const SwitchDeclaration gRowSwitch{"row", SwitchForm::Value};
const SwitchDeclaration gCountSwitch{"count", SwitchForm::Value};
const SwitchDeclaration gSeedSwitch{"seed", SwitchForm::Value};
const SwitchDeclaration gPictureSwitch{"picture", SwitchForm::Value};

int Fail(const std::string& message) {
  std::fprintf(stderr, "layout: %s\n", message.c_str());
  return 1;
}

// Our bound on -count: layouts grow with the row's counter and so does each one's cost, so a
// thousand (a few seconds) is as many as one run lays out.
constexpr long long kMaxLayoutCount = 1000;

// A plain decimal number (digits only: no sign, space or prefix) in [low, high]; false for
// anything else.
bool ParseNumber(const std::u16string& text, long long low, long long high, long long& value) {
  // Twelve digits hold every value the switches take; more is out of range whatever they are.
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  return value >= low && value <= high;
}

// An optional numeric switch: the default when it is absent, false when it is malformed.
bool ReadNumberSwitch(std::u16string_view parameters, const char16_t* name, long long low, long long high,
                      long long& value) {
  std::u16string text;
  if (!GetSwitchValue(parameters, name, text)) return true;
  return ParseNumber(text, low, high, value);
}

void PrintLayout(int k, const LevelCellGrid& grid, const RunRules& rules) {
  std::printf("layout %d height %.0f extra %d pieces %d\n", k, grid.Origin.z, rules.ExtraOffered ? 1 : 0,
              grid.LayoutRequests.Num());
  for (const LayoutSpawnRequest& request : grid.LayoutRequests) {
    std::printf("%s %s %.1f %.1f %.1f\n", request.PieceName.ToUtf8().c_str(), request.CellText.ToUtf8().c_str(),
                request.Position.x, request.Position.y, request.Position.z);
  }
}

}  // namespace

int LayoutUtilityCmd::Run(std::u16string_view parameters) {
  std::u16string rowText;
  long long row = 0, count = 1, seed = 0;
  if (!GetSwitchValue(parameters, u"row", rowText)) return Fail("no row given (-row=N, N from 1 to 4)");
  if (!ParseNumber(rowText, 1, 4, row)) return Fail("row " + QuoteForDisplay(rowText) + " is not 1 to 4");
  if (!ReadNumberSwitch(parameters, u"count", 1, kMaxLayoutCount, count))
    return Fail("-count=K needs K from 1 to " + std::to_string(kMaxLayoutCount));
  if (!ReadNumberSwitch(parameters, u"seed", 0, 0xFFFFFFFFll, seed)) return Fail("-seed=S needs S from 0 to 4294967295");
  std::u16string picture;
  const bool wantsPicture = GetSwitchValue(parameters, u"picture", picture);
  if (wantsPicture && picture.empty()) return Fail("-picture=FILE.png needs a file name");

  PlatformSrand(static_cast<uint32_t>(seed));
  RunRules* rules = CreateObject<RunRules>();
  if (!rules || !rules->Grid) return Fail("the rules object could not be made");
  LevelCellGrid& grid = *rules->Grid;
  grid.LayoutOnly = true;
  // A piece table the game could not play from is an error here too; the layout goes on.
  if (const DataTable* pieces = grid.GetPieceTable()) {
    std::vector<std::string> problems;
    CheckLevelPieceRows(*pieces, problems);
    for (const std::string& line : problems) GW_LOG(LogLayout, Error, "%s", line.c_str());
  }
  const uint8_t rowIndex = static_cast<uint8_t>(row);
  RulesTableRow* rulesRow = rules->FindRow(rowIndex);
  if (!rulesRow) {
    Destroy(rules);
    return Fail("the rules table has no row " + std::to_string(row));
  }

  // A run's first level: the row starts unflagged at counter 0.
  rulesRow->LevelIndex = 0;
  rulesRow->Flagged = 0;
  rules->SelectRow(rowIndex);
  grid.ResetSpawnedPools(true, false);
  rules->LayOutLevel();
  PrintLayout(1, grid, *rules);
  for (int k = 2; k <= count; ++k) {
    // The level started (its pieces were made and its start trigger used), then its exit asked
    // for the next level, which raises the row's counter.
    grid.LayoutBusy = 0;
    rules->CounterAdjusted = 0;
    rules->AdjustCounter(1);
    rules->LayOutLevel();
    PrintLayout(k, grid, *rules);
  }
  std::fflush(stdout);

  int result = 0;
  if (wantsPicture && !DrawLayoutPicture(grid, Utf16ToUtf8(picture).c_str()))
    result = Fail("the picture " + QuoteForDisplay(picture) + " could not be written");
  Destroy(rules);
  CollectDestroyedObjects();
  return result;
}

namespace {

constexpr float kPicturePixelsPerCell = 12.0f;  // 60 cells make a 720-pixel square
constexpr float kPictureFontSize = 9.0f;

LinearColour KindColour(char16_t kind) {
  switch (kind) {
    case u'O': return {0.95f, 0.80f, 0.20f, 1.0f};  // the start cell
    case u'C': return {0.45f, 0.70f, 0.95f, 1.0f};
    case u'B': return {0.45f, 0.85f, 0.50f, 1.0f};
    case u'H': return {0.90f, 0.50f, 0.45f, 1.0f};
    default: return {0.70f, 0.70f, 0.70f, 1.0f};
  }
}

}  // namespace

bool DrawLayoutPicture(const LevelCellGrid& grid, const char* file) {
  const float cell = kPicturePixelsPerCell;
  const int width = static_cast<int>(grid.Layout.Columns * cell), height = static_cast<int>(grid.Layout.Rows * cell);
  if (width <= 0 || height <= 0) return false;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(image);
  FillRectangle(cr, {0, 0}, {static_cast<float>(width), static_cast<float>(height)}, {1, 1, 1, 1});
  // Rows grow upwards, as the world's y does.
  auto top = [&](int32_t row) { return static_cast<float>(height) - static_cast<float>(row + 1) * cell; };
  for (const LevelCell& c : grid.Layout.Cells) {
    if (!c.IsFree()) FillRectangle(cr, {c.Column * cell, top(c.Row)}, {cell, cell}, KindColour(c.Label.CStr()[0]));
  }
  DrawSurface lines(width, height);
  lines.SetColour({0.85f, 0.85f, 0.85f, 1.0f});
  for (int32_t i = 0; i <= grid.Layout.Columns; ++i) lines.DrawLine({i * cell, 0}, {i * cell, static_cast<float>(height)}, 1);
  for (int32_t i = 0; i <= grid.Layout.Rows; ++i) lines.DrawLine({0, i * cell}, {static_cast<float>(width), i * cell}, 1);
  // Each piece's outline: its cells' edges toward cells of another label.
  lines.SetColour({0.15f, 0.15f, 0.15f, 1.0f});
  for (const LevelCell& c : grid.Layout.Cells) {
    if (c.IsFree()) continue;
    auto differs = [&](int32_t column, int32_t row) {
      const LevelCell* next = const_cast<LevelCellGrid&>(grid).CellAt(column, row);
      return !next || !(next->Label == c.Label);
    };
    const float x = c.Column * cell, y = top(c.Row);
    if (differs(c.Column - 1, c.Row)) lines.DrawLine({x, y}, {x, y + cell}, 1.5f);
    if (differs(c.Column + 1, c.Row)) lines.DrawLine({x + cell, y}, {x + cell, y + cell}, 1.5f);
    if (differs(c.Column, c.Row + 1)) lines.DrawLine({x, y}, {x + cell, y}, 1.5f);
    if (differs(c.Column, c.Row - 1)) lines.DrawLine({x, y + cell}, {x + cell, y + cell}, 1.5f);
  }
  PaintDrawList(cr, lines.GetDrawList());
  // Each placement's name at its position.
  for (const LayoutSpawnRequest& request : grid.LayoutRequests) {
    const float x = (request.Position.x - grid.Origin.x) / grid.Layout.CellSize * cell;
    const float y = static_cast<float>(height) - (request.Position.y - grid.Origin.y) / grid.Layout.CellSize * cell;
    DrawTextAt(cr, GetDefaultFont(), kPictureFontSize, request.PieceName.View(), {x + 2, y - cell}, {0, 0, 0, 1});
  }
  cairo_destroy(cr);
  std::string problem;  // the caller says the picture was not written
  const bool written = WritePngSurface(image, file, problem);
  cairo_surface_destroy(image);
  return written;
}
