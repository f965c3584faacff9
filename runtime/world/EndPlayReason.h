#pragma once
// Why an actor or component ends play (passed to OnEndPlay).
#include <cstdint>

enum class EndPlayReason : uint8_t {
  Destroyed,         // Actor::Destroy, DestroyComponent, a life span that ran out
  LevelTransition,   // travel to another level
  RemovedFromWorld,  // a streaming level was unloaded, a component unregistered
  Quit,              // the world is torn down (end of the program, a test's world going away)
};
