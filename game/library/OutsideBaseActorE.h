#pragma once
// OutsideBaseActorE: a lure for computer-controlled characters. A character whose NPC controller
// is free and that walks into its volume is sent to it (to wait there LureTime seconds) with a
// chance of Chance in 100, unless the lure is disabled or refuses the character by AcceptMode:
// 0 any actor, 1 only a PlayerCharacterAlt, anything else nobody.
#include <cstdint>

#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class ShapeComponent;

class OutsideBaseActorE : public Actor {
  GW_CLASS(OutsideBaseActorE, Actor)

 public:
  // The volume's extent (h, h, i), the scale of the chance roll and how near the lured character
  // comes (ours).
  static constexpr float kVolumeWidth = 300.0f;
  static constexpr float kVolumeHeight = 150.0f;
  static constexpr float kChanceScale = 100.0f;
  static constexpr float kLureRadius = 100.0f;

  OutsideBaseActorE();

  WeakObjectPtr<ObjectBase> ReferenceA;
  WeakObjectPtr<ObjectBase> ReferenceB;
  int32_t Count = 1;
  int32_t Chance = 100;
  uint8_t AcceptMode = 0;
  float LureTime = 8.0f;
  uint8_t Disabled = 0;
  uint64_t Reserved = 0;

  BoxVolume* Volume = nullptr;  // owned sub-object

  bool AcceptsActor(const Actor* other) const;
  // True for a given actor the lure refuses; otherwise whether it is disabled.
  bool IsBlockedFor(Actor* other) const;
  void OnStartPlay() override;
  void OnVolumeBeginOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
};
