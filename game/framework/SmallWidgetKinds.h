#pragma once
// Small game widgets that each add a field or two to GameWidgetBase and override one step: the
// arrow stepper (press halves, release, pointer leave), the pending-text widget, the delayed fade
// widget, the pause-tinted widget and the offset value widget. Game thread only.
#include <cfloat>
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"

class TextWidget;

// A press on the right half steps forward (positive false, negative true), on the left half back;
// a release ends the press with both events true and leaves the pressed flag; leaving the widget
// while pressed does the same and clears the flag.
class ArrowStepperWidget : public GameWidgetBase {
  GW_CLASS(ArrowStepperWidget, GameWidgetBase)

 public:
  InputReplyRecord BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;
  InputReplyRecord BaseReleaseHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;
  void BasePointerLeave(const WidgetPointerEvent& event) override;

  uint8_t Pressed = 0;
};

// Shows a pending text in its text child once, unless locked.
class PendingTextWidget : public GameWidgetBase {
  GW_CLASS(PendingTextWidget, GameWidgetBase)

 public:
  static inline const char* const kTextName = "PendingText";  // our choice
  void SetPendingText(const DisplayText& text) {
    PendingDisplayText = text;
    TextPending = 1;
  }
  TextWidget* GetTextChild();
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  DisplayText PendingDisplayText;
  uint8_t TextPending = 0;
  uint8_t Locked = 0;
  WeakObjectPtr<TextWidget> TextChild;
};

// Fades itself out once, FadeDelay seconds after it began counting, unless a linked object holds
// it. Elapsed holds the largest float once the fade started, so it never starts again.
class DelayedFadeWidget : public GameWidgetBase {
  GW_CLASS(DelayedFadeWidget, GameWidgetBase)

 public:
  // Our choices: three seconds on screen, then a one-second fade.
  static constexpr float kDefaultDelay = 3.0f;
  static constexpr float kDefaultFadeSeconds = 1.0f;
  static constexpr const char* kFadeEntryName = "DelayedFade";
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  WeakObjectRef LinkedObject;
  float Elapsed = 0.0f;
  float FadeDelay = kDefaultDelay;
  float FadeSeconds = kDefaultFadeSeconds;
  uint8_t ShownFlag = 1;
};

// Dimmed while the game is paused and visible; back to its running colour once play goes on
// while it is not fully opaque.
class PauseTintedWidget : public GameWidgetBase {
  GW_CLASS(PauseTintedWidget, GameWidgetBase)

 public:
  // Our choices: a half-grey at half opacity while paused; plain white while running.
  static constexpr LinearColour kPausedColour{0.5f, 0.5f, 0.5f, 0.5f};
  static constexpr LinearColour kRunningColour{1.0f, 1.0f, 1.0f, 1.0f};
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
};

// Raises its value event with its offset added to the value given.
class OffsetValueWidget : public GameWidgetBase {
  GW_CLASS(OffsetValueWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void(float)> ValueEvent{"ValueEvent", {"Value"}};
  void RaiseValue(float value) { ValueEvent.Raise(this, value + Offset); }

  float Offset = 0.0f;
};
