#pragma once
// ViewportObject: the runtime's object of the game's viewport, kept by the engine object. It
// holds the effect settings and the hub of the world it shows (set by the world's owner).
#include "runtime/engine/EffectSettingsBlock.h"
#include "runtime/object/ObjectBase.h"

class ViewportObject : public ObjectBase {
  GW_CLASS(ViewportObject, ObjectBase)

 public:
  EffectSettingsBlock Effects;
  WeakObjectRef Hub;  // the game-wide object of the shown world
};
