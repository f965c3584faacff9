#pragma once
// Markers for tests of level actors: an actor of the class at a place, given (when it has none)
// a root shape that collides with nothing, as the markers of the level tiles have.
#include "runtime/world/RoundVolume.h"
#include "tests/support/TestWorld.h"

template <class T = Actor>
T* SpawnMarker(TestWorld& world, const Vector3& at, const char* tag = nullptr, const char* name = nullptr) {
  ActorSpawnParameters params;
  if (name) params.name = NameValue(name);
  T* actor = world.SpawnAt<T>(at, Rotation{}, params);
  if (!actor->GetRootComponent()) {
    auto* shape = actor->template CreateComponent<RoundVolume>(NameValue("Shape"));
    shape->SetCollisionEnabled(false);
    actor->AssignRootComponent(shape);
    actor->RegisterAllComponents();
    actor->SetLocation(at);
  }
  if (tag) actor->tags.Add(NameValue(tag));
  return actor;
}
