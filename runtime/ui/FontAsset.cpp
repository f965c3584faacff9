/*
 * Turns a font file into Cairo scaled fonts and takes text sizes, line breaks and glyph metrics
 * from them. Measuring goes through GetScaledFont, which has EnsureLoaded open the face once and
 * then keeps one scaled font per size for the asset's life. Failure travels up as null and ends as
 * zero sizes, so callers need no error path of their own. The file's bytes, the FreeType face and
 * the Cairo face form a chain in which each must outlive the next. The free functions at the end
 * choose the font, falling back to the one named by the default-font setting.
 */
#include "runtime/ui/FontAsset.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include FT_FREETYPE_H

#include "core/TextEncoding.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataFileRead.h"
#include "runtime/assets/JsonAssetFile.h"
#include "runtime/assets/JsonValueReader.h"
#include "runtime/object/ObjectPathValue.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Paths.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/TextWidget.h"

GW_DESCRIBE_CLASS(FontAsset, d) { d.Member("File", &FontAsset::File); }
GW_DESCRIBE_STRUCT(FontRecord, d) {
  d.Member("FontObject", &FontRecord::FontObject).Member("Size", &FontRecord::Size).Member("LookupByte", &FontRecord::LookupByte);
  d.Member("OutlineSize", &FontRecord::OutlineSize);
}

namespace {

const SettingRegistration gDefaultFont(kDefaultFontSettingName, SettingKind::Text, u"/Data/fonts/DejaVuSans.DejaVuSans",
                                       "object path of the font that texts without a font of their own use");

FT_Library FreeTypeLibrary() {
  // Initialised once on first use. A failure is remembered as null, and EnsureLoaded then reports
  // font files as unreadable.
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) made = nullptr;
    return made;
  }();
  return library;
}

// Cairo tells user data apart by the address of the key, so this object's identity matters and its
// contents do not.
const cairo_user_data_key_t kFaceKey{};

// A face made from memory needs its bytes while it lives: they go with it.
struct FontFace {
  std::string bytes;
  FT_Face face = nullptr;
};

// The face goes before its bytes, because FreeType reads from that memory for as long as the face
// exists. The void pointer is the signature Cairo wants for a user data destroyer.
void DestroyFontFace(void* face) {
  auto* held = static_cast<FontFace*>(face);
  if (held->face) FT_Done_Face(held->face);
  delete held;
}

// Font files that did not load: another asset naming one is answered from here.
std::set<std::string>& FailedFontFiles() {
  static auto* failed = new std::set<std::string>;
  return *failed;
}

// Fonts are data/fonts/<Name>.json; check-data also opens the font file.
const bool gFontKindRegistered = RegisterJsonAssetKind("fonts", FontAsset::StaticClass(), {}, [](ObjectBase* object, std::string& error) {
  auto* font = static_cast<FontAsset*>(object);
  if (font->EnsureLoaded()) return true;
  error = "the font file " + font->File.ToUtf8() + " cannot be read as a font";
  return false;
});

// A font size from data (a text widget's default, in a class or a widget tree) is one the fonts
// can draw.
const bool gFontSizeRangeRegistered = RegisterDataNumberRange(TextWidget::StaticClass(), "FontSize", 1, kMaxFontSize);

}  // namespace

FontAsset::~FontAsset() {
  // This drops the asset's references only. Cairo counts them, so a scaled font still in use
  // elsewhere keeps itself and its face alive.
  for (auto& [size, font] : scaled_) cairo_scaled_font_destroy(font);
  // The FT face goes with the Cairo face (its user data), which may outlive us in a surface.
  if (face_) cairo_font_face_destroy(face_);
  else if (ftFace_) DestroyFontFace(ftFace_);
}

