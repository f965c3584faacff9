#pragma once
// MovementModeZone: a character in its box moves in the custom mode (6), and walks again (1)
// once it leaves. The box's overlap lists are bound at start of play to two virtual handlers.
#include "runtime/world/Actor.h"

class BoxVolume;
class ShapeComponent;

class MovementModeZone : public Actor {
  GW_CLASS(MovementModeZone, Actor)

 public:
  static constexpr float kModeZoneHalfSize = 200.0f;  // our choice

  MovementModeZone();

  BoxVolume* Volume = nullptr;  // owned sub-object, the root

  virtual void OnEnter(Actor* other);
  virtual void OnLeave(Actor* other);

 protected:
  void OnStartPlay() override;

 private:
  void RelayEnter(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void RelayLeave(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
};
