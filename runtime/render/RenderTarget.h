#pragma once
// RenderTarget: a texture the program draws into. Its size and format are exact records: the
// format codes (0, 2, 10, ...) are stored, not interpreted. Pixels exist only where they are read:
// the CPU raster (8-bit BGRA, Cairo) is made on first drawing or read, cleared to ClearColour.
#include <string>

#include "runtime/render/TextureAsset.h"

class MaterialVariant;

struct BgraTexel {
  uint8_t B = 0, G = 0, R = 0, A = 0;
  friend bool operator==(const BgraTexel&, const BgraTexel&) = default;
};

class RenderTarget : public TextureAsset {
  GW_CLASS(RenderTarget, TextureAsset)

 public:
  ~RenderTarget() override;

  // The render-target class record: creation flags, the 16-bit format word, the clear colour.
  uint32_t CreationFlags = 0;
  uint16_t FormatWord = 0;
  LinearColour ClearColour{0, 0, 0, 1};
  int32_t Format = 0;
  bool InitFlag = false;
  uint32_t RefreshCount = 0;

  // Sizes are taken exactly; a negative size counts as 0. The raster, if any, is dropped.
  void InitSizeFormat(int32_t width, int32_t height, int32_t format, bool flag);
  void InitSize(int32_t width, int32_t height) { InitSizeFormat(width, height, Format, InitFlag); }
  void Refresh(bool clear);
  void Release();

  // The CPU raster.
  void ClearRaster(const LinearColour& colour);
  void BeginDrawing();
  void EndDrawing();
  bool IsDrawing() const { return drawing_; }
  void DrawLine(WidgetVector2 from, WidgetVector2 to, float thickness, const LinearColour& colour);
  // Stamps a square of the material's "Colour" vector (white without one) rotated by angle degrees
  // about the pivot (a fraction of the size).
  void StampMaterial(MaterialVariant* material, WidgetVector2 position, WidgetVector2 size, float angle,
                     WidgetVector2 pivot);
  // The texel at (x, y); zero outside the target.
  BgraTexel ReadTexel(int32_t x, int32_t y);
  // Writes the raster as a PNG; false (nothing written) when the file cannot be written.
  bool WriteImage(const std::string& pngPath);

  cairo_surface_t* GetImageSurface() override;

 private:
  cairo_surface_t* raster_ = nullptr;
  bool drawing_ = false;
};

// A screen extent times a scale as the render targets of scaled views take it: the product
// truncated toward zero, rounded up to a multiple of 4 (1280 x 0.33 -> 424).
int32_t ScaledTargetExtent(int32_t extent, float scale);
