#pragma once
// ViewportObject: the runtime's object of the game's viewport, kept by the engine object. It
// holds the effect settings and the hub of the world it shows (set by the world's owner).
#include "runtime/engine/EffectSettingsBlock.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/input/InputKeys.h"
#include "runtime/object/ObjectBase.h"

class ViewportObject : public ObjectBase {
  GW_CLASS(ViewportObject, ObjectBase)

 public:
  EffectSettingsBlock Effects;
  WeakObjectRef Hub;  // the game-wide object of the shown world
  // The usable share of the screen's sides (left, top, right, bottom; 1 = all of it), kept up to
  // date by the game's viewport class.
  float SafeAreaFractions[4] = {1, 1, 1, 1};

  // A key event offered to the viewport; answers whether it handled it (the base: never).
  virtual bool OnKeyInput(ObjectBase* source, int32_t controllerIndex, const KeyRecord& key, InputEvent event,
                          float amount, bool fromGamepad) {
    (void)source, (void)controllerIndex, (void)key, (void)event, (void)amount, (void)fromGamepad;
    return false;
  }
  // The input interface's fixed-command operation: runs the viewport's one command through the
  // shown world's player; answers whether it ran (the base has no command).
  virtual bool RunFixedCommand() { return false; }
};
