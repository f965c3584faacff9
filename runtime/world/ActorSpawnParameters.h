#pragma once
// What World::CreateActorAt / CreateActorWithTransform take besides the class and placement.
#include <cstdint>

#include "core/StdFunction.h"
#include "runtime/object/NameValue.h"

class Actor;
class Level;

// What a spawn does when the new actor's collision overlaps something at the spot. The world asks
// the collision layer (WorldCollisionInterface::FindSpawnPlacement); with none installed, nothing
// ever collides and every spawn goes ahead at the spot asked for.
//   0 Default: as the actor class says (ours: AlwaysSpawn).
//   1 AlwaysSpawn: at the spot, whatever overlaps.
//   2 AdjustIfPossibleButAlwaysSpawn: moved to a free spot nearby when the layer finds one, else
//     spawned at the spot anyway.
//   3 AdjustIfPossibleButDontSpawnIfColliding: moved to a free spot nearby when the layer finds
//     one, else no actor (the spawn answers null).
//   4 DontSpawnIfColliding: no actor when the spot is not free; never moved.
enum class SpawnCollisionHandling : uint8_t {
  Default = 0,
  AlwaysSpawn = 1,
  AdjustIfPossibleButAlwaysSpawn = 2,
  AdjustIfPossibleButDontSpawnIfColliding = 3,
  DontSpawnIfColliding = 4,
};

struct ActorSpawnParameters {
  NameValue name;             // none: "<Class>_<N>"; a name taken by a live actor of the level fails
  Actor* owner = nullptr;     // the actor's owner actor (not its object owner, which is the level)
  Actor* instigator = nullptr;
  Level* level = nullptr;     // null: the world's persistent level
  uint32_t objectFlags = 0;   // object flags for the new actor (0x40: transient)
  SpawnCollisionHandling collisionHandling = SpawnCollisionHandling::Default;
  // Runs right after construction, before the root is placed and the components register (the
  // level loader sets member values and adds components here).
  std::function<void(Actor&)> prepare;
};
