#pragma once
// CapsuleComponent: an upright capsule (along its local Z) given by its radius and its half height
// (from the centre to the top of the cap, so never below the radius). Both scale by the smallest
// axis of the world scale, so the capsule keeps its shape.
#include "runtime/world/ShapeComponent.h"

class CapsuleComponent : public ShapeComponent {
  GW_CLASS(CapsuleComponent, ShapeComponent)

 public:
  float capsuleRadius = 42.0f;
  float capsuleHalfHeight = 96.0f;  // ours: 96 by default

  // The half height is raised to the radius when smaller.
  void SetCapsuleSize(float radius, float halfHeight);
  void SetCapsuleHalfHeight(float halfHeight) { SetCapsuleSize(capsuleRadius, halfHeight); }
  float GetScaledCapsuleRadius() const;
  float GetScaledCapsuleHalfHeight() const;
  Box GetLocalBounds() const override {
    return Box(Vector3(-capsuleRadius, -capsuleRadius, -capsuleHalfHeight),
               Vector3(capsuleRadius, capsuleRadius, capsuleHalfHeight));
  }
  CollisionShape GetCollisionShape() const override {
    return CollisionShape::MakeCapsule(GetScaledCapsuleRadius(), GetScaledCapsuleHalfHeight());
  }
};
