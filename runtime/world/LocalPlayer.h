#pragma once
// LocalPlayer: one player at this machine, owned by its world. A headless run has one (the engine
// makes it with the game world, controller index 0). The player-control layer sets the player's
// control once it has made one; until then the player has none.
#include <cstdint>

#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

class LocalPlayer : public ObjectBase {
  GW_CLASS(LocalPlayer, ObjectBase)

 public:
  World* GetWorld() const override;

  int32_t GetControllerIndex() const { return controllerIndex_; }
  // The platform identity: the index of the platform user the player plays as. Ours: 0.
  int32_t platformUserIndex = 0;

  // The player's control (held weakly: it is an actor of the world), or null.
  ObjectBase* GetPlayerControl() const { return playerControl_.Get(); }
  void SetPlayerControl(ObjectBase* control) { playerControl_.Set(control); }

 protected:
  // Destroyed by other means than World::RemoveLocalPlayer, it still leaves the world's list.
  void OnMarkedForDestruction() override;

 private:
  friend class World;
  int32_t controllerIndex_ = 0;
  WeakObjectRef playerControl_;
};
