#pragma once
// CollisionShape: the size of a query shape or of a shape component, already scaled.
// Kinds by number: 1 box (half extents), 2 sphere (radius), 3 capsule (radius and half height,
// the half height counting the end caps, upright along Z), 4 a capsule-like shape (treated as
// a capsule). A shape whose sizes are not finite and positive is not usable: queries with it
// find nothing.
#include <cmath>
#include <cstdint>

#include "runtime/math/Vector3.h"

enum class CollisionShapeKind : uint8_t { None = 0, Box = 1, Sphere = 2, Capsule = 3, CapsuleLike = 4 };

struct CollisionShape {
  CollisionShapeKind kind = CollisionShapeKind::None;
  Vector3 halfExtent;       // box
  float radius = 0.0f;      // sphere, capsule
  float halfHeight = 0.0f;  // capsule, at least the radius

  static CollisionShape MakeBox(const Vector3& halfExtent) {
    CollisionShape shape;
    shape.kind = CollisionShapeKind::Box;
    shape.halfExtent = halfExtent;
    return shape;
  }
  static CollisionShape MakeSphere(float radius) {
    CollisionShape shape;
    shape.kind = CollisionShapeKind::Sphere;
    shape.radius = radius;
    return shape;
  }
  static CollisionShape MakeCapsule(float radius, float halfHeight) {
    CollisionShape shape;
    shape.kind = CollisionShapeKind::Capsule;
    shape.radius = radius;
    shape.halfHeight = halfHeight;
    return shape;
  }

  bool IsUsable() const {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    switch (kind) {
      case CollisionShapeKind::Box:
        return positive(halfExtent.x) && positive(halfExtent.y) && positive(halfExtent.z);
      case CollisionShapeKind::Sphere:
        return positive(radius);
      case CollisionShapeKind::Capsule:
      case CollisionShapeKind::CapsuleLike:
        return positive(radius) && positive(halfHeight);
      case CollisionShapeKind::None:
        break;
    }
    return false;
  }
  // Half the size along each axis of the shape's own frame.
  Vector3 GetLocalExtent() const {
    switch (kind) {
      case CollisionShapeKind::Box: return halfExtent;
      case CollisionShapeKind::Sphere: return Vector3(radius);
      case CollisionShapeKind::Capsule:
      case CollisionShapeKind::CapsuleLike: return {radius, radius, std::fmax(radius, halfHeight)};
      case CollisionShapeKind::None: break;
    }
    return Vector3::Zero();
  }
  bool operator==(const CollisionShape&) const = default;
};
