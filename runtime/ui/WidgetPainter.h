#pragma once
// Paints what a player's screen shows with Cairo: every widget on the screen by its kind, in
// z-order, parents below their children, with colour and opacity multiplied down the tree and the
// render transform applied; then the overlay's draw list on top. Collapsed and hidden widgets are
// not painted. A text or texture that cannot be drawn draws nothing and is logged once.
#include <string>
#include <vector>

#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/WidgetGeometry.h"

typedef struct _cairo cairo_t;
class FontAsset;
class Widget;
class WidgetScreen;

struct WidgetPaintContext {
  cairo_t* Cairo = nullptr;
  LinearColour Tint;  // the colours and opacities of the widget and everything above it
};

void PaintWidgetTree(cairo_t* cairo, Widget* widget, const LinearColour& parentTint);
void PaintScreen(cairo_t* cairo, WidgetScreen& screen);
void PaintDrawList(cairo_t* cairo, const std::vector<DrawListEntry>& list);

// Drawing helpers the widget kinds share.
void FillRectangle(cairo_t* cairo, WidgetVector2 position, WidgetVector2 size, const LinearColour& colour);
void DrawTextAt(cairo_t* cairo, FontAsset* font, float size, std::u16string_view text, WidgetVector2 topLeft,
                const LinearColour& colour);
// The glyphs' outline: their path stroked with the width (nothing for a width of 0 or less).
void DrawTextOutlineAt(cairo_t* cairo, FontAsset* font, float size, std::u16string_view text, WidgetVector2 topLeft,
                       const LinearColour& colour, float width);
// Logs the message once per key for the process (faults that would repeat every frame).
void ReportPaintFaultOnce(const std::string& key, const std::string& message);
