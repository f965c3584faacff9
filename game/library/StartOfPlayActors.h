#pragma once
// Two actors whose whole behaviour is their start of play:
//   HiddenOverlapActor  a movement-mode zone that cannot be seen: its box's overlap lists are
//                       bound to the zone's two handlers, then it hides itself. Ours: nothing
//                       names its base, and the zone is the plainest actor with two overlap
//                       handlers of its own.
//   PlayerListedActor   an actor that joins the outside-actor list of the world's first local
//                       player control (ours: the list the other listed actors join).
#include "game/library/MovementModeZone.h"
#include "runtime/world/Actor.h"

class HiddenOverlapActor : public MovementModeZone {
  GW_CLASS(HiddenOverlapActor, MovementModeZone)

 protected:
  void OnStartPlay() override;
};

class PlayerListedActor : public Actor {
  GW_CLASS(PlayerListedActor, Actor)

 protected:
  void OnStartPlay() override;
};
