#pragma once
// LocalPlayer: a player at this machine, with its controller index (which gamepad), its platform
// user index and its player control. A headless run has one, made with the game world. The
// world owns its local players (World::CreateLocalPlayer).
#include <cstdint>

#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/GameViewport.h"

class PlayerControl;

class LocalPlayer : public ObjectBase {
  GW_CLASS(LocalPlayer, ObjectBase)

 public:
  PlayerControl* GetPlayerControl() const;
  int32_t GetControllerIndex() const { return controllerIndex_; }
  // Which gamepad the player uses from now on (-1: none).
  void SetControllerIndex(int32_t index) { controllerIndex_ = index; }
  int32_t platformUserIndex = 0;
  ViewportSize GetViewportSize() const { return ::GetViewportSize(); }

 private:
  friend class World;
  int32_t controllerIndex_ = 0;
  WeakObjectRef control_;
};
