/*
 * Draws the widgets of a screen, and a flat list of overlay entries, through cairo. A screen is
 * walked widget by widget from the geometry cached by the layout pass, so layout has to run before
 * painting. Each widget saves the cairo state, paints itself, then recurses into its children
 * before restoring, which is how its transform, clip and tint reach its whole subtree and nothing
 * beside it. Overlay entries stand alone and share the text and rectangle helpers.
 */
#include "runtime/ui/WidgetPainter.h"

#include <cmath>
#include <set>

#include <cairo.h>

#include "core/TextEncoding.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/Widget.h"
#include "runtime/ui/WidgetScreen.h"

namespace {

void SetSource(cairo_t* cr, const LinearColour& c) { cairo_set_source_rgba(cr, c.R, c.G, c.B, c.A); }

// The render transform: scale, angle and translation about the pivot (a fraction of the size).
void ApplyRenderTransform(cairo_t* cr, const Widget& widget) {
  const WidgetGeometry& g = widget.GetCachedGeometry();
  const WidgetVector2 scale = widget.RenderScale;
  const WidgetVector2 move = widget.RenderTranslation;
  if (scale.X == 1 && scale.Y == 1 && move.X == 0 && move.Y == 0 && widget.RenderAngle == 0) return;
  // The cached position is absolute, so the pivot is too: position 100, size 40 and pivot 0.5 give
  // px 120.
  const double px = g.Position.X + widget.RenderPivot.X * g.Size.X;
  const double py = g.Position.Y + widget.RenderPivot.Y * g.Size.Y;
  // Cairo applies the last call to a point first: pivot to the origin, scale, rotate, then back
  // with the translation added. At scale 2, a left edge at 100 with px 120 goes to -20, -40, then
  // 80. In another order the widget would swing about the screen's origin.
  cairo_translate(cr, px + move.X, py + move.Y);
  cairo_rotate(cr, widget.RenderAngle * M_PI / 180.0);
  cairo_scale(cr, scale.X, scale.Y);
  cairo_translate(cr, -px, -py);
}

}  // namespace

void ReportPaintFaultOnce(const std::string& key, const std::string& message) {
  static std::set<std::string> reported;
  // The set lives as long as the process, so a fault met every frame logs once. The key alone
  // decides: a later message under the same key is dropped even if its text differs.
  if (reported.insert(key).second) GW_LOG(LogUi, Warning, "%s", message.c_str());
}

void FillRectangle(cairo_t* cairo, WidgetVector2 position, WidgetVector2 size, const LinearColour& colour) {
  if (colour.A <= 0 || size.X <= 0 || size.Y <= 0) return;
  SetSource(cairo, colour);
  cairo_rectangle(cairo, position.X, position.Y, size.X, size.Y);
  cairo_fill(cairo);
}

void DrawTextAt(cairo_t* cairo, FontAsset* font, float size, std::u16string_view text, WidgetVector2 topLeft,
                const LinearColour& colour) {
  cairo_scaled_font_t* scaled = font ? font->GetScaledFont(size) : nullptr;
  if (!scaled || text.empty() || colour.A <= 0) return;
  cairo_save(cairo);
  cairo_set_scaled_font(cairo, scaled);
  SetSource(cairo, colour);
  const float lineHeight = font->GetLineHeight(size);
  const float ascent = font->GetAscent(size);
  size_t start = 0;
  // Cairo places text by its baseline, so the ascent is added to the given top edge.
  float y = topLeft.Y + ascent;
  // For "A\nB" (length 3), start runs 0, 2, then 4, which ends the loop. Setting end to the length
  // when no newline is left is what makes the last line finish it.
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::string line = Utf16ToUtf8(text.substr(start, end - start));
    cairo_move_to(cairo, topLeft.X, y);
    cairo_show_text(cairo, line.c_str());
    y += lineHeight;
    start = end + 1;
  }
  cairo_restore(cairo);
}

void DrawTextOutlineAt(cairo_t* cairo, FontAsset* font, float size, std::u16string_view text, WidgetVector2 topLeft,
                       const LinearColour& colour, float width) {
  cairo_scaled_font_t* scaled = font ? font->GetScaledFont(size) : nullptr;
  if (!scaled || text.empty() || colour.A <= 0 || width <= 0) return;
  cairo_save(cairo);
  cairo_set_scaled_font(cairo, scaled);
  SetSource(cairo, colour);
  cairo_set_line_width(cairo, width);
  cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
  const float lineHeight = font->GetLineHeight(size);
  size_t start = 0;
  float y = topLeft.Y + font->GetAscent(size);
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::string line = Utf16ToUtf8(text.substr(start, end - start));
    cairo_move_to(cairo, topLeft.X, y);
    cairo_text_path(cairo, line.c_str());
    y += lineHeight;
    start = end + 1;
  }
  // All lines gather in one path and are stroked once, so a translucent outline does not darken
  // where glyphs overlap. The stroke is centred on the glyph edge: width 4 reaches 2 outwards.
  cairo_stroke(cairo);
  cairo_restore(cairo);
}

