#pragma once
// BoxVolume: a box shape given by its half extent. Level geometry stands in the collision world
// as boxes like this one.
#include "runtime/world/ShapeComponent.h"

class BoxVolume : public ShapeComponent {
  GW_CLASS(BoxVolume, ShapeComponent)

 public:
  Vector3 boxExtent = Vector3(32.0f);  // half size in each axis; ours: 32 by default

  void SetBoxExtent(const Vector3& extent);
  // The extent times the world scale (its size: a mirrored box keeps a positive extent).
  Vector3 GetScaledBoxExtent() const;
  Box GetLocalBounds() const override { return Box(-boxExtent, boxExtent); }
  CollisionShape GetCollisionShape() const override { return CollisionShape::MakeBox(GetScaledBoxExtent()); }
};
