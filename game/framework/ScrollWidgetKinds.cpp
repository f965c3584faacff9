/*
 * Scrolls boxes by player input or by themselves, and switches between two children by input
 * device. The text box's tick reads the engage axis first, since that value decides both the
 * manual scroll and whether RunAutoScrollStep moves the box in the same frame. The driver uses the
 * same step, with its own Manual field in place of the axis.
 */
#include "game/framework/ScrollWidgetKinds.h"

#include <algorithm>

#include "game/central/CentralAccess.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ScrollContainer.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/PlayerControl.h"

void RunAutoScrollStep(ScrollContainer* box, float manual, float speed, float deltaSeconds) {
  if (!box || manual != 0.0f) return;
  const float end = box->GetScrollOffsetOfEnd();
  // The upper bound is raised to at least 0 because std::clamp needs its bounds in order: an end
  // of -40 holds the box at 0.
  box->SetScrollOffset(std::clamp(box->ScrollOffset + speed * deltaSeconds, 0.0f, std::max(0.0f, end)));
}

void ScrollingTextBox::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  auto* box = CastObject<ScrollContainer>(FindChildByName(NameValue(kBoxName)));
  float engage = 0.0f;
  if (auto* control = CastObject<PlayerControl>(LocalControlObject(GetLocalPlayerControl(this)))) {
    engage = control->GetInputAxisValue(NameValue(kEngageAxis));
    if (engage != 0.0f && box)
      box->SetScrollOffset(std::max(0.0f, box->ScrollOffset - control->GetInputAxisValue(NameValue(kAmountAxis)) * kManualFactor));
  }
  SetRenderOpacity(std::min(1.0f, GetRenderOpacity() + deltaSeconds * kFadeRate));
  if (TextPending) {
    if (auto* text = CastObject<TextWidget>(FindChildByName(NameValue(kTextName)))) text->SetText(PendingText);
    TextPending = 0;
  }
  // An engaged axis stops the automatic scroll even when the amount axis reads 0. Without a player
  // control engage stays 0, so the box scrolls itself.
  RunAutoScrollStep(box, engage, kAutoSpeed, deltaSeconds);
}

void AutoScrollDriver::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  RunAutoScrollStep(CastObject<ScrollContainer>(FindChildByName(NameValue(kBoxName))), Manual, Speed, deltaSeconds);
}

void AlternatingDisplay::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  Super::Tick(geometry, deltaSeconds);
  Widget* shown = FindChildByName(NameValue(kShownName));
  // Without the shown child the alternative keeps its visibility too.
  if (!IsObjectUsable(shown)) return;
  Widget* other = FindChildByName(NameValue(kOtherName));
  const bool alternative = GetHubInputDeviceFlag(this);
  shown->SetVisibility(alternative ? WidgetVisibility_Collapsed : WidgetVisibility_Visible);
  if (other) other->SetVisibility(alternative ? WidgetVisibility_Visible : WidgetVisibility_Collapsed);
}

GW_DESCRIBE_CLASS(ScrollingTextBox, d) {
  d.Function("SetPendingText", &ScrollingTextBox::SetPendingText, {"Text"});
}
GW_DESCRIBE_CLASS(AutoScrollDriver, d) {
  d.Member("Manual", &AutoScrollDriver::Manual).Member("Speed", &AutoScrollDriver::Speed);
}
GW_DESCRIBE_CLASS(AlternatingDisplay, d) { (void)d; }
