/*
 * Turns elapsed frame time into fades, pulses, flashes, counts and one-shot events for eight small
 * widgets. Timed steps move by a rate times deltaSeconds, so their pace does not hang on the frame
 * rate. The widgets share no state, only the helpers for speed, opacity and child lookup; timers
 * and flags live in each widget's own fields and carry over to its next Tick. The tables at the
 * end publish chosen fields, functions and events by name.
 */
#include "game/framework/FrameWidgetKinds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/central/CentralAccess.h"
#include "game/framework/StateHost.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The distance moved since the last frame over the frame's time; 0 on a first frame or without
// time.
float SpeedSince(const Vector3& now, Vector3& last, bool& hasLast, float deltaSeconds) {
  const float speed = hasLast && deltaSeconds > 0.0f ? (now - last).Length() / deltaSeconds : 0.0f;
  // Stored even when the frame has no time, so the next speed is measured from the newest point.
  last = now;
  hasLast = true;
  return speed;
}

// Replaces the alpha alone; red, green and blue stay as they were.
void TintWithOpacity(Widget* widget, float opacity) {
  LinearColour colour = widget->GetColour();
  colour.A = opacity;
  widget->SetColour(colour);
}

// The weak field is the cache: the search by name runs only while it is empty, so a destroyed
// child is looked up anew and a missing one is searched for on every call.
template <class T>
T* FindOnce(Widget* owner, WeakObjectPtr<T>& field, const char* name) {
  if (!field.Get()) field = CastObject<T>(owner->FindChildByName(NameValue(name)));
  return field.Get();
}

}  // namespace

Widget* DirectionArrowWidget::GetArrowChild() { return FindOnce(this, ArrowChild, kArrowName); }

void DirectionArrowWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  Actor* actor = TrackedActor.Get();
  Widget* arrow = GetArrowChild();
  // This return also skips the companion's update at the end.
  if (!Active || !actor || !arrow) return;
  // The yaw is subtracted, so the arrow turns against the actor: a yaw of 30 gives 90 - 30 - 0 =
  // 60 degrees.
  arrow->SetRenderAngle(kBaseAngle - actor->GetRotation().yaw - kAngleOffset);
  if (!Pinned) {
    const float speed = SpeedSince(actor->GetLocation(), lastLocation_, hasLastLocation_, deltaSeconds);
    const float step = deltaSeconds * kFadeRate;
    const float opacity = speed > kShowSpeed ? std::min(1.0f, GetRenderOpacity() + step)
                                             : std::max(0.0f, GetRenderOpacity() - step);
    TintWithOpacity(this, opacity);
  } else if (!pinnedApplied_) {
    TintWithOpacity(this, 1.0f);
    pinnedApplied_ = true;
  }
  if (StateHost* companion = Companion.Get()) companion->Update(deltaSeconds);
}

// Runs before the base step, so that step already sees the rearmed start events. Clearing both
// Fitting and FitWidthValue keeps the test from firing again until both are set anew.
void FittingContentBox::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  if (Fitting && !IsStartEventPending() && FitWidthValue > 0.0f) {
    if (Widget* content = FindOnce(this, ContentChild, kContentName)) {
      float padding = 0.0f;
      if (PanelSlot* slot = content->GetSlot()) padding = slot->Padding.Left + slot->Padding.Right;
      // The slot's side padding counts as content: 180 wide plus 12 and 12 is 204, too much for a
      // box of 200, while exactly 200 still fits.
      if (content->GetDesiredSize().X + padding > GetCachedGeometry().Size.X) {
        FitWidthValue = 0.0f;
        Fitting = 0;
        RearmStartEvents();
      }
    }
  }
  Super::Tick(geometry, deltaSeconds);
}

void CompanionDrivenWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  if (StateHost* companion = Companion.Get()) companion->Update(deltaSeconds);
}

void NotifyingWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  // RefreshWanted stays set, so the next refresh needs only RefreshReady. Both one-shot flags are
  // cleared after their event, so setting one from inside its own handler does not last.
  if (RefreshWanted && RefreshReady) {
    RefreshEvent.Raise(this);
    RefreshReady = 0;
  }
  if (NoticePending) {
    NoticeEvent.Raise(this);
    NoticePending = 0;
  }
}

Widget* PulseDisplayWidget::GetPulseChild() { return FindOnce(this, PulseChild, kPulseName); }

void PulseDisplayWidget::ApplyPulse(float amount) {
  Widget* child = GetPulseChild();
  if (!child) return;
  child->SetRenderScale({amount, amount});
  child->SetRenderOpacity(amount);
  if (ImageWidget* image = CastObject<ImageWidget>(child))
    if (MutableMaterial* material = image->GetMutableMaterial()) material->SetNamedScalar(NameValue(kScalarName), amount);
}

void PulseDisplayWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  // Value is looked at only when SecondValue has changed; a change of Value alone neither starts
  // nor stops the pulse.
  if (SecondValue != LastSecondValue) {
    const bool on = Value >= kThreshold;
    if (on != (Pulsing != 0)) {
      Pulsing = on ? 1 : 0;
      // Phase 0 makes the sine start at 0, so the pulse begins from the resting amount 1 without a
      // jump.
      Phase = 0.0f;
      if (!on) ApplyPulse(1.0f);
    }
    LastSecondValue = SecondValue;
  }
  if (!Pulsing) return;
  Phase += deltaSeconds * kPhaseRate;
  // Swings between 0.85 and 1.15, one cycle in about 1.05 seconds. That stays below kPulseMaximum,
  // so only PulseStep or a changed SecondValue ends the pulse.
  ApplyPulse(std::sin(Phase) * kAmplitude + 1.0f);
}

