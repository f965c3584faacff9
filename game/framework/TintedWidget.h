#pragma once
// TintedWidget: the in-game status display of the local player's character: seven segment bars
// kept in a list of slots (each bar glides to its slot, so the visible bars close up), four
// variant bars, three coded images and a tinted fade image. Its tree set-up finds the children by
// fixed names, gives each bar its timing and records the slots. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"

class CodedImageWidget;
class SegmentBar;
class SegmentBarVariant;

struct TintedBarSlot {
  bool Moving = false;
  float TimeLeft = -1.0f;
  float Duration = -1.0f;
  uint8_t Index = 0;  // the bar's place in the list
  WeakObjectPtr<SegmentBar> Bar;
  WidgetVector2 SlotOffset;  // (0, kSlotSpacing x index)
};

class TintedWidget : public GameWidgetBase {
  GW_CLASS(TintedWidget, GameWidgetBase)

 public:
  static constexpr int32_t kBarCount = 7;
  // Each slot lies this far above the one before it.
  static constexpr float kSlotSpacing = -230.0f;
  // The bars' names, first to seventh (our choice, as are the other children's names).
  static const char* BarName(int32_t number);  // number 1 .. 7
  static constexpr const char* kStatusBarNames[4] = {"StatusBarA", "StatusBarB", "StatusBarC", "StatusBarD"};
  static constexpr const char* kImageNames[3] = {"ImageA", "ImageB", "ImageC"};

  // The set-up once the tree exists: the first two status bars found, the last two and the
  // three images hidden, the seven bars found with their timing and recorded in slot order.
  void OnTreeInitialized() override;
  // A bar by its number (1 .. 7), found on first use with its timing set; null when missing.
  SegmentBar* GetBar(int32_t number);
  // Shows a count on the first (second) bar: unless the bar already shows it and force is clear,
  // the bar is shown with the value, hiding itself after kEmptyBarHideDelay when the value is 0 or
  // less and staying otherwise.
  void SetFirstSegmentBar(int32_t value, bool force) { ShowCountOnBar(1, value, force); }
  void SetSecondSegmentBar(int32_t value) { ShowCountOnBar(2, value, false); }
  static constexpr float kEmptyBarHideDelay = 2.0f;

  bool ReadoutEnabled = true;
  WeakObjectPtr<CodedImageWidget> ImageA;
  WeakObjectPtr<CodedImageWidget> ImageB;
  WeakObjectPtr<CodedImageWidget> ImageC;
  WeakObjectPtr<SegmentBarVariant> StatusBarA;
  WeakObjectPtr<SegmentBarVariant> StatusBarB;
  WeakObjectPtr<SegmentBarVariant> StatusBarC;
  WeakObjectPtr<SegmentBarVariant> StatusBarD;
  WeakObjectPtr<SegmentBar> Bars[kBarCount];
  DynamicArray<TintedBarSlot> BarSlots;

 private:
  void ShowCountOnBar(int32_t number, int32_t value, bool force);
  bool barLookedUp_[kBarCount] = {};
};
