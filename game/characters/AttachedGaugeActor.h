#pragma once
// AttachedGaugeActor: the gauge that follows a character (its status gauge, or the run mode of
// the grabbing player). Its value, capped, is mirrored into the character's animation logic,
// whose mode follows the value's stage (1 to 5). Released, it lets go of the character and ends
// after a time that grows with its value.
#include <cstdint>

#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class GameCharacter;
class RoundVolume;

class AttachedGaugeActor : public Actor {
  GW_CLASS(AttachedGaugeActor, Actor)
 public:
  AttachedGaugeActor();

  RoundVolume* Capsule = nullptr;  // owned: the root
  WeakObjectPtr<GameCharacter> Character;
  float Value = 0.0f;
  float Cap = 1.0f;
  float Rate = 0.0f;
  int32_t Word = 0;
  uint8_t Stage = 0;  // 0 until a value was set
  Vector3 Direction;
  bool DirectionSet = false;
  float DirectionWeight = 0.0f;
  bool Released = false;

  // The stage of a value: 1 below the first threshold, up to 5 at or above the last.
  static uint8_t StageOf(float value);
  // Detaches and ends the gauge after ReleaseBaseSeconds + value x ReleaseValueSeconds; once.
  void Release();
};

// Spawned at the character's location and attached to it; null without a world or for a class
// that is not a gauge class. The owner name names the spawned actor (none: the default name).
AttachedGaugeActor* SpawnAttachedGaugeActor(GameCharacter* character, ClassRecord* gaugeClass, float cap, float rate,
                                            int32_t word, NameValue ownerName);
// Stores min(value, cap); without an animation logic on the character the gauge is released;
// else the logic's GaugeValue follows, and a change of stage sets its mode to the stage.
void SetGaugeValue(AttachedGaugeActor* gauge, float value);
void SetGaugeDirection(AttachedGaugeActor* gauge, const Vector3& direction);

namespace GaugeTuning {
// Ours: the four stage thresholds and the release time.
constexpr float StageThresholds[4] = {0.2f, 0.4f, 0.6f, 0.8f};
constexpr float ReleaseBaseSeconds = 0.5f;
constexpr float ReleaseValueSeconds = 1.0f;
constexpr float DirectionWeight = 2.0f;
}  // namespace GaugeTuning