void PulseDisplayWidget::PulseStep(float value) {
  ApplyPulse(value);
  if (value >= kPulseMaximum) Pulsing = 0;
}

// The order of the tests matters: the pause test stands before both timers, so they hold still
// while the game is paused.
void FlashDisplayWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  Widget* base = FindOnce(this, BaseChild, kBaseName);
  Widget* glow = FindOnce(this, GlowChild, kGlowName);
  if (!base || !glow) return;
  if (Count == 0) {
    if (GetVisibility() != WidgetVisibility_Collapsed) SetVisibility(WidgetVisibility_Collapsed);
    return;
  }
  if (IsGamePaused(this)) {
    SetColour(kPausedColour);
    return;
  }
  if (FlashLeft > 0.0f) {
    FlashLeft = std::max(0.0f, FlashLeft - deltaSeconds);
    // Fades in a straight line: with Intensity 1 and 0.125 of the 0.25 seconds left, the opacity
    // is 0.5.
    TintWithOpacity(base, Intensity * FlashLeft / kFlashSeconds);
    return;
  }
  // Reached only once the fade is over, so flashes start about 0.25 + 1 = 1.25 seconds apart.
  // UntilFlash begins at 0, which makes the first flash immediate.
  UntilFlash -= deltaSeconds;
  if (UntilFlash > 0.0f) return;
  UntilFlash = kFlashInterval;
  FlashEvent.Raise(glow);
  FlashLeft = kFlashSeconds;
  // A count of 3 gives 1.5; from 4 on it stays at 2.
  Intensity = std::min(kMaxIntensity, kIntensityPerCount * static_cast<float>(Count));
  TintWithOpacity(base, Intensity);
}

void CounterDisplayWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  SampleTimer += deltaSeconds;
  if (SampleTimer >= 1.0f) {
    // Subtracting keeps the overshoot, so samples do not drift. A frame of 3.5 seconds takes one
    // sample and leaves 2.5 for the following frames, one sample each.
    SampleTimer -= 1.0f;
    ++Samples;
    SampleEvent.Raise(this);
  }
  const float step = Rate * deltaSeconds;
  // Raising wins when both flags are set; with neither, Value stays where it is.
  if (Raising) Value = std::min(Limit, Value + step);
  else if (Lowering) Value = std::max(-Limit, Value - step);
  // Our choice of the two labels.
  MessageLines[0] = WideText::FromUtf8("Value: " + std::to_string(Value));
  MessageLines[1] = WideText::FromUtf8("Samples: " + std::to_string(Samples));
}

void OpacityFollowerWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  Pawn* character = GetLocalControlPawn(GetLocalPlayerControl(this));
  if (!Following || !character) {
    SetRenderOpacity(1.0f);
    lastCharacter_ = nullptr;
    return;
  }
  // A different character counts as a first frame with speed 0, so a switch of characters is not
  // taken for a fast move. The comparison must come before lastCharacter_ is overwritten.
  bool hasLast = lastCharacter_.Get() == character;
  const float speed = SpeedSince(character->GetLocation(), lastLocation_, hasLast, deltaSeconds);
  lastCharacter_ = character;
  const float step = deltaSeconds * kRate;
  // From the floor of 0.25 back to full takes 0.75 / 1.5 = 0.5 seconds.
  SetRenderOpacity(speed <= kMovingSpeed ? std::min(1.0f, GetRenderOpacity() + step)
                                         : std::max(kFloor, GetRenderOpacity() - step));
}

GW_DESCRIBE_CLASS(DirectionArrowWidget, d) {
  d.Member("Active", &DirectionArrowWidget::Active).Member("Pinned", &DirectionArrowWidget::Pinned);
}
GW_DESCRIBE_CLASS(FittingContentBox, d) {
  d.Member("Fitting", &FittingContentBox::Fitting).Member("FitWidthValue", &FittingContentBox::FitWidthValue);
}
GW_DESCRIBE_CLASS(CompanionDrivenWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(NotifyingWidget, d) {
  d.Member("RefreshWanted", &NotifyingWidget::RefreshWanted)
      .Member("RefreshReady", &NotifyingWidget::RefreshReady)
      .Member("NoticePending", &NotifyingWidget::NoticePending);
  d.Event(NotifyingWidget::RefreshEvent).Event(NotifyingWidget::NoticeEvent);
}
GW_DESCRIBE_CLASS(PulseDisplayWidget, d) {
  d.Member("Value", &PulseDisplayWidget::Value).Member("SecondValue", &PulseDisplayWidget::SecondValue);
  // "Value" here names the function's parameter, not the member of the same name.
  d.Function("PulseStep", &PulseDisplayWidget::PulseStep, {"Value"});
}
GW_DESCRIBE_CLASS(FlashDisplayWidget, d) {
  d.Member("Count", &FlashDisplayWidget::Count);
  d.Event(FlashDisplayWidget::FlashEvent);
}
GW_DESCRIBE_CLASS(CounterDisplayWidget, d) {
  d.Member("Limit", &CounterDisplayWidget::Limit)
      .Member("Rate", &CounterDisplayWidget::Rate)
      .Member("Raising", &CounterDisplayWidget::Raising)
      .Member("Lowering", &CounterDisplayWidget::Lowering);
  d.Event(CounterDisplayWidget::SampleEvent);
}
GW_DESCRIBE_CLASS(OpacityFollowerWidget, d) { d.Member("Following", &OpacityFollowerWidget::Following); }
