/*
 * Drives how segment bars fill, flash, fade and pulse. A count goes through StaggerEntryActions,
 * which collects the segments, hands each one its state and lights the newest; a panel value goes
 * through SetBarPanelTarget and is approached in SegmentBar::Tick, which writes the segments'
 * materials directly. Tick walks the segment list as it stands and does not collect it, so
 * CollectSegments must have run before. SetShown and Tick both work on the bar's opacity, and the
 * Shown flag keeps Tick's idle fade-out off a bar that SetShown holds up.
 */
#include "game/framework/SegmentBars.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"

#include "game/framework/SegmentWidget.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/World.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/world/TimerCallable.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"

int32_t SegmentBarBase::CollectSegments() {
  bool stale = false;
  for (const WeakObjectPtr<SegmentWidget>& segment : Segments) stale = stale || !segment.Get();
  // One dead segment discards the whole list, as adding only the missing ones would lose the tree
  // order that the fill counts by.
  if (stale) Segments.Empty();
  if (Segments.Num() == 0) {
    ForEachDescendant([this](Widget* widget) {
      if (auto* segment = CastObject<SegmentWidget>(widget)) Segments.Add(segment);
    });
  }
  return Segments.Num();
}

void SegmentBarBase::SetShown(bool shown) {
  Shown = shown;
  const float current = GetRenderOpacity();
  const float target = shown ? 1.0f : 0.0f;
  static const NameValue entryName(kFadeEntryName);
  // The duration follows the distance left, so the fade speed stays the same from any start: from
  // 0.25 to 1 at 2 seconds per unit takes 1.5 seconds.
  AddWidgetOpacityEntry(this, entryName, current, target, std::fabs(current - target) * FadeTimePerUnit);
  if (!shown || AutoHideDelay < 0.0f) return;
  if (TimerService* timers = GetWorldTimerService(this)) {
    // Showing the bar again restarts the wait, so it hides AutoHideDelay after the latest call.
    // The timer's own call passes false and returns before this point.
    timers->StopTimer(HideTimer);
    timers->StartTimer(HideTimer, TimerCallable::Weak(this, &SegmentBarBase::SetShown, false), AutoHideDelay);
  }
}

ImageWidget* SegmentBarVariant::GetMeterImage() {
  // The weak reference is looked up again once the image is gone, so a rebuilt tree is picked up.
  if (!MeterImage.Get()) MeterImage = CastObject<ImageWidget>(FindChildByName(NameValue(kMeterImageName)));
  return MeterImage.Get();
}

void SegmentBarVariant::SetValue(float value, int32_t mode) {
  PendingCount = mode;
  ImageWidget* image = GetMeterImage();
  // The comparison is with the last accepted value, so small steps add up: two steps of 0.00006
  // make 0.00012 and pass the epsilon. PendingCount is already stored by then, while a raised
  // ForceShowLevel waits for the next value that passes.
  if (!image || std::fabs(value - LastValue) <= kValueEpsilon) return;
  static const NameValue parameter(kMeterParameter);
  if (MaterialVariant* material = image->GetMutableMaterial()) material->SetNamedScalar(parameter, value);
  LastValue = value;
  if ((!Shown && PendingCount != 0) || ForceShowLevel > kForceShowThreshold) SetShown(true);
  ForceShowLevel = 0.0f;
}

void SegmentBarBase::OnFlashTimer() {
  // The segment may have been destroyed during the delay; the weak pointer then gives null and
  // only the reference is cleared.
  if (SegmentWidget* segment = FlashSegment.Get()) {
    segment->Animating = 1;
    segment->State = 1;
  }
  FlashSegment = nullptr;
}

void StaggerEntryActions(SegmentBarBase* bar, int32_t count, bool immediate, float delay) {
  if (!bar) return;
  // A count below 1 empties every segment.
  const int32_t filled = std::clamp(count, 0, bar->CollectSegments());
  TimerService* timers = GetWorldTimerService(bar);
  for (int32_t i = 0; i < bar->CollectSegments(); ++i) {
    SegmentWidget* segment = bar->Segments[i].Get();
    if (!segment) continue;
    // With 3 filled, indices 0 to 2 get state 2 and index 3 onward gets state 3.
    const uint8_t state = i + 1 > filled ? 3 : 2;
    if (delay > 0.0f && timers) {
      TimerHandle handle;  // not kept: a later fill's timers set the final states
      timers->StartTimer(handle, TimerCallable::Weak(segment, &SegmentWidget::SetState, state, immediate), delay);
    } else {
      segment->SetState(state, immediate);
    }
  }
  // Only a rise lights a segment: going from 3 to 5 lights index 4, going from 5 to 3 lights none.
  // This follows the loop so that, without a delay, state 1 replaces the 2 just set there.
  if (filled > bar->CurrentCount && filled - 1 >= 0 && filled - 1 < bar->Segments.Num()) {
    bar->FlashSegment = bar->Segments[filled - 1];
    if (bar->FlashDelay <= 0.0f) {
      if (SegmentWidget* segment = bar->FlashSegment.Get()) segment->SetState(1, false);
      bar->FlashSegment = nullptr;
    } else if (timers) {
      // A further rise during the wait restarts the one flash timer, and the new segment takes the
      // place of the one waiting.
      timers->StopTimer(bar->FlashTimer);
      timers->StartTimer(bar->FlashTimer, TimerCallable::Weak(bar, &SegmentBarBase::OnFlashTimer), bar->FlashDelay);
    }
  }
  // Stored last, because the test for a rise above needs the previous count.
  bar->CurrentCount = filled;
}

