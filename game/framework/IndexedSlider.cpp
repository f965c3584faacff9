/*
 * Keeps a position and a rate as goals and lets Tick glide the image's material toward them. User
 * moves and SetTarget write the position to the material at once, while a move by code only stores
 * it and leaves the rest to Tick. The material is fetched in Tick, so values set before that are
 * kept in the fields and written when it is found. Position and mode events are raised before
 * their field changes, so a handler that reads the field still sees the old value.
 */
#include "game/framework/IndexedSlider.h"

#include <cmath>

#include "game/framework/ValueDisplayWidget.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"

IndexedSlider::IndexedSlider()
    : PositionParam("Position"), RateParam("Rate"), SwitchParam("Switch"), ColourParam("Colour"),
      ColourSourceParam("ColourSource") {}

// With four items, 2.7 gives 2, -0.5 truncates to zero and gives 0, and 4.0 or -1.0 gives -1. The
// negated test also turns away NaN, and the range is checked before the cast because converting an
// out-of-range float to an integer is undefined.
int32_t IndexedSlider::ItemIndexOf(float position) const {
  const float whole = std::trunc(position);
  if (!(whole >= 0.0f) || whole >= static_cast<float>(ItemTexts.Num())) return -1;
  return static_cast<int32_t>(whole);
}

// A position outside the items leaves the last text on display.
void IndexedSlider::ShowItemAt(float position) {
  const int32_t index = ItemIndexOf(position);
  if (index >= 0) ShowItemText(ItemTexts[index]);
}

void IndexedSlider::SetPosition(float position, bool fromUser) {
  const float old = Position;
  SettledByCode = !fromUser;
  PositionEvent.Raise(this, position, position - old, fromUser);
  Position = position;
  if (fromUser)
    if (MaterialVariant* material = Material.Get()) material->SetNamedScalar(PositionParam, position);
  ShowItemAt(Position);
  // Setting the same position again still raises the event, with a change of 0, but does not tell
  // the change handlers.
  if (fromUser && position != old) {
    ObjectBase* self = this;
    BroadcastNamedBindings(ChangeHandlers, &self);
  }
}

// Without apply the material is left alone and Tick blends it to the new rate.
void IndexedSlider::SetRate(float rate, bool apply) {
  Rate = rate;
  if (apply)
    if (MaterialVariant* material = Material.Get()) material->SetNamedScalar(RateParam, rate);
}

float IndexedSlider::GetMaterialScalar(NameValue parameter) const {
  // The leading :: is needed: inside the class the member of the same name hides the free
  // function.
  return ::GetMaterialScalar(Material.Get(), parameter);
}

IndexedSlider* IndexedSlider::SetTarget(int32_t target, uint8_t mode, const DynamicArray<DisplayText>* items) {
  // Copied first so that ShowItemAt below picks from the new list; null keeps the current items.
  if (items) ItemTexts = *items;
  TargetIndex = target;
  SettledByCode = false;
  const float position = static_cast<float>(target);
  // Going from position 1 to target 3 reports a change of 2. The change handlers are not told of
  // this jump.
  PositionEvent.Raise(this, position, position - Position, true);
  Position = position;
  if (MaterialVariant* material = Material.Get()) material->SetNamedScalar(PositionParam, position);
  ShowItemAt(Position);
  ModeEvent.Raise(this, mode);
  Mode = mode;
  return this;
}

// Position 2.7 makes the target 2. The position itself stays at 2.7 until SnapToTarget moves it.
int32_t IndexedSlider::CommitPosition() {
  TargetIndex = static_cast<int32_t>(std::trunc(Position));
  return TargetIndex;
}

void IndexedSlider::SetMode(uint8_t mode) {
  ModeEvent.Raise(this, mode);
  Mode = mode;
}

void IndexedSlider::ShowItemText(const DisplayText& text) {
  // Looked up on first use and again if the display has gone; without one the text is dropped.
  if (!ValueDisplay.Get()) ValueDisplay = CastObject<ValueDisplayWidget>(FindChildByName(NameValue(kValueDisplayName)));
  if (ValueDisplayWidget* display = ValueDisplay.Get()) display->SetValueLabelText(text);
}

void IndexedSlider::BlendParameter(float factor, NameValue parameter, float target) {
  MaterialVariant* material = Material.Get();
  const float current = ::GetMaterialScalar(material, parameter);
  if (std::fabs(current - target) <= kBlendEpsilon || !material) return;
  // From 0 toward 2 with factor 0.1 the next value is 0.2. The snap below ends the approach, which
  // would otherwise only creep closer.
  float next = (target - current) * factor + current;
  if (std::fabs(next - target) <= kBlendEpsilon) next = target;
  material->SetNamedScalar(parameter, next);
}

void IndexedSlider::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  // Runs on the first tick and again if the material has gone. The current values are written
  // directly, so a new material starts in place, and blending waits for the next tick.
  if (!Material.Get()) {
    auto* image = CastObject<ImageWidget>(FindChildByName(NameValue(kImageName)));
    MaterialVariant* material = image ? image->GetMutableMaterial() : nullptr;
    if (!material) return;
    Material = material;
    material->SetNamedScalar(RateParam, Rate);
    SettledByCode = false;
    PositionEvent.Raise(this, Position, 0.0f, true);
    material->SetNamedScalar(PositionParam, Position);
    ShowItemAt(Position);
    return;
  }
  BlendParameter(deltaSeconds, PositionParam, Position);
  BlendParameter(deltaSeconds * kRateBlendFactor, RateParam, Rate);
  MaterialVariant* material = Material.Get();
  // Rate doubles as the record of the highlight state. With Span 4, reaching 4.0 at rate 0.1 sets
  // it to 1, above the limit of 0.5, so this branch does not repeat until the position falls below
  // Span and the other branch sets 0.1.
  if (Position >= Span && Rate <= kPlainRateLimit) {
    Rate = 1.0f;
    material->SetNamedScalar(SwitchParam, kSwitchValue);
    material->SetNamedVector(ColourParam, material->GetNamedVector(ColourSourceParam));
    HighlightEvent.Raise(this, true);
  } else if (Position < Span && Rate > kPlainRateLimit) {
    Rate = 0.1f;
    material->SetNamedVector(ColourParam, kPlainColour);
    material->SetNamedScalar(SwitchParam, kSwitchValue);
    HighlightEvent.Raise(this, false);
  }
}

GW_DESCRIBE_CLASS(IndexedSlider, d) {
  d.Member("Span", &IndexedSlider::Span)
      .Member("Position", &IndexedSlider::Position)
      .Member("Rate", &IndexedSlider::Rate)
      .Member("TargetIndex", &IndexedSlider::TargetIndex)
      .Member("Mode", &IndexedSlider::Mode)
      .Member("ItemTexts", &IndexedSlider::ItemTexts);
  d.Event(IndexedSlider::PositionEvent).Event(IndexedSlider::ModeEvent).Event(IndexedSlider::HighlightEvent);
  d.Function("SetPosition", &IndexedSlider::SetPosition, {"Position", "FromUser"})
      .Function("SetRate", &IndexedSlider::SetRate, {"Rate", "Apply"})
      .Function("SnapToTarget", &IndexedSlider::SnapToTarget, {"FromUser"})
      .Function("CommitPosition", &IndexedSlider::CommitPosition)
      .Function("SetMode", &IndexedSlider::SetMode, {"Mode"});
}
