#pragma once
// TextureAsset: a picture by size, loaded from data/textures/<Name>.json: {"Width", "Height",
// "Colour": {"R","G","B","A"}, "File": "<png under the data folder>"}. Without a file the picture
// is the plain colour; a file that does not load (logged once) leaves it missing: it draws
// nothing. Game thread only.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/math/LinearColour.h"
#include "runtime/math/WidgetVector2.h"
#include "runtime/object/ObjectBase.h"

typedef struct _cairo_surface cairo_surface_t;

class TextureAsset : public ObjectBase {
  GW_CLASS(TextureAsset, ObjectBase)

 public:
  ~TextureAsset() override;

  int32_t Width = 0;
  int32_t Height = 0;
  LinearColour Colour;
  WideText File;

  WidgetVector2 GetSize() const { return {static_cast<float>(Width), static_cast<float>(Height)}; }
  // The picture's pixels when it has any (a loaded file, a render target's raster), else null.
  virtual cairo_surface_t* GetImageSurface();
  // Its file did not load: nothing is drawn for it.
  bool IsMissing() { return !File.IsEmpty() && !GetImageSurface(); }

 private:
  cairo_surface_t* image_ = nullptr;
  bool triedLoad_ = false;
};
