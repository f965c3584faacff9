#pragma once
// What the NPC controller tests share on top of a PhysicsTestLevel.
#include "game/central/LocalPlayerControl.h"
#include "runtime/world/LocalPlayer.h"
#include "tests/support/PhysicsTestLevel.h"

// The world's first local player, with the game's own control class.
inline LocalPlayer* LocalPlayerOf(PhysicsTestLevel& test) {
  test.world().playerControlClass = LocalPlayerControl::StaticClass();
  return test.world().CreateLocalPlayer(0);
}
