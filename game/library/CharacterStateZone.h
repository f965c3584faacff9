#pragma once
// CharacterStateZone: a character in its box is in state 1, and back in state 0 once it leaves.
#include "runtime/world/Actor.h"

class BoxVolume;
class ShapeComponent;

class CharacterStateZone : public Actor {
  GW_CLASS(CharacterStateZone, Actor)

 public:
  static constexpr float kStateZoneHalfSize = 200.0f;  // our choice

  CharacterStateZone();

  BoxVolume* Volume = nullptr;  // owned sub-object, the root

  void OnEnter(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void OnLeave(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
};
