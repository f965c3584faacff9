#pragma once
// Text drawn on a render target's raster with a widget font, the way text widgets draw it (lines
// split at "\n", one line height apart). Game thread only.
#include <string_view>

#include "runtime/math/LinearColour.h"
#include "runtime/ui/WidgetGeometry.h"

class FontAsset;
class RenderTarget;

// Draws text with its top-left at topLeft (texels); nothing without a font that loads, an empty
// text or a target without a raster (a size of 0).
void DrawTextOnTarget(RenderTarget& target, FontAsset* font, float size, std::u16string_view text, WidgetVector2 topLeft,
                      const LinearColour& colour);