bool FontAsset::EnsureLoaded() {
  if (face_) return true;
  if (triedLoad_) return false;
  // Set before any work, so a failed asset answers false at once from then on. Changing File after
  // the first attempt has no effect on this asset.
  triedLoad_ = true;
  std::filesystem::path path(File.ToUtf8());
  if (path.is_relative()) path = GetDataDirectory() / path;
  // A second asset naming a file that already failed stops here without another log line. The key
  // is the resolved path, so a relative and an absolute spelling that resolve to the same string
  // share one entry.
  if (FailedFontFiles().count(path.string())) return false;
  auto held = std::make_unique<FontFace>();
  std::string problem;
  if (!ReadDataFile(path, DataFileKind::Font, held->bytes, problem)) {
    held->face = nullptr;
  } else if (!FreeTypeLibrary() ||
             FT_New_Memory_Face(FreeTypeLibrary(), reinterpret_cast<const FT_Byte*>(held->bytes.data()),
                                static_cast<FT_Long>(held->bytes.size()), 0, &held->face) != 0) {
    held->face = nullptr;
    problem = path.string() + ": cannot be read as a font";
  }
  if (!held->face) {
    FailedFontFiles().insert(path.string());
    GW_LOG(LogUi, Error, "font %s: %s; its texts draw nothing", Utf16ToUtf8(GetName().ToString()).c_str(),
           problem.c_str());
    return false;
  }
  FT_Face face = held->face;
  // Ownership leaves the unique_ptr here and passes to the Cairo face through its user data below.
  // Cairo calls DestroyFontFace when the last reference to that face is gone.
  ftFace_ = held.release();
  face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_font_face_set_user_data(face_, &kFaceKey, ftFace_, &DestroyFontFace);
  return true;
}

cairo_scaled_font_t* FontAsset::GetScaledFont(float size) {
  // The negated test also turns away NaN, which would break the ordering of the map's keys. Size
  // is checked before loading, so a bad size does not open the file.
  if (!(size > 0 && size <= kMaxFontSize) || !EnsureLoaded()) return nullptr;
  if (auto found = scaled_.find(size); found != scaled_.end()) return found->second;
  cairo_matrix_t fontMatrix, identity;
  // With the size in the font matrix and an identity device matrix, one unit of the results is one
  // pixel.
  cairo_matrix_init_scale(&fontMatrix, size, size);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  // Unhinted metrics: sizes follow the font file only, never the raster.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face_, &fontMatrix, &identity, options);
  cairo_font_options_destroy(options);
  // Cairo hands back an error object rather than null, so the status must be asked. A failed size
  // is not stored and is tried again on the next request.
  if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(font);
    return nullptr;
  }
  scaled_[size] = font;
  return font;
}

float FontAsset::GetLineHeight(float size) {
  cairo_scaled_font_t* font = GetScaledFont(size);
  if (!font) return 0;
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(font, &extents);
  return static_cast<float>(extents.height);
}

float FontAsset::GetAscent(float size) {
  cairo_scaled_font_t* font = GetScaledFont(size);
  if (!font) return 0;
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(font, &extents);
  return static_cast<float>(extents.ascent);
}

WidgetVector2 FontAsset::MeasureText(std::u16string_view text, float size) {
  cairo_scaled_font_t* font = GetScaledFont(size);
  if (!font || text.empty()) return {};
  const float lineHeight = GetLineHeight(size);
  float widest = 0;
  int lines = 0;
  size_t start = 0;
  // The bound is inclusive so that a trailing break counts as a line: "a\n" gives "a" and an empty
  // line, two line heights. When no break is left, end is the text's size and start moves past it,
  // which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::string line = Utf16ToUtf8(text.substr(start, end - start));
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(font, line.c_str(), &extents);
    // The advance, unlike the inked width, includes spaces at the end of the line.
    if (extents.x_advance > widest) widest = static_cast<float>(extents.x_advance);
    ++lines;
    start = end + 1;
  }
  return {widest, lineHeight * static_cast<float>(lines)};
}

// A break takes the place of a space, so the result is never longer than the input. If "aa bb"
// fits but "aa bb cc" does not, the result is "aa bb\ncc". Spaces at the start of a paragraph are
// dropped, since an empty line takes the next word alone. Without a usable font everything
// measures 0 and no break is added.
std::u16string FontAsset::WrapText(std::u16string_view text, float size, float width) {
  if (width <= 0 || text.empty()) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view paragraph = text.substr(start, end - start);
    // Greedy: each word joins the current line while the line still fits.
    std::u16string line;
    size_t at = 0;
    while (at <= paragraph.size()) {
      size_t space = paragraph.find(u' ', at);
      if (space == std::u16string_view::npos) space = paragraph.size();
      const std::u16string_view word = paragraph.substr(at, space - at);
      std::u16string candidate = line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
      // The test for an empty line lets a word wider than width start its line; without it an
      // empty line would be put out before that word.
      if (!line.empty() && MeasureText(candidate, size).X > width) {
        out += line;
        out += u'\n';
        line = std::u16string(word);
      } else {
        line = std::move(candidate);
      }
      at = space + 1;
    }
    out += line;
    // Only a break that was in the text is put back; the last paragraph ends at the text's size
    // and gets none.
    if (end < text.size()) out += u'\n';
    start = end + 1;
  }
  return out;
}

