#pragma once
// RoundVolume: an upright capsule (along its local Z) given by its radius and its half height
// (from the centre to the top of the cap, so never below the radius).
#include "runtime/world/ShapeComponent.h"

class RoundVolume : public ShapeComponent {
  GW_CLASS(RoundVolume, ShapeComponent)

 public:
  float capsuleRadius = 22.0f;      // ours: 22 by default
  float capsuleHalfHeight = 44.0f;  // ours: 44 by default

  // The half height is raised to the radius when smaller.
  void SetCapsuleSize(float radius, float halfHeight);
  // The two sizes at once (radius, half height); the overlaps are always brought up to date.
  void SetFloatPair(float radius, float halfHeight, bool updateOverlaps = true) {
    (void)updateOverlaps;
    SetCapsuleSize(radius, halfHeight);
  }
  void SetCapsuleHalfHeight(float halfHeight) { SetCapsuleSize(capsuleRadius, halfHeight); }
  // The radius scales by the smallest axis of the world scale, the half height by Z (never
  // below the scaled radius).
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
