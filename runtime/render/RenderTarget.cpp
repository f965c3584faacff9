/*
 * Keeps a render target's size and format as plain records and backs them with a Cairo image
 * surface made on demand. Clearing, drawing, reading and PNG writing all obtain the surface
 * through GetImageSurface, so none of them depends on an earlier BeginDrawing. A new size drops
 * the raster, and the next access makes one of that size filled with ClearColour. The object owns
 * the surface and destroys it in Release, which the destructor also calls.
 */
#include "runtime/render/RenderTarget.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "runtime/assets/ImageFile.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(RenderTarget, d) {
  d.Member("CreationFlags", &RenderTarget::CreationFlags).Member("FormatWord", &RenderTarget::FormatWord);
  d.Member("ClearColour", &RenderTarget::ClearColour).Member("Format", &RenderTarget::Format);
}

namespace {
void SetSource(cairo_t* cr, const LinearColour& c) { cairo_set_source_rgba(cr, c.R, c.G, c.B, c.A); }
}  // namespace

// Adding 3 before the integer division rounds up: 100 x 0.5 gives 50, then 53 / 4 = 13, so 52. A
// multiple of 4 stays as it is: 48 gives 51 / 4 = 12, so 48.
int32_t ScaledTargetExtent(int32_t extent, float scale) {
  const int32_t truncated = static_cast<int32_t>(static_cast<float>(extent) * scale);
  return (truncated + 3) / 4 * 4;
}

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::InitSizeFormat(int32_t width, int32_t height, int32_t format, bool flag) {
  // The old raster must go first: GetImageSurface keeps returning an existing one whatever the new
  // Width and Height are.
  Release();
  Width = std::max(0, width);
  Height = std::max(0, height);
  Format = format;
  InitFlag = flag;
}

void RenderTarget::Refresh(bool clear) {
  ++RefreshCount;
  // A raster not made yet needs no clearing here, since its creation fills it with ClearColour.
  if (clear && raster_) ClearRaster(ClearColour);
}

void RenderTarget::Release() {
  if (raster_) cairo_surface_destroy(raster_);
  raster_ = nullptr;
  drawing_ = false;
}

cairo_surface_t* RenderTarget::GetImageSurface() {
  if (!raster_ && Width > 0 && Height > 0) {
    raster_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
    // Cairo reports failure through the status of a non-null surface, so a null test would miss
    // it. Resetting raster_ lets a later call try again.
    if (cairo_surface_status(raster_) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(raster_);
      raster_ = nullptr;
      return nullptr;
    }
    // raster_ is already set here, so the nested GetImageSurface call in ClearRaster returns it
    // instead of recursing.
    ClearRaster(ClearColour);
  }
  return raster_;
}

void RenderTarget::ClearRaster(const LinearColour& colour) {
  cairo_surface_t* surface = GetImageSurface();
  if (!surface) return;
  cairo_t* cr = cairo_create(surface);
  // SOURCE replaces the stored pixels, alpha included; Cairo's default operator would blend a
  // translucent colour over the old content.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  SetSource(cr, colour);
  cairo_paint(cr);
  cairo_destroy(cr);
}

// Stays false when either extent is 0 or the surface cannot be made.
void RenderTarget::BeginDrawing() { drawing_ = GetImageSurface() != nullptr; }
void RenderTarget::EndDrawing() {
  if (raster_) cairo_surface_flush(raster_);
  drawing_ = false;
}

void RenderTarget::DrawLine(WidgetVector2 from, WidgetVector2 to, float thickness, const LinearColour& colour) {
  cairo_surface_t* surface = GetImageSurface();
  if (!surface) return;
  cairo_t* cr = cairo_create(surface);
  SetSource(cr, colour);
  cairo_set_line_width(cr, thickness > 0 ? thickness : 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, from.X, from.Y);
  cairo_line_to(cr, to.X, to.Y);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

void RenderTarget::StampMaterial(MaterialVariant* material, WidgetVector2 position, WidgetVector2 size, float angle,
                                 WidgetVector2 pivot) {
  static const NameValue kColour("Colour");
  cairo_surface_t* surface = GetImageSurface();
  if (!surface || size.X <= 0 || size.Y <= 0) return;
  const LinearColour colour = material && material->HasNamedVector(kColour) ? material->GetNamedVector(kColour) : LinearColour{};
  cairo_t* cr = cairo_create(surface);
  // The pivot in target coordinates becomes the origin, and the rectangle is laid out around it.
  // Position (10, 20), size (40, 20) and pivot (0.5, 0.5) give the origin (30, 30) and a rectangle
  // starting at (-20, -10), which unrotated covers x 10 to 50 and y 20 to 40.
  const double px = position.X + pivot.X * size.X, py = position.Y + pivot.Y * size.Y;
  cairo_translate(cr, px, py);
  cairo_rotate(cr, angle * M_PI / 180.0);
  cairo_rectangle(cr, -pivot.X * size.X, -pivot.Y * size.Y, size.X, size.Y);
  SetSource(cr, colour);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

BgraTexel RenderTarget::ReadTexel(int32_t x, int32_t y) {
  cairo_surface_t* surface = GetImageSurface();
  if (!surface || x < 0 || y < 0 || x >= Width || y >= Height) return {};
  cairo_surface_flush(surface);
  // Rows are stepped by Cairo's stride in bytes, which may exceed Width * 4; x then indexes whole
  // 32-bit pixels.
  const unsigned char* row = cairo_image_surface_get_data(surface) + static_cast<size_t>(y) * cairo_image_surface_get_stride(surface);
  uint8_t t[4];
  UnpremultiplyPixel(reinterpret_cast<const uint32_t*>(row)[x], t);
  return {t[0], t[1], t[2], t[3]};
}

bool RenderTarget::WriteImage(const std::string& pngPath) {
  cairo_surface_t* surface = GetImageSurface();
  return surface && cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
}
