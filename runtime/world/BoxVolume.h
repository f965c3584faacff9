#pragma once
// BoxVolume: a box shape given by its half extent.
#include "runtime/world/ShapeComponent.h"

class BoxVolume : public ShapeComponent {
  GW_CLASS(BoxVolume, ShapeComponent)

 public:
  Vector3 boxExtent = Vector3(32.0f);  // half size in each axis; ours: 32 by default

  void SetBoxExtent(const Vector3& extent);
  // The extent times the world scale.
  Vector3 GetScaledBoxExtent() const { return boxExtent * GetWorldScale(); }
  Box GetLocalBounds() const override { return Box(-boxExtent, boxExtent); }
};