void SegmentBar::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  SegmentBarBase::Tick(geometry, deltaSeconds);
  if (PanelAnimating) {
    // A long frame closes the gap at most, never past it.
    const float step = std::min(deltaSeconds * kGain, 1.0f);
    for (const WeakObjectPtr<SegmentWidget>& weak : Segments) {
      SegmentWidget* segment = weak.Get();
      ImageWidget* image = segment ? segment->GetImageChild() : nullptr;
      MutableMaterial* material = image ? image->GetMutableMaterial() : nullptr;
      if (!material) continue;
      const float second = GetMaterialScalar(material, segment->SecondParameter);
      const float first = GetMaterialScalar(material, segment->FirstParameter);
      const float diff = PanelTarget - second;
      // With a target of 0.5, a second value of 0.1 and a frame of 0.05 seconds, the step is 0.2:
      // the second value becomes 0.18 and the first moves a fifth of its way to 1. Each moving
      // segment sets the timer anew, so the countdown runs out only after the last one has
      // arrived.
      if (std::fabs(diff) > kDeadBand) {
        material->SetNamedScalar(segment->SecondParameter, second + diff * step);
        const float toward = diff > 0.0f ? 1.0f : 0.0f;
        material->SetNamedScalar(segment->FirstParameter, first + (toward - first) * step);
        WarnTimer = kWarnSeconds;
      } else if (first > 0.0f) {
        // Inside the dead band the first parameter sinks by 1 per second and stops at 0.
        material->SetNamedScalar(segment->FirstParameter, std::max(first - deltaSeconds, 0.0f));
      }
    }
  }
  if (WarnTimer > 0.0f) WarnTimer -= deltaSeconds;
  const float opacity = GetRenderOpacity();
  if (WarnTimer > 0.0f && opacity < 1.0f) SetRenderOpacity(std::min(opacity + kFadeRate * deltaSeconds, 1.0f));
  // The idle fade-out is for a bar its panel brought up: one that SetShown holds shown keeps its
  // opacity until its own auto-hide, so a count it shows does not vanish half a second later.
  else if (WarnTimer <= 0.0f && opacity > 0.0f && PanelAnimating && !Shown)
    SetRenderOpacity(std::max(opacity - kFadeRate * deltaSeconds, 0.0f));
  const World* world = GetWorld();
  if (!world) return;
  LinearColour colour = GetColour();
  if (WarnThreshold > 0.0f && GetRenderOpacity() > 0.0f && PanelTarget > 0.0f && PanelTarget <= WarnThreshold) {
    // At the threshold r is 0, which gives a steady tint halfway between the colours. With a
    // threshold of 0.2 and a target of 0.05, r is 0.75 and the sine runs at 9 radians per second.
    // A target of 0 does not pulse.
    const float r = 1.0f - PanelTarget / WarnThreshold;
    const float t = (std::sin(world->GetTimeSeconds() * kGain * r * kPulseFactor) + 1.0f) * 0.5f;
    colour.R = kFirstWarningColour.R + (kSecondWarningColour.R - kFirstWarningColour.R) * t;
    colour.G = kFirstWarningColour.G + (kSecondWarningColour.G - kFirstWarningColour.G) * t;
    colour.B = kFirstWarningColour.B + (kSecondWarningColour.B - kFirstWarningColour.B) * t;
    SetColour(colour);
    // Remembers that the tint was changed, so white is restored once when the pulse ends and a
    // colour set at other times is left alone.
    Pulsing = 1;
  } else if (Pulsing) {
    colour.R = colour.G = colour.B = 1.0f;
    SetColour(colour);
    Pulsing = 0;
  }
}

void SetBarPanelTarget(SegmentBar* bar, float target) {
  if (!bar) return;
  bar->PanelTarget = target;
  bar->PanelAnimating = 1;
}

GW_DESCRIBE_CLASS(SegmentBarBase, d) {
  d.Member("FadeTimePerUnit", &SegmentBarBase::FadeTimePerUnit)
      .Member("Shown", &SegmentBarBase::Shown)
      .Member("AutoHideDelay", &SegmentBarBase::AutoHideDelay)
      .Member("FlashDelay", &SegmentBarBase::FlashDelay);
}
GW_DESCRIBE_CLASS(SegmentBar, d) {
  d.Member("CurrentValue", &SegmentBar::CurrentValue)
      .Member("SegmentDelay", &SegmentBar::SegmentDelay)
      .Member("SecondDelay", &SegmentBar::SecondDelay)
      .Member("WarnThreshold", &SegmentBar::WarnThreshold);
}
GW_DESCRIBE_CLASS(SegmentBarVariant, d) {
  d.Member("PendingCount", &SegmentBarVariant::PendingCount).Member("ForceShowLevel", &SegmentBarVariant::ForceShowLevel);
  d.Function("SetValue", &SegmentBarVariant::SetValue, {"Value", "Mode"});
}
