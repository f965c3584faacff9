#pragma once
// SelfRegisteringWorldActor: the game's viewport object. It keeps the safe-area fractions in step
// with the display (once at construction, then on every display change, through a weak binding
// that a broadcast after its destruction finds stale), and offers every key event to the handler
// a screen may bind before the base sees it. Its effect settings are the base's block. Its fixed
// command runs through the first local player control of the world its hub belongs to.
#include "core/DelegateBinding.h"
#include "runtime/engine/ViewportObject.h"

class SelfRegisteringWorldActor : public ViewportObject {
  GW_CLASS(SelfRegisteringWorldActor, ViewportObject)

 public:
  // The factor the display margins are scaled by before they are taken from a side (ours: the
  // margins are already screen pixels).
  static constexpr float SafeAreaScale = 1.0f;

  // The fixed command (our choice of text).
  static constexpr char FixedCommandText[] = "Info";

  SelfRegisteringWorldActor();

  // Bound and cleared by a screen: called with (controller index, key, key event) for every key;
  // its answer does not stop the key.
  DelegateBinding<bool(int32_t, KeyRecord, InputEvent)> KeyEventHandler;

  // Fraction 0 = 1 - right margin x K / W, 1 = 1 - bottom x K / H, 2 = 1 - left x K / W,
  // 3 = 1 - top x K / H. A display without size leaves the fractions as they are.
  void UpdateSafeArea();
  bool OnKeyInput(ObjectBase* source, int32_t controllerIndex, const KeyRecord& key, InputEvent event, float amount,
                  bool fromGamepad) override;
  // False without a world (the hub's) or without a local player control there; else the control
  // runs FixedCommandText (its result is not used) and the answer is true.
  bool RunFixedCommand() override;
};
