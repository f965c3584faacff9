#pragma once
// A box of level geometry for the navigation and AI tests: an actor whose root is a colliding box
// volume.
#include "runtime/math/Rotation.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/World.h"

namespace navtest {

class GeometryBoxActor : public Actor {
  GW_CLASS(GeometryBoxActor, Actor)
 public:
  GeometryBoxActor() {
    box = CreateDefaultSubobject<BoxVolume>(NameValue("Box"));
    AssignRootComponent(box);
  }
  BoxVolume* box = nullptr;
};

// A box spanning min..max (axis-aligned before the yaw turns it about its centre).
inline GeometryBoxActor* SpawnBox(World& world, const Vector3& min, const Vector3& max, float yawDegrees = 0.0f) {
  auto* actor = static_cast<GeometryBoxActor*>(
      world.CreateActorAt(GeometryBoxActor::StaticClass(), (min + max) * 0.5f, Rotation(0.0f, yawDegrees, 0.0f)));
  if (actor) actor->box->SetBoxExtent((max - min) * 0.5f);
  return actor;
}
inline GeometryBoxActor* SpawnFloor(World& world, float x0, float y0, float x1, float y1) {
  return SpawnBox(world, {x0, y0, -50.0f}, {x1, y1, 0.0f});
}

}  // namespace navtest
