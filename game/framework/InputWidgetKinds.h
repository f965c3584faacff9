#pragma once
// Game widgets defined by a press handler: the cue slider (the two-sided cue press: the cue of
// the half of its cue child that was pressed) and the delegating button (its bound press
// delegate hears the press before the base handler answers). Game thread only.
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/ScriptDelegate.h"

class CueSliderWidget : public GameWidgetBase {
  GW_CLASS(CueSliderWidget, GameWidgetBase)

 public:
  static inline const char* const kCueChildName = "CueTrack";  // our choice
  InputReplyRecord BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;

  WeakObjectRef LeftCue;
  WeakObjectRef RightCue;
};

class DelegatingButtonWidget : public GameWidgetBase {
  GW_CLASS(DelegatingButtonWidget, GameWidgetBase)

 public:
  InputReplyRecord BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;

  ScriptDelegate PressDelegate;
};
