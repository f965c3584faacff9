/*
 * Works out where to stand on either side of a spot and marks the spot as taken. The sides are
 * computed from the actor's current placement at each call, so nothing needs refreshing when it
 * moves.
 */
#include "game/characters/HidingSpotActor.h"

#include <cmath>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlainRoot.h"

GW_DESCRIBE_CLASS(HidingSpotActor, d) {
  d.Member("Occupied", &HidingSpotActor::Occupied)
      .Member("SideDistance", &HidingSpotActor::SideDistance)
      .Member("Usable", &HidingSpotActor::Usable);
  d.Function("GetSideTransform", &HidingSpotActor::GetSideTransform, {"Index"});
  d.Function("IsUsable", &HidingSpotActor::IsUsable);
  d.Event(HidingSpotActor::SpotOccupied);
}

HidingSpotActor::HidingSpotActor() { AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("SpotRoot"))); }

Transform HidingSpotActor::GetSideTransform(int32_t index) const {
  const Vector3 centre = GetLocation();
  Vector3 forward = GetForwardVector();
  forward.z = 0.0f;
  forward = forward.GetSafeNormal();
  // A forward axis pointing straight up or down has no level part left, so world X stands in for
  // it.
  if (forward.LengthSquared() == 0.0f) forward = Vector3(1.0f, 0.0f, 0.0f);
  const Vector3 outward = index == 0 ? forward : forward * -1.0f;
  // The side looks back at the spot, so "backwards" from a side leads away from the spot.
  const Vector3 look = outward * -1.0f;
  // With forward on +X and the default distance, index 1 stands 100 towards -X at yaw 0.
  const float yaw = std::atan2(look.y, look.x) * 57.29578f;
  return Transform(Rotation(0.0f, yaw, 0.0f), centre + outward * SideDistance);
}

void HidingSpotActor::Occupy() {
  Occupied = 1;
  SpotOccupied.Raise(this);
}
