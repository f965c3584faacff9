#pragma once
// AnimatedWidget: the status screen; it keeps the local player control it shows the state of
// (a central class: held by its runtime base, and described with the local control's class),
// with the timing values of its animation (the screen's data and script read them).
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class PlayerControl;

class AnimatedWidget : public GameWidgetBase {
  GW_CLASS(AnimatedWidget, GameWidgetBase)

 public:
  // A screen of its own: its show puts it on the screen (our choice of its layer).
  AnimatedWidget() {
    AddToScreenFlag = 1;
    ZOrder = kScreenZOrder;
  }
  static constexpr int32_t kScreenZOrder = 20;
  static constexpr int32_t kPartCount = 11;

  // Members in order, with their defaults.
  float StepRate = 0.0005f;
  float FadeRate = 0.03f;
  float Spacing = 40.0f;
  bool Animated = true;
  float HoldSeconds = 2.0f;
  float ShowSeconds = 6.0f;
  float MinimumOpacity = 0.35f;
  WeakObjectPtr<PlayerControl> Control;  // set by the screen manager, which holds the control's world
  float Elapsed = 0.0f;
  float Phase = 0.0f;
  uint16_t Steps = 0;
  uint64_t StateBits = 0;
  float LastValue = -1.0f;
  int32_t Count = 0;
  WeakObjectRef Parts[kPartCount];  // the screen's animated children, set by its data
};
