#pragma once
// ImageLeafWidget: the leaf that shows an image brush: a texture drawn to fit the widget, tinted;
// with no texture the brush is a plain box of the tint colour. Its desired size is ImageSize.
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/Widget.h"

class ImageLeafWidget : public Widget {
  GW_CLASS(ImageLeafWidget, Widget)

 public:
  WeakObjectPtr<TextureAsset> Texture;
  WidgetVector2 ImageSize{32, 32};  // our default brush size
  LinearColour Tint;

  void SetTexture(TextureAsset* texture) { Texture = texture; }
  void SetImageSize(WidgetVector2 size) { ImageSize = size; }
  void SetTint(const LinearColour& tint) { Tint = tint; }
  void Paint(WidgetPaintContext& context) const override;

 protected:
  WidgetVector2 ComputeDesiredSize() const override { return ImageSize; }
  // The texture drawn to fit the widget, tinted by colour (a texture without pixels: a box of
  // its colour; a missing one or null: nothing).
  void PaintTextureFitted(WidgetPaintContext& context, TextureAsset* texture, const LinearColour& colour) const;
};
