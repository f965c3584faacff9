#pragma once
// ImageWidget: an image leaf that can carry a material; GetMutableMaterial makes the widget's own
// mutable instance of it on first request (owned by the widget) and answers it from then on.
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageLeafWidget.h"

class ImageWidget : public ImageLeafWidget {
  GW_CLASS(ImageWidget, ImageLeafWidget)

 public:
  WeakObjectPtr<MaterialVariant> Material;

  // The widget's own instance of its material; null when it has no material.
  MutableMaterial* GetMutableMaterial();
  void SetMaterial(MaterialVariant* material) { Material = material; }
  void Paint(WidgetPaintContext& context) const override;
};
