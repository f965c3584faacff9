#pragma once
// What a sweep or trace hit. Filled by the collision layer (WorldCollisionInterface).
#include <cstdint>

#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"

struct HitResult {
  bool blockingHit = false;
  bool startPenetrating = false;  // the shape already overlapped at the start
  float time = 1.0f;              // fraction of the way from start to end where the shape stops
  float distance = 0.0f;
  Vector3 location;       // where the moving shape stops
  Vector3 impactPoint;    // the touched point on the other shape
  Vector3 normal;         // of the moving shape at the stop
  Vector3 impactNormal;   // of the other shape at the impact point
  Vector3 traceStart;
  Vector3 traceEnd;
  WeakObjectRef actor;      // the hit actor
  WeakObjectRef component;  // the hit component
  NameValue boneName;
  float penetrationDepth = 0.0f;   // with startPenetrating: how deep the shapes overlapped
  WeakObjectRef physicalMaterial;  // the hit surface's material, when the query asked for it
  int32_t item = -1;               // indices into the hit shape's parts; -1: not known
  int32_t faceIndex = -1;
  int32_t elementIndex = -1;
  // Asked for with TraceQueryParams::returnFaceInfo: the hit box face (faceIndex 0..5: +x, -x,
  // +y, -y, +z, -z) and the texture coordinate of the impact point over it (texture channel 0).
  bool hasTexCoord = false;
  float texU = 0.0f;
  float texV = 0.0f;
};

// The hit's texture coordinate in the channel; false (u, v untouched) when the hit carries none
// (it was not asked for, the shape has no faces, or the channel is not 0: shapes have one layout).
inline bool FindHitTexCoord(const HitResult& hit, int32_t channel, float& u, float& v) {
  if (!hit.hasTexCoord || channel != 0) return false;
  u = hit.texU;
  v = hit.texV;
  return true;
}
