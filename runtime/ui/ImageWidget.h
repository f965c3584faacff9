#pragma once
// ImageWidget: an image leaf that can carry a material; GetMutableMaterial makes the widget's own
// mutable instance of it on first request (owned by the widget) and answers it from then on.
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageLeafWidget.h"

class ImageWidget : public ImageLeafWidget {
  GW_CLASS(ImageWidget, ImageLeafWidget)

 public:
  WeakObjectPtr<MaterialVariant> Material;
  // When named, the material's texture parameter of that name is what the image shows while it
  // holds a texture (a canvas handed to the material); unnamed, the image shows its own texture.
  NameValue MaterialTextureName;

  // The widget's own instance of its material; null when it has no material.
  MutableMaterial* GetMutableMaterial();
  void SetMaterial(MaterialVariant* material) { Material = material; }
  void Paint(WidgetPaintContext& context) const override;
};
