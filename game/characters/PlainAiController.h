#pragma once
// PlainAiController: the controller of the simpler non-player characters. It reacts as its base
// does, and besides notes a PlayerCharacterVariantB it senses in its decision memory and raises
// its alertness for it (a sound only when it is near); a test against a character while alert
// (or forced) marks the memory's alert flag.
#include "game/characters/NpcControllerBase.h"

class PlainAiController : public NpcControllerBase {
  GW_CLASS(PlainAiController, NpcControllerBase)
 public:
  PlainAiController();

  // Ours: the alertness a sensed variant-B character raises it to, and the memory keys.
  static constexpr float AlertLevel = 0.5f;
  static NameValue HeardCharacterKey();
  static NameValue SeenCharacterKey();
  static NameValue AlertedKey();

  void ReactToCharacterAtPoint(ObjectBase* other, const Vector3& location, float volume) override;
  void ReactToCharacter(ObjectBase* other) override;
  bool TryAcquireTarget(ObjectBase* other, bool forced) override;
};
