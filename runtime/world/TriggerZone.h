#pragma once
// TriggerZone: a box of the level that characters stand in. It blocks nothing; a character that
// overlaps it takes it as the zone it is in (and drops it on leaving), which the game reads.
#include "runtime/world/Actor.h"

class BoxVolume;

class TriggerZone : public Actor {
  GW_CLASS(TriggerZone, Actor)

 public:
  TriggerZone();
  BoxVolume* GetZoneBox() const { return box_; }

 private:
  BoxVolume* box_ = nullptr;  // owned default sub-object, the root
};
