#pragma once
// CapsuleComponent: an upright capsule (along its local Z) given by its radius and its half height
// (from the centre to the top of the cap, so never below the radius).
#include "runtime/world/ShapeComponent.h"

class CapsuleComponent : public ShapeComponent {
  GW_CLASS(CapsuleComponent, ShapeComponent)

 public:
  float capsuleRadius = 22.0f;      // ours: 22 by default
  float capsuleHalfHeight = 44.0f;  // ours: 44 by default

  // The half height is raised to the radius when smaller.
  void SetCapsuleSize(float radius, float halfHeight);
  float GetScaledCapsuleRadius() const;
  float GetScaledCapsuleHalfHeight() const;
  Box GetLocalBounds() const override {
    return Box(Vector3(-capsuleRadius, -capsuleRadius, -capsuleHalfHeight),
               Vector3(capsuleRadius, capsuleRadius, capsuleHalfHeight));
  }
};
