#pragma once
// RotationCachePart: a placed part that keeps its relative rotation a second time, with each angle
// wrapped into (-180, 180], together with that rotation's quaternion. After every transform update
// it looks whether the relative rotation changed since the cached one and, when it did, caches it
// again. A part that only ever turns one way (the text drum's spin part) so has angles of a bounded
// size to read; the world transform is the runtime's own (the wrapped angles give the same
// quaternion as the unwrapped ones).
#include "runtime/math/Quaternion.h"
#include "runtime/math/Rotation.h"
#include "runtime/world/PlacedComponent.h"

class RotationCachePart : public PlacedComponent {
  GW_CLASS(RotationCachePart, PlacedComponent)

 public:
  const Rotation& GetCachedRotation() const { return cachedRotation_; }
  const Quaternion& GetCachedQuaternion() const { return cachedQuaternion_; }

  void RotationCacheUpdate();

 protected:
  void OnWorldTransformChanged() override;

 private:
  Rotation cachedRotation_;
  Quaternion cachedQuaternion_ = Quaternion::Identity();
};
