#pragma once
// SelfRegisteringWorldActor: the game's viewport object. It keeps the safe-area fractions in step
// with the display (once at construction, then on every display change, through a weak binding
// that a broadcast after its destruction finds stale), and offers every key event to the handler
// a screen may bind before the base sees it. Its effect settings are the base's block.
#include "core/DelegateBinding.h"
#include "runtime/engine/ViewportObject.h"

class SelfRegisteringWorldActor : public ViewportObject {
  GW_CLASS(SelfRegisteringWorldActor, ViewportObject)

 public:
  // The factor the display margins are scaled by before they are taken from a side (ours: the
  // margins are already screen pixels).
  static constexpr float SafeAreaScale = 1.0f;

  SelfRegisteringWorldActor();

  // Bound and cleared by a screen: called with (controller index, key, key event) for every key;
  // its answer does not stop the key.
  DelegateBinding<bool(int32_t, KeyRecord, InputEvent)> KeyEventHandler;

  // Fraction 0 = 1 - right margin x K / W, 1 = 1 - bottom x K / H, 2 = 1 - left x K / W,
  // 3 = 1 - top x K / H. A display without size leaves the fractions as they are.
  void UpdateSafeArea();
  bool OnKeyInput(ObjectBase* source, int32_t controllerIndex, const KeyRecord& key, InputEvent event, float amount,
                  bool fromGamepad) override;
};
