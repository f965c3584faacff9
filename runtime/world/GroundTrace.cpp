/*
 * Answers a ground trace from the first source present: an installed function, then the world's
 * collision interface, then a flat plane.
 */
#include "runtime/world/GroundTrace.h"

#include "runtime/world/World.h"
#include "runtime/world/WorldCollisionInterface.h"

namespace {

GroundTraceFunction& Installed() {
  static GroundTraceFunction* trace = new GroundTraceFunction;
  return *trace;
}

bool FlatGround(const Vector3& start, const Vector3& end, Vector3& hit) {
  // The segment must reach the plane from above. From z 30 to z -10 the span is 40 and t is 0.75;
  // a segment lying in the plane has span 0 and hits at its start.
  if (start.z < 0.0f || end.z > 0.0f) return false;
  const float span = start.z - end.z;
  const float t = span > 0.0f ? start.z / span : 0.0f;
  hit = Vector3::Lerp(start, end, t);
  hit.z = 0.0f;
  return true;
}

}  // namespace

void SetGroundTrace(GroundTraceFunction trace) { Installed() = std::move(trace); }

bool TraceGround(World& world, const Vector3& start, const Vector3& end, const Actor* ignore, Vector3& hit) {
  if (const GroundTraceFunction& trace = Installed()) return trace(world, start, end, ignore, hit);
  if (WorldCollisionInterface* collision = world.GetCollisionInterface())
    return collision->TraceGround(start, end, ignore, hit);
  return FlatGround(start, end, hit);
}
