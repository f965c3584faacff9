#pragma once
// Small game widgets defined by their per-frame step (each runs GameWidgetBase::Tick first,
// except the fitting box, which tests before it): the direction arrow, the fitting content box,
// the companion-driven widget, the notifying widget, the pulse display, the flash display, the
// counter display and the opacity follower. Children found by a fixed name stay null when
// missing and their steps are skipped. Game thread only.
#include <cstdint>

#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/math/Vector3.h"

class Actor;
class ImageWidget;
class StateHost;

// Points its arrow child against the tracked actor's yaw and shows itself while the actor moves.
class DirectionArrowWidget : public GameWidgetBase {
  GW_CLASS(DirectionArrowWidget, GameWidgetBase)

 public:
  // Our choices: the child name, the arrow's upright angle and offset (degrees), the fade rate
  // (per second) and the speed (units per second) above which the arrow shows.
  static inline const char* const kArrowName = "Arrow";
  static constexpr float kBaseAngle = 90.0f;
  static constexpr float kAngleOffset = 0.0f;
  static constexpr float kFadeRate = 2.0f;
  static constexpr float kShowSpeed = 10.0f;
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  Widget* GetArrowChild();

  uint8_t Active = 0;
  uint8_t Pinned = 0;
  WeakObjectPtr<Actor> TrackedActor;
  WeakObjectPtr<StateHost> Companion;
  WeakObjectPtr<Widget> ArrowChild;

 private:
  Vector3 lastLocation_;
  bool hasLastLocation_ = false;
  bool pinnedApplied_ = false;
};

// Gives up its fit width once its content no longer fits, and starts over.
class FittingContentBox : public GameWidgetBase {
  GW_CLASS(FittingContentBox, GameWidgetBase)

 public:
  static inline const char* const kContentName = "Content";  // our choice
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  uint8_t Fitting = 1;
  float FitWidthValue = 0.0f;
  WeakObjectPtr<Widget> ContentChild;
};

// Hands each frame's time to its companion.
class CompanionDrivenWidget : public GameWidgetBase {
  GW_CLASS(CompanionDrivenWidget, GameWidgetBase)

 public:
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  WeakObjectPtr<StateHost> Companion;
};

// Refreshes once both refresh flags are set (clearing the second) and raises its notice once.
class NotifyingWidget : public GameWidgetBase {
  GW_CLASS(NotifyingWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void()> RefreshEvent{"RefreshEvent"};
  static inline const ScriptEvent<void()> NoticeEvent{"NoticeEvent"};
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  uint8_t RefreshWanted = 0;
  uint8_t RefreshReady = 0;
  uint8_t NoticePending = 0;
};

// Pulses its child (scale, opacity, material scalar) while its value is at or above the
// threshold and the second value changed since the last switch.
class PulseDisplayWidget : public GameWidgetBase {
  GW_CLASS(PulseDisplayWidget, GameWidgetBase)

 public:
  // Our choices: the child name, the material scalar, the threshold, the pulse maximum, the
  // phase rate (radians per second) and the amplitude.
  static inline const char* const kPulseName = "PulseImage";
  static inline const char* const kScalarName = "Pulse";
  static constexpr float kThreshold = 1.0f;
  static constexpr float kPulseMaximum = 1.5f;
  static constexpr float kPhaseRate = 6.0f;
  static constexpr float kAmplitude = 0.15f;
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // Sets the child's scale, opacity and scalar to value; at kPulseMaximum or more the pulse ends.
  void PulseStep(float value);
  Widget* GetPulseChild();

  float Value = 0.0f;
  float SecondValue = 0.0f;
  float LastSecondValue = 0.0f;
  uint8_t Pulsing = 0;
  float Phase = 0.0f;
  WeakObjectPtr<Widget> PulseChild;

 private:
  void ApplyPulse(float amount);
};

// Flashes its first child every so often while it has a count; hidden without one, dimmed while
// the game is paused.
class FlashDisplayWidget : public GameWidgetBase {
  GW_CLASS(FlashDisplayWidget, GameWidgetBase)

 public:
  // Our choices: the child names, the pause colour, seconds between flashes, a flash's length
  // and the intensity each count adds (at most 2).
  static inline const char* const kBaseName = "FlashBase";
  static inline const char* const kGlowName = "FlashGlow";
  static constexpr LinearColour kPausedColour{0.5f, 0.5f, 0.5f, 1.0f};
  static constexpr float kFlashInterval = 1.0f;
  static constexpr float kFlashSeconds = 0.25f;
  static constexpr float kIntensityPerCount = 0.5f;
  static constexpr float kMaxIntensity = 2.0f;
  // Raised on the second child when a flash starts.
  static inline const ScriptEvent<void()> FlashEvent{"FlashEvent"};
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  int32_t Count = 0;
  float UntilFlash = 0.0f;
  float FlashLeft = 0.0f;
  float Intensity = 0.0f;
  WeakObjectPtr<Widget> BaseChild;
  WeakObjectPtr<Widget> GlowChild;
};

// Samples once a second, moves its value toward plus or minus its limit while asked, and writes
// its two message lines (kept, never shown).
class CounterDisplayWidget : public GameWidgetBase {
  GW_CLASS(CounterDisplayWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void()> SampleEvent{"SampleEvent"};
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  float Value = 0.0f;
  float Limit = 1.0f;
  float Rate = 1.0f;  // per second
  uint8_t Raising = 0;
  uint8_t Lowering = 0;
  float SampleTimer = 0.0f;
  int32_t Samples = 0;
  WideText MessageLines[2];
};

// Fades in while the player's controlled character stands still and out (to a floor) while it
// moves; fully opaque while not following.
class OpacityFollowerWidget : public GameWidgetBase {
  GW_CLASS(OpacityFollowerWidget, GameWidgetBase)

 public:
  // Our choices: the rate (per second), the floor and the speed (units per second) that counts
  // as moving.
  static constexpr float kRate = 1.5f;
  static constexpr float kFloor = 0.25f;
  static constexpr float kMovingSpeed = 10.0f;
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  uint8_t Following = 1;

 private:
  Vector3 lastLocation_;
  WeakObjectPtr<Actor> lastCharacter_;
};
