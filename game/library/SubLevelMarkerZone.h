#pragma once
// SubLevelMarkerZone: a zone inside a streamed level piece. The player's own character entering
// it in a run hands the piece's cut name to the rules' marker, which shows it.
#include "runtime/world/Actor.h"

class BoxVolume;
class ShapeComponent;

class SubLevelMarkerZone : public Actor {
  GW_CLASS(SubLevelMarkerZone, Actor)

 public:
  static constexpr float kMarkerZoneHalfSize = 200.0f;  // our choice

  SubLevelMarkerZone();

  BoxVolume* Volume = nullptr;  // owned sub-object, the root

  void OnEnter(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
};