void PaintWidgetTree(cairo_t* cairo, Widget* widget, const LinearColour& parentTint) {
  // Returning here also skips the children, so a hidden widget hides its whole subtree; the
  // zero-alpha test below does the same.
  if (!widget || !widget->IsUsable() || !widget->IsPainted()) return;
  WidgetPaintContext context{cairo, widget->GetColour().Times(parentTint)};
  if (context.Tint.A <= 0) return;
  cairo_save(cairo);
  ApplyRenderTransform(cairo, *widget);
  widget->Paint(context);
  if (const NativeWidget* native = widget->GetHostedNativeWidget()) native->Paint(context, widget->GetCachedGeometry(), 0);
  // Clipping comes after the widget's own paint, so it limits only the children. Cairo intersects
  // clips, so a nested container can narrow the area but not widen it.
  if (widget->ClipsChildren()) {
    const WidgetGeometry& g = widget->GetCachedGeometry();
    cairo_rectangle(cairo, g.Position.X, g.Position.Y, g.Size.X, g.Size.Y);
    cairo_clip(cairo);
  }
  std::vector<Widget*> children;
  CollectChildrenInPaintOrder(widget, children);
  for (Widget* child : children)
    if (IsStillChildOf(child, widget)) PaintWidgetTree(cairo, child, context.Tint);
  cairo_restore(cairo);
}

void PaintScreen(cairo_t* cairo, WidgetScreen& screen) {
  for (Widget* widget : screen.GetWidgetsInOrder()) PaintWidgetTree(cairo, widget, LinearColour{});
}

// Entries paint in list order, later ones on top. Size and Scale change meaning with Op, so read
// each case before filling an entry.
void PaintDrawList(cairo_t* cr, const std::vector<DrawListEntry>& list) {
  for (const DrawListEntry& e : list) {
    switch (e.Op) {
      case DrawOp::Text:
      case DrawOp::TextItem: {
        FontAsset* font = FontOrDefault(e.Font.GetAs<FontAsset>());
        if (!font) {
          ReportPaintFaultOnce("draw-font", "an overlay text has no font that loads; it draws nothing");
          break;
        }
        DrawTextAt(cr, font, DrawSurface::kBaseFontSize * e.Scale, e.Text.View(), e.Position, e.Colour);
        break;
      }
      case DrawOp::ScreenItem: {
        auto* texture = e.Texture.GetAs<TextureAsset>();
        if (texture && texture->IsMissing()) break;  // logged once by the texture
        if (!texture) {
          ReportPaintFaultOnce("draw-texture", "an overlay picture has no texture; it draws nothing");
          break;
        }
        cairo_surface_t* image = texture->GetImageSurface();
        cairo_save(cr);
        // Rotates about the pivot, then leaves local (0, 0) at the picture's top-left corner,
        // which the drawing below relies on.
        cairo_translate(cr, e.Position.X + e.Pivot.X * e.Size.X, e.Position.Y + e.Pivot.Y * e.Size.Y);
        cairo_rotate(cr, e.Rotation * M_PI / 180.0);
        cairo_translate(cr, -e.Pivot.X * e.Size.X, -e.Pivot.Y * e.Size.Y);
        // The source rectangle is in fractions of the image. With an image 256 wide, source size
        // 0.25, source position 0.5 and target size 128, w is 64, the scale is 2 and image pixel
        // 128 lands on the left edge. The clip is set before scaling, in target units; without it
        // the rest of the image would show around the part.
        if (image && e.SourceSize.X > 0 && e.SourceSize.Y > 0) {
          const double w = cairo_image_surface_get_width(image) * e.SourceSize.X;
          const double h = cairo_image_surface_get_height(image) * e.SourceSize.Y;
          cairo_rectangle(cr, 0, 0, e.Size.X, e.Size.Y);
          cairo_clip(cr);
          cairo_scale(cr, e.Size.X / w, e.Size.Y / h);
          cairo_set_source_surface(cr, image, -cairo_image_surface_get_width(image) * e.SourcePosition.X,
                                   -cairo_image_surface_get_height(image) * e.SourcePosition.Y);
          cairo_paint_with_alpha(cr, e.Colour.A);
        } else {
          FillRectangle(cr, {}, e.Size, texture->Colour.Times(e.Colour));
        }
        cairo_restore(cr);
        break;
      }
      case DrawOp::MaterialRect: {
        static const NameValue kColour("Colour");
        auto* material = e.Texture.GetAs<MaterialVariant>();
        // A material's own colour replaces the entry's entirely, alpha included.
        const LinearColour colour = material && material->HasNamedVector(kColour) ? material->GetNamedVector(kColour) : e.Colour;
        FillRectangle(cr, e.Position, e.Size, colour);
        break;
      }
      case DrawOp::Polygon: {
        // Size.X is the radius and Size.Y the side count, truncated: 6.9 gives 6. The first corner
        // lies to the right of the centre.
        const int sides = static_cast<int>(e.Size.Y);
        if (sides < 3) break;
        SetSource(cr, e.Colour);
        for (int i = 0; i < sides; ++i) {
          const double angle = 2 * M_PI * i / sides;
          const double x = e.Position.X + e.Size.X * std::cos(angle), y = e.Position.Y + e.Size.X * std::sin(angle);
          if (i == 0) cairo_move_to(cr, x, y);
          else cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
      }
      case DrawOp::Line:
        SetSource(cr, e.Colour);
        cairo_set_line_width(cr, e.Scale > 0 ? e.Scale : 1);
        cairo_move_to(cr, e.Position.X, e.Position.Y);
        // Size is the absolute end point, not an extent: from X 10 with Size.X 50 the line ends at
        // 50.
        cairo_line_to(cr, e.Size.X, e.Size.Y);
        cairo_stroke(cr);
        break;
      case DrawOp::BoxOutline:
        SetSource(cr, e.Colour);
        cairo_set_line_width(cr, e.Scale > 0 ? e.Scale : 1);
        cairo_rectangle(cr, e.Position.X, e.Position.Y, e.Size.X, e.Size.Y);
        cairo_stroke(cr);
        break;
    }
  }
}
