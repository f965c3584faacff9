#pragma once
// Widgets whose only work is their handling of the navigation events the screen manager raises
// on the top screen (each event carries the released flag: false when a step begins, true when
// the input is let go). Unless a class says otherwise it acts on press only.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "runtime/math/LinearColour.h"
#include "runtime/object/WeakObjectRef.h"

class TextWidget;

// Hands the first axis's negative step back to the root menu: it clears the root menu's active
// screen, so that the manager's routing reaches the root menu, and routes the step again.
class RouteBackWidget : public GameWidgetBase {
  GW_CLASS(RouteBackWidget, GameWidgetBase)

 public:
  void HandlePrimaryNegative(bool released);
  uint8_t StateA = 0;
  uint8_t StateB = 0;
};

// Keeps which direction of the first axis is held.
class PressTrackingWidget : public GameWidgetBase {
  GW_CLASS(PressTrackingWidget, GameWidgetBase)

 public:
  void HandlePrimaryNegative(bool released);
  void HandlePrimaryPositive(bool released);
  void SetDisabled(uint8_t disabled);
  uint8_t Disabled = 0;
  uint8_t NegativeHeld = 0;
  uint8_t PositiveHeld = 0;
};

// Steps a value by one along the first axis: raises ValueChildEvent with the new value, fires its
// step cue and colours the pressed arrow until the input is let go. Locked, it ignores both.
class ValueStepperWidget : public GameWidgetBase {
  GW_CLASS(ValueStepperWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void(int32_t)> ValueChildEvent{"ValueChildEvent", {"Value"}};
  static inline const char* const kPreviousArrowName = "ArrowPrevious";
  static inline const char* const kNextArrowName = "ArrowNext";
  // The arrows' colours (our choice: the titles' gold while pressed, white otherwise).
  static constexpr LinearColour kPressedColour{1.0f, 0.85f, 0.45f, 1.0f};
  static constexpr LinearColour kNormalColour{1.0f, 1.0f, 1.0f, 1.0f};

  void OnTreeInitialized() override;
  void HandlePrimaryNegative(bool released);
  void HandlePrimaryPositive(bool released);

  uint8_t Locked = 0;
  int32_t Value = 0;
  WeakObjectRef StepCue;
  WeakObjectPtr<Widget> PreviousArrow;
  WeakObjectPtr<Widget> NextArrow;

 private:
  void Step(int32_t step, bool released, Widget* arrow);
};

// Pressing the second axis's positive direction starts its hold timer again.
class HoldResetWidgetA : public GameWidgetBase {
  GW_CLASS(HoldResetWidgetA, GameWidgetBase)

 public:
  static constexpr float kHoldRestart = -20.0f;
  void HandleSecondaryPositive(bool released);
  float HoldTimer = 0.0f;
};

class HoldResetWidgetB : public GameWidgetBase {
  GW_CLASS(HoldResetWidgetB, GameWidgetBase)

 public:
  void HandleSecondaryPositive(bool released);
  float HoldTimer = 0.0f;
};

// Keeps whether the second axis's positive direction is held (press and release alike).
class HeldPairWidget : public GameWidgetBase {
  GW_CLASS(HeldPairWidget, GameWidgetBase)

 public:
  void HandleSecondaryPositive(bool released);
  uint8_t Cleared = 0;
  uint8_t Held = 0;
};

// Hands the second axis's positive step to the root menu (unless locked), colouring its arrows.
class SecondaryRouteWidget : public GameWidgetBase {
  GW_CLASS(SecondaryRouteWidget, GameWidgetBase)

 public:
  static constexpr LinearColour kRoutedColour{0.8f, 0.8f, 0.8f, 1.0f};  // our choice
  void OnTreeInitialized() override;
  void HandleSecondaryPositive(bool released);
  uint8_t Locked = 0;
  WeakObjectPtr<Widget> ArrowA;
  WeakObjectPtr<Widget> ArrowB;
};

// Hands the second axis's positive step to the root menu.
class RootRouteWidget : public GameWidgetBase {
  GW_CLASS(RootRouteWidget, GameWidgetBase)

 public:
  void HandleSecondaryPositive(bool released);
};
