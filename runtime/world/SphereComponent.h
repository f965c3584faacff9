#pragma once
// SphereComponent: a sphere shape given by its radius.
#include "runtime/world/ShapeComponent.h"

class SphereComponent : public ShapeComponent {
  GW_CLASS(SphereComponent, ShapeComponent)

 public:
  float sphereRadius = 32.0f;  // ours: 32 by default

  void SetSphereRadius(float radius);
  // The radius times the smallest axis of the world scale (the sphere stays a sphere).
  float GetScaledSphereRadius() const;
  Box GetLocalBounds() const override { return Box(Vector3(-sphereRadius), Vector3(sphereRadius)); }
  CollisionShape GetCollisionShape() const override { return CollisionShape::MakeSphere(GetScaledSphereRadius()); }
};
