/*
 * Drives a few small widgets from pointer events and ticks. The stepper turns a press into a pair
 * of primary events and sets a flag, which pointer leave reads to decide whether a release must be
 * raised. The ticking widgets run the base tick first, then test their own fields and act when
 * those allow it.
 */
#include "game/framework/SmallWidgetKinds.h"

#include "game/central/CentralAccess.h"
#include "game/framework/WidgetInputHandlers.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/WorldQueries.h"

InputReplyRecord ArrowStepperWidget::BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  const WidgetGeometry& cached = GetCachedGeometry();
  // The middle itself belongs to the left half: with a cached position of 100 and a width of 80
  // the limit is 140, so a press at 140 steps back and one at 141 steps forward.
  const bool rightHalf = event.ScreenPosition.X > cached.Position.X + cached.Size.X * 0.5f;
  // The right half steps forward: positive released (false), negative held (true); the left
  // half the opposite.
  FirePrimaryPositiveEvent.Raise(this, !rightHalf);
  FirePrimaryNegativeEvent.Raise(this, rightHalf);
  (void)geometry;
  Pressed = 1;
  return MakeInputReply(true);
}

InputReplyRecord ArrowStepperWidget::BaseReleaseHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  return StepperRelease(this, [&] { return Super::BaseReleaseHandler(geometry, event); });
}

void ArrowStepperWidget::BasePointerLeave(const WidgetPointerEvent& event) {
  Super::BasePointerLeave(event);
  if (!Pressed) return;
  RaiseStepperRelease(this);
  Pressed = 0;
}

TextWidget* PendingTextWidget::GetTextChild() {
  // The weak pointer saves the search by name, which is repeated once the child it held is gone.
  // The result is null without a text child of that name.
  if (!TextChild.Get()) TextChild = CastObject<TextWidget>(FindChildByName(NameValue(kTextName)));
  return TextChild.Get();
}

void PendingTextWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  // A locked widget keeps its pending flag, so the text appears on the first tick after the lock
  // is lifted.
  if (!TextPending || Locked) return;
  if (TextWidget* text = GetTextChild()) text->SetText(PendingDisplayText);
  TextPending = 0;
}

void DelayedFadeWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  // A linked object pauses the count without resetting it; counting goes on from the same Elapsed
  // once the object is gone.
  if (LinkedObject.Get()) return;
  if (Elapsed == FLT_MAX) return;
  Elapsed += deltaSeconds;
  if (Elapsed <= FadeDelay) return;
  static const NameValue entryName(kFadeEntryName);
  // Starting from the present opacity avoids a jump when the widget is already partly transparent.
  AddWidgetOpacityEntry(this, entryName, GetRenderOpacity(), 0.0f, FadeSeconds);
  ShownFlag = 0;
  Elapsed = FLT_MAX;
}

void PauseTintedWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  const float opacity = GetRenderOpacity();
  if (IsGamePaused(this)) {
    // A fully transparent widget is left alone, since the paused colour could otherwise make it
    // visible.
    if (opacity > 0.0f) SetColour(kPausedColour);
  } else if (opacity < 1.0f) {
    SetColour(kRunningColour);
  }
}

GW_DESCRIBE_CLASS(ArrowStepperWidget, d) { d.Member("Pressed", &ArrowStepperWidget::Pressed); }
GW_DESCRIBE_CLASS(PendingTextWidget, d) {
  d.Member("PendingDisplayText", &PendingTextWidget::PendingDisplayText)
      .Member("TextPending", &PendingTextWidget::TextPending)
      .Member("Locked", &PendingTextWidget::Locked);
  d.Function("SetPendingText", &PendingTextWidget::SetPendingText, {"Text"});
}
GW_DESCRIBE_CLASS(DelayedFadeWidget, d) {
  d.Member("FadeDelay", &DelayedFadeWidget::FadeDelay).Member("FadeSeconds", &DelayedFadeWidget::FadeSeconds);
}
GW_DESCRIBE_CLASS(PauseTintedWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(OffsetValueWidget, d) {
  d.Member("Offset", &OffsetValueWidget::Offset);
  d.Event(OffsetValueWidget::ValueEvent);
  d.Function("RaiseValue", &OffsetValueWidget::RaiseValue, {"Value"});
}
