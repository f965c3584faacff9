#pragma once
// The segment bars of the in-game display: a base with the fade and auto-hide settings and the
// segments it fills, the bar that lights its segments one after another, and a variant.
// StaggerEntryActions fills a bar's segments for a count (the newest filled one lights up after
// FlashDelay); SetBarPanelTarget gives a bar the value its per-frame step moves toward.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/world/TimerHandle.h"

class SegmentWidget;

class SegmentBarBase : public GameWidgetBase {
  GW_CLASS(SegmentBarBase, GameWidgetBase)

 public:
  // The segments of the bar's tree in tree order (their sort key, our choice); a list that holds
  // a segment since destroyed is collected again. Answers the count.
  int32_t CollectSegments();
  // The flash timer's step: the waiting segment animates to lit.
  void OnFlashTimer();
  // Stores the flag and fades the bar to opacity 1 (shown) or 0 over the distance times
  // FadeTimePerUnit; a shown bar with an auto-hide delay of 0 or more hides again after it.
  void SetShown(bool shown);
  // The fade's entry name (our choice): a newer fade of the bar replaces a running one.
  static constexpr const char* kFadeEntryName = "SegmentBarFade";
  // A value for the bar's meter; the counting bars show counts (StaggerEntryActions), so a value
  // changes nothing on them.
  virtual void SetValue(float value, int32_t mode) { (void)value, (void)mode; }

  float FadeTimePerUnit = 2.0f;  // seconds per unit of opacity change
  int32_t FirstCount = 0;
  int32_t SecondCount = 0;
  bool Shown = false;
  float AutoHideDelay = -1.0f;  // negative: no automatic hiding
  TimerHandle HideTimer;
  int32_t CurrentCount = 0;  // segments filled by the last fill
  float FlashDelay = 0.0f;   // before the newest filled segment lights up; 0 or less: at once
  TimerHandle FlashTimer;
  DynamicArray<WeakObjectPtr<SegmentWidget>> Segments;
  WeakObjectPtr<SegmentWidget> FlashSegment;  // the segment waiting to light up
};

// Sets the bar's segments for count: the first count are filled (2), the rest empty (3), all
// after delay seconds when delay > 0 (each on its own timer, held weakly); a count above the
// last fill lights its newest segment (1), after the bar's FlashDelay.
void StaggerEntryActions(SegmentBarBase* bar, int32_t count, bool immediate, float delay);

class SegmentBar : public SegmentBarBase {
  GW_CLASS(SegmentBar, SegmentBarBase)

 public:
  int32_t CurrentValue = 0;
  float SegmentDelay = 0.8f;  // between lighting two segments
  uint8_t SegmentMode = 0;
  float SecondDelay = -1.0f;
  int32_t LitCount = 0;
  uint8_t Filling = 0;
  float PanelTarget = 0.0f;
  uint8_t PanelAnimating = 0;
  float WarnTimer = 0.0f;
  float WarnThreshold = 0.0f;  // 0 or less: the bar never pulses
  uint8_t Pulsing = 0;

  // The per-frame step, after the base: while the panel animates each segment's second
  // parameter closes on PanelTarget (its first toward 1 when rising, 0 when falling) and keeps
  // the bar shown for kWarnSeconds, fading it in while that lasts and out once it has run out
  // (unless SetShown holds the bar shown); a value at or
  // below WarnThreshold pulses the tint between the two warning colours, faster as it falls.
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // Our choices: the dead band, the gain, the pulse factor and the two warning colours (the
  // pulse tints red, green and blue; the bar's opacity stays its own).
  static constexpr float kDeadBand = 0.01f;
  static constexpr float kGain = 4.0f;
  static constexpr float kPulseFactor = 3.0f;
  static constexpr float kWarnSeconds = 3.0f;
  static constexpr float kFadeRate = 2.0f;
  static constexpr LinearColour kFirstWarningColour{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr LinearColour kSecondWarningColour{1.0f, 0.25f, 0.2f, 1.0f};
};

// The value the bar's panel moves toward.
void SetBarPanelTarget(SegmentBar* bar, float target);

class ImageWidget;

// The variant bar shows a value through its meter image's material. A value that differs from
// the last one by more than kValueEpsilon is written to the meter parameter, and the bar is shown
// when it was hidden and the mode is not 0, or when the force-show level is above
// kForceShowThreshold; the level is then back to 0.
class SegmentBarVariant : public SegmentBarBase {
  GW_CLASS(SegmentBarVariant, SegmentBarBase)

 public:
  // Our choices: the child's and the parameter's names, the epsilon and the threshold (any
  // positive level forces the bar to show).
  static constexpr const char* kMeterImageName = "MeterImage";
  static constexpr const char* kMeterParameter = "Meter";
  static constexpr float kValueEpsilon = 1e-4f;
  static constexpr float kForceShowThreshold = 0.0f;
  void SetValue(float value, int32_t mode) override;
  ImageWidget* GetMeterImage();

  uint8_t VariantMode = 0;
  int32_t PendingCount = 0;
  float LastValue = 0.0f;
  float ForceShowLevel = 0.0f;
  WeakObjectPtr<ImageWidget> MeterImage;
};