namespace {
// The FreeType face of the scaled font, set to its size, while the lock lives.
class LockedFace {
 public:
  // A null scaled font gives a null face, so users test Get() once for both a failed load and a
  // failed lock.
  explicit LockedFace(cairo_scaled_font_t* font) : font_(font), face_(font ? cairo_ft_scaled_font_lock_face(font) : nullptr) {}
  ~LockedFace() {
    if (face_) cairo_ft_scaled_font_unlock_face(font_);
  }
  FT_Face Get() const { return face_; }

 private:
  cairo_scaled_font_t* font_;
  FT_Face face_;
};
// FreeType's 26.6 values count 64ths of a pixel. The division cuts towards zero, so the half is
// added with the value's sign: 96 (1.5 pixels) gives 2, 95 gives 1 and -96 gives -2.
int32_t Round26Dot6(FT_Pos value) { return static_cast<int32_t>((value + (value >= 0 ? 32 : -32)) / 64); }
}  // namespace

int32_t FontAsset::GetLineHeightPixels(int32_t size) {
  return static_cast<int32_t>(std::lround(GetLineHeight(static_cast<float>(size))));
}

int32_t FontAsset::GetKerning(int32_t size, char32_t previous, char32_t next) {
  LockedFace face(GetScaledFont(static_cast<float>(size)));
  if (!face.Get() || !FT_HAS_KERNING(face.Get())) return 0;
  FT_Vector kerning{};
  // Unfitted kerning is scaled to the size but not snapped to whole pixels, so the only rounding
  // is the one below.
  if (FT_Get_Kerning(face.Get(), FT_Get_Char_Index(face.Get(), previous), FT_Get_Char_Index(face.Get(), next),
                     FT_KERNING_UNFITTED, &kerning) != 0)
    return 0;
  return Round26Dot6(kerning.x);
}

GlyphMetrics FontAsset::GetGlyphMetrics(int32_t size, char32_t character, uint8_t lookupByte) {
  (void)lookupByte;
  LockedFace face(GetScaledFont(static_cast<float>(size)));
  if (!face.Get() || FT_Load_Char(face.Get(), character, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
  const int32_t advance = Round26Dot6(face.Get()->glyph->metrics.horiAdvance);
  const int32_t bearing = Round26Dot6(face.Get()->glyph->metrics.horiBearingX);
  // The rest is taken from the rounded values so that the two parts add up to the rounded advance.
  // With an advance of 742 and a bearing of 90 (64ths) this gives 12, 1 and 11; rounding the
  // remainder 652 by itself would give 10 and lose a pixel.
  return {static_cast<int16_t>(bearing), static_cast<int16_t>(advance - bearing)};
}

WidgetVector2 MeasureText(std::u16string_view text, const FontRecord& record) {
  FontAsset* font = FontOrDefault(record.FontObject.Get());
  return font ? font->MeasureText(text, static_cast<float>(record.Size)) : WidgetVector2{};
}

FontAsset* GetDefaultFont() {
  static WeakObjectRef cached;
  static bool reported = false;
  if (auto* font = cached.GetAs<FontAsset>()) return font;
  const WideText path(gDefaultFont->GetText());
  auto* font = CastObject<FontAsset>(LoadObjectByPath(path, FontAsset::StaticClass()));
  if (!font || !font->EnsureLoaded()) {
    if (!reported) GW_LOG(LogUi, Error, "the default font %s does not load; texts draw nothing", path.ToUtf8().c_str());
    reported = true;
    return nullptr;
  }
  // Cached only once the face has opened, so a failure is tried again on each call, though logged
  // once. While the cached font lives, a change of the setting is not picked up.
  cached = WeakObjectRef(font);
  return font;
}

// An object that is no longer usable is replaced too, not just null. A usable font whose file does
// not load is kept, and its texts measure 0 x 0.
FontAsset* FontOrDefault(FontAsset* font) { return IsObjectUsable(font) ? font : GetDefaultFont(); }
