#pragma once
// TwoEventPartActor: a prop that tells its script when the player's character enters and leaves
// its trigger part. StageState: 0 nobody inside, 1 the player inside, 4 switched off (set on the
// placed instance; it then binds nothing).
#include <cstdint>

#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class PlacedComponent;
class ShapeComponent;

class TwoEventPartActor : public Actor {
  GW_CLASS(TwoEventPartActor, Actor)

 public:
  static constexpr uint8_t kNobodyInside = 0;
  static constexpr uint8_t kPlayerInside = 1;
  static constexpr uint8_t kSwitchedOff = 4;
  static inline const ScriptEvent<void(bool)> OnPlayerInside{"OnPlayerInside", {"Inside"}};

  TwoEventPartActor();

  float HoldTime = 3.0f;
  uint8_t StageState = kNobodyInside;
  int32_t Count = 0;
  uint8_t InteractionOn = 1;

  PlacedComponent* Display = nullptr;  // owned sub-object
  BoxVolume* Trigger = nullptr;  // owned sub-object

  void OnStartPlay() override;
  void OnEnter(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void OnLeave(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
};
