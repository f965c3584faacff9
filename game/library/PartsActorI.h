#pragma once
// PartsActorI: a zone flag. While the player's own character stands in its box (its root inside),
// the character's zone byte reads 1.
#include "runtime/world/Actor.h"

class BoxVolume;
class ShapeComponent;

class PartsActorI : public Actor {
  GW_CLASS(PartsActorI, Actor)

 public:
  static constexpr float kZoneFlagHalfSize = 200.0f;  // our choice

  PartsActorI();

  BoxVolume* Volume = nullptr;  // owned sub-object, the root

  void OnEnter(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void OnLeave(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);

 private:
  void SetFlag(Actor* other, ShapeComponent* otherPart, uint8_t value);
};
