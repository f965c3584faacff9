#include "game/central/LayoutUtilityCmd.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/TextEncoding.h"
#include "game/central/RunRules.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/platform/Random.h"

namespace {

const SwitchDeclaration gRowSwitch{"row", SwitchForm::Value};
const SwitchDeclaration gCountSwitch{"count", SwitchForm::Value};
const SwitchDeclaration gSeedSwitch{"seed", SwitchForm::Value};
const SwitchDeclaration gPictureSwitch{"picture", SwitchForm::Value};

int Fail(const std::string& message) {
  std::fprintf(stderr, "layout: %s\n", message.c_str());
  return 1;
}

// A whole decimal number in [low, high]; false for anything else.
bool ParseNumber(const std::u16string& text, long long low, long long high, long long& value) {
  const std::string narrow = Utf16ToUtf8(text);
  if (narrow.empty()) return false;
  char* end = nullptr;
  value = std::strtoll(narrow.c_str(), &end, 10);
  return end && *end == '\0' && value >= low && value <= high;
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
  if (!ParseNumber(rowText, 1, 4, row)) return Fail("row '" + Utf16ToUtf8(rowText) + "' is not 1 to 4");
  if (!ReadNumberSwitch(parameters, u"count", 1, 100000, count)) return Fail("-count=K needs K from 1 to 100000");
  if (!ReadNumberSwitch(parameters, u"seed", 0, 0xFFFFFFFFll, seed)) return Fail("-seed=S needs S from 0 to 4294967295");
  std::u16string picture;
  const bool wantsPicture = GetSwitchValue(parameters, u"picture", picture);
  if (wantsPicture && picture.empty()) return Fail("-picture=FILE.png needs a file name");

  PlatformSrand(static_cast<uint32_t>(seed));
  RunRules* rules = CreateObject<RunRules>();
  if (!rules || !rules->Grid) return Fail("the rules object could not be made");
  LevelCellGrid& grid = *rules->Grid;
  grid.LayoutOnly = true;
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
    result = Fail("the picture '" + Utf16ToUtf8(picture) + "' could not be written");
  Destroy(rules);
  CollectDestroyedObjects();
  return result;
}

namespace {

constexpr double kPicturePixelsPerCell = 12.0;  // 60 cells make a 720-pixel square
constexpr char kPictureFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The picture's font face, made from the font file itself (no font configuration); the FreeType
// face goes when Cairo lets go of the font face. Null when the file cannot be read.
cairo_font_face_t* MakePictureFont() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, kPictureFontFile, 0, &face) != 0) return nullptr;
  cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
  static const cairo_user_data_key_t kFaceKey{};
  if (cairo_font_face_set_user_data(font, &kFaceKey, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(font);
    FT_Done_Face(face);
    return nullptr;
  }
  return font;
}

void KindColour(char16_t kind, double& r, double& g, double& b) {
  switch (kind) {
    case u'O': r = 0.95, g = 0.80, b = 0.20; return;  // the start cell
    case u'C': r = 0.45, g = 0.70, b = 0.95; return;
    case u'B': r = 0.45, g = 0.85, b = 0.50; return;
    case u'H': r = 0.90, g = 0.50, b = 0.45; return;
    default: r = 0.70, g = 0.70, b = 0.70; return;
  }
}

}  // namespace

bool DrawLayoutPicture(const LevelCellGrid& grid, const char* file) {
  const double cell = kPicturePixelsPerCell;
  const int width = static_cast<int>(grid.Columns * cell), height = static_cast<int>(grid.Rows * cell);
  if (width <= 0 || height <= 0) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Rows grow upwards, as the world's y does.
  auto top = [&](int32_t row) { return height - (row + 1) * cell; };
  for (const LevelCell& c : grid.Cells) {
    if (c.IsFree()) continue;
    double r, g, b;
    KindColour(c.Label.CStr()[0], r, g, b);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, c.Column * cell, top(c.Row), cell, cell);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  cairo_set_line_width(cr, 1.0);
  for (int32_t i = 0; i <= grid.Columns; ++i) {
    cairo_move_to(cr, i * cell + 0.5, 0);
    cairo_line_to(cr, i * cell + 0.5, height);
  }
  for (int32_t i = 0; i <= grid.Rows; ++i) {
    cairo_move_to(cr, 0, i * cell + 0.5);
    cairo_line_to(cr, width, i * cell + 0.5);
  }
  cairo_stroke(cr);
  // Each piece's outline: its cells' edges toward cells of another label.
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  cairo_set_line_width(cr, 1.5);
  for (const LevelCell& c : grid.Cells) {
    if (c.IsFree()) continue;
    auto differs = [&](int32_t column, int32_t row) {
      const LevelCell* next = const_cast<LevelCellGrid&>(grid).CellAt(column, row);
      return !next || !(next->Label == c.Label);
    };
    const double x = c.Column * cell, y = top(c.Row);
    if (differs(c.Column - 1, c.Row)) { cairo_move_to(cr, x, y); cairo_line_to(cr, x, y + cell); }
    if (differs(c.Column + 1, c.Row)) { cairo_move_to(cr, x + cell, y); cairo_line_to(cr, x + cell, y + cell); }
    if (differs(c.Column, c.Row + 1)) { cairo_move_to(cr, x, y); cairo_line_to(cr, x + cell, y); }
    if (differs(c.Column, c.Row - 1)) { cairo_move_to(cr, x, y + cell); cairo_line_to(cr, x + cell, y + cell); }
  }
  cairo_stroke(cr);
  // Each placement's name at its position, in the font file itself (no font configuration).
  cairo_font_face_t* font = MakePictureFont();
  if (font) {
    cairo_set_font_face(cr, font);
    cairo_set_font_size(cr, 9.0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const LayoutSpawnRequest& request : grid.LayoutRequests) {
      const std::string text = request.PieceName.ToUtf8();
      const double x = (request.Position.x - grid.Origin.x) / grid.CellSize * cell;
      const double y = height - (request.Position.y - grid.Origin.y) / grid.CellSize * cell;
      cairo_move_to(cr, x + 2, y - 2);
      cairo_show_text(cr, text.c_str());
    }
  }
  cairo_destroy(cr);
  if (font) cairo_font_face_destroy(font);
  const bool written = cairo_surface_write_to_png(surface, file) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}
