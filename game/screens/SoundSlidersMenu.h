#pragma once
// MenuVariantR: three slider rows over the program-wide sound values (float options 2, 3 and 4).
// Each slider writes its value at once; the third plays the change sound, at most once while it
// still sounds, so dragging it is heard without piling the sound up. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/object/WeakObjectPtr.h"

class OptionRow;
class SoundAsset;

class MenuVariantR : public GameWidgetBaseTwo {
  GW_CLASS(MenuVariantR, GameWidgetBaseTwo)

 public:
  // Our choice: the rows' child names.
  static constexpr const char* kSliderRowAName = "SliderRowA";
  static constexpr const char* kSliderRowBName = "SliderRowB";
  static constexpr const char* kSliderRowCName = "SliderRowC";

  // The time in seconds now (the performance counter), for the change sound's spacing.
  static float NowSeconds();

  // After the base: finds the rows, notes the time, binds the sliders and sets them from the
  // options.
  void NumberEntriesOnConstruct() override;
  // After the base: the three sliders show float options 2, 3 and 4.
  void RefreshEntries() override;
  void OnSliderAChanged(float value);
  void OnSliderBChanged(float value);
  void OnSliderCChanged(float value);

  float CreatedAt = 0.0f;
  WeakObjectPtr<SoundAsset> ChangeSound;
  WeakObjectPtr<OptionRow> SliderRowA;
  WeakObjectPtr<OptionRow> SliderRowB;
  WeakObjectPtr<OptionRow> SliderRowC;
};
