#include "game/framework/TintedWidget.h"

#include "game/framework/CodedImageWidget.h"
#include "game/framework/SegmentBars.h"
#include "runtime/reflect/Describe.h"

namespace {

template <class T>
T* FindNamed(Widget* widget, const char* name) {
  return CastObject<T>(widget->FindChildByName(NameValue(name)));
}

struct BarTiming {
  float AutoHideDelay;
  float FadeTimePerUnit;  // negative: the bar's own
  float SecondDelay;      // negative: the bar's own
};
constexpr BarTiming kBarTimings[TintedWidget::kBarCount] = {
    {5.0f, 0.5f, -1.0f}, {5.0f, 0.5f, -1.0f}, {2.0f, -1.0f, -1.0f}, {2.0f, -1.0f, -1.0f},
    {2.0f, -1.0f, -1.0f}, {5.0f, 0.5f, -1.0f}, {6.0f, -1.0f, 0.33f},
};
// The bars in slot order: the fifth bar comes last.
constexpr int32_t kSlotOrder[TintedWidget::kBarCount] = {1, 2, 3, 4, 6, 7, 5};

}  // namespace

const char* TintedWidget::BarName(int32_t number) {
  static constexpr const char* names[kBarCount] = {"Bar1", "Bar2", "Bar3", "Bar4", "Bar5", "Bar6", "Bar7"};
  return number >= 1 && number <= kBarCount ? names[number - 1] : "";
}

SegmentBar* TintedWidget::GetBar(int32_t number) {
  if (number < 1 || number > kBarCount) return nullptr;
  const int32_t i = number - 1;
  if (!barLookedUp_[i]) {
    barLookedUp_[i] = true;
    if (auto* bar = FindNamed<SegmentBar>(this, BarName(number))) {
      const BarTiming& timing = kBarTimings[i];
      bar->AutoHideDelay = timing.AutoHideDelay;
      if (timing.FadeTimePerUnit >= 0.0f) bar->FadeTimePerUnit = timing.FadeTimePerUnit;
      if (timing.SecondDelay >= 0.0f) bar->SecondDelay = timing.SecondDelay;
      Bars[i] = bar;
    }
  }
  return Bars[i].Get();
}

void TintedWidget::ShowCountOnBar(int32_t number, int32_t value, bool force) {
  SegmentBar* bar = GetBar(number);
  if (!bar || (value == bar->CurrentValue && !force)) return;
  bar->AutoHideDelay = value <= 0 ? kEmptyBarHideDelay : 0.0f;
  bar->Shown = true;
  bar->SetVisibility(WidgetVisibility_Visible);
  bar->CurrentValue = value;
}

void TintedWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  StatusBarA = FindNamed<SegmentBarVariant>(this, kStatusBarNames[0]);
  StatusBarB = FindNamed<SegmentBarVariant>(this, kStatusBarNames[1]);
  StatusBarC = FindNamed<SegmentBarVariant>(this, kStatusBarNames[2]);
  StatusBarD = FindNamed<SegmentBarVariant>(this, kStatusBarNames[3]);
  for (SegmentBarVariant* hidden : {StatusBarC.Get(), StatusBarD.Get()})
    if (hidden) hidden->SetVisibility(WidgetVisibility_Collapsed);
  ImageA = FindNamed<CodedImageWidget>(this, kImageNames[0]);
  ImageB = FindNamed<CodedImageWidget>(this, kImageNames[1]);
  ImageC = FindNamed<CodedImageWidget>(this, kImageNames[2]);
  for (CodedImageWidget* image : {ImageA.Get(), ImageB.Get(), ImageC.Get()})
    if (image) image->SetVisibility(WidgetVisibility_Collapsed);
  BarSlots.Empty();
  for (int32_t index = 0; index < kBarCount; ++index) {
    TintedBarSlot slot;
    slot.Index = static_cast<uint8_t>(index);
    slot.Bar = GetBar(kSlotOrder[index]);
    slot.SlotOffset = WidgetVector2{0.0f, kSlotSpacing * static_cast<float>(index)};
    BarSlots.Add(slot);
  }
}

GW_DESCRIBE_CLASS(TintedWidget, d) { d.Member("ReadoutEnabled", &TintedWidget::ReadoutEnabled); }
