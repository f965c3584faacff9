#pragma once
// NpcControllerVariantB: the base controller that notices stealthy characters from farther
// away and reacts to the player only: noises of other characters are ignored, and another
// character seen is only remembered as the nearest noticed one.
#include "game/characters/NpcControllerBase.h"

class NpcControllerVariantB : public NpcControllerBase {
  GW_CLASS(NpcControllerVariantB, NpcControllerBase)

 public:
  NpcControllerVariantB();

  void ReactToCharacterAtPoint(ObjectBase* other, const Vector3& location, float volume) override;
  void ReactToCharacter(ObjectBase* other) override;
};
