#pragma once
// FontAsset: a font loaded from data/fonts/<Name>.json ({"File": "<font file>"}, a path under the
// data folder or absolute), measured and drawn through FreeType and Cairo. Metrics come from the
// font file alone (no hinting, no screen resolution): the same file gives the same sizes on every
// machine. Sizes are in pixels per em (our choice; a size of 20 gives a 20-pixel em).
// The face is opened on first use (the file read as DataFileKind::Font) and kept while the asset
// lives; a font file that did not load is not read again. Game thread only.
#include <map>
#include <string_view>

#include "core/WideText.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/ui/FontRecord.h"
#include "runtime/ui/WidgetGeometry.h"

// Sizes above this many pixels per em draw and measure nothing, and a data value above it is
// refused (a screen is smaller; our bound).
inline constexpr float kMaxFontSize = 1024;

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

class FontAsset : public ObjectBase {
  GW_CLASS(FontAsset, ObjectBase)

 public:
  ~FontAsset() override;

  WideText File;  // reflected: where the font file is

  // Opens the face on first use; false (logged once) when the file cannot be read as a font.
  bool EnsureLoaded();
  // (width, height) of the text at the size: the widest line's advance, and one line height per
  // line ("\n" separates lines). 0 x 0 for an empty text or a font that does not load.
  WidgetVector2 MeasureText(std::u16string_view text, float size);
  // The text with line breaks put in at spaces so that each line measures at most width (a word
  // wider than width keeps a line of its own); existing breaks stay. Width 0 or less: unchanged.
  std::u16string WrapText(std::u16string_view text, float size, float width);
  // Line height and ascent at the size (0 when the font does not load).
  float GetLineHeight(float size);
  float GetAscent(float size);
  // The scaled font for drawing at the size, or null; owned by the asset.
  cairo_scaled_font_t* GetScaledFont(float size);

  // Whole-pixel metrics at a size (the font cache entry): the line height (rounded), the kerning
  // between two characters and a character's glyph metrics (zeros when the font does not load
  // or has no glyph for it; the lookup byte is accepted as given and changes nothing here).
  int32_t GetLineHeightPixels(int32_t size);
  int32_t GetKerning(int32_t size, char32_t previous, char32_t next);
  GlyphMetrics GetGlyphMetrics(int32_t size, char32_t character, uint8_t lookupByte);

 private:
  void* ftFace_ = nullptr;  // the face and the file's bytes it reads from
  cairo_font_face_t* face_ = nullptr;
  std::map<float, cairo_scaled_font_t*> scaled_;
  bool triedLoad_ = false;
};

// The name of the setting that holds the default font's object path.
inline constexpr const char* kDefaultFontSettingName = "UI.DefaultFont";
// The font named by the default-font setting (loaded on first request); null, logged once, when
// it does not load.
FontAsset* GetDefaultFont();
// The font, or the default font when it is null.
FontAsset* FontOrDefault(FontAsset* font);
// The size of a text in the record's font (the default font when it has none) at its size.
WidgetVector2 MeasureText(std::u16string_view text, const FontRecord& record);
