/*
 * Draws text straight onto a render target's cairo surface through a short-lived context, using
 * the widget painter's own text routine.
 */
#include "runtime/ui/RenderTargetText.h"

#include <cairo.h>

#include "runtime/render/RenderTarget.h"
#include "runtime/ui/WidgetPainter.h"

void DrawTextOnTarget(RenderTarget& target, FontAsset* font, float size, std::u16string_view text, WidgetVector2 topLeft,
                      const LinearColour& colour) {
  if (!font || text.empty() || target.Width <= 0 || target.Height <= 0) return;
  cairo_surface_t* surface = target.GetImageSurface();
  if (!surface) return;
  cairo_t* cr = cairo_create(surface);
  DrawTextAt(cr, font, size, text, topLeft, colour);
  cairo_destroy(cr);
  // Cairo may hold drawing back until a flush, so code that reads the pixels directly depends on
  // this.
  cairo_surface_flush(surface);
}
