#pragma once
// ViewEffectComponent: the part of a player's viewing object that lays an effect over the view
// (the engine's view modifier; the null render shows nothing of it). Every viewing object owns
// one; it is active until the game switches it off.
#include "runtime/object/ObjectBase.h"

class ViewEffectComponent : public ObjectBase {
  GW_CLASS(ViewEffectComponent, ObjectBase)

 public:
  void Activate() { active_ = true; }
  void Deactivate() { active_ = false; }
  bool IsActive() const { return active_; }

 private:
  bool active_ = true;
};
