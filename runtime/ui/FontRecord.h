#pragma once
// FontRecord: how a text is set: the font object, the size (pixels per em, whole numbers), the
// byte that glyph lookups get passed unchanged and the outline's width in pixels (0: none). A text
// widget applies a record as a whole.
#include <cstdint>

#include "runtime/object/WeakObjectPtr.h"

class FontAsset;

struct FontRecord {
  WeakObjectPtr<FontAsset> FontObject;
  int32_t Size = 20;
  uint8_t LookupByte = 0;
  int32_t OutlineSize = 0;
  friend bool operator==(const FontRecord&, const FontRecord&) = default;
};

// A glyph's two horizontal metrics in whole pixels: the left side bearing and the rest of the
// advance (their sum is the rounded advance).
struct GlyphMetrics {
  int16_t LeftBearing = 0;
  int16_t RestOfAdvance = 0;
};
