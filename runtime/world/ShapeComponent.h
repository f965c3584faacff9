#pragma once
// ShapeComponent: the base of the simple collision shapes (box, sphere, capsule). Shapes collide
// by default; their sizes are local and scale with the component's world scale. A change of size
// is passed to the collision layer (WorldCollisionInterface::OnComponentShapeChanged).
#include "runtime/world/PlacedComponent.h"

class ShapeComponent : public PlacedComponent {
  GW_CLASS(ShapeComponent, PlacedComponent)

 public:
  ShapeComponent() { collisionEnabled = true; }

 protected:
  void NotifyShapeChanged();
};
