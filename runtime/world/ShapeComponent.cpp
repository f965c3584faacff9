#include "runtime/world/ShapeComponent.h"

#include "runtime/world/World.h"
#include "runtime/world/WorldCollisionInterface.h"

void ShapeComponent::NotifyShapeChanged() {
  World* world = GetWorld();
  if (IsRegistered() && world && world->GetCollisionInterface()) world->GetCollisionInterface()->OnComponentShapeChanged(*this);
}
