/*
 * Keeps a display's text, font and tint in the widget and pushes them into children found by name,
 * so they can be applied again at a refresh. Child lookups are cached weakly and repeated once a
 * child is gone; a missing child skips the step that needs it. Setting a text does not resize the
 * box: that takes RefreshLayout, either directly or through the next-frame timer. BaseHandlerE
 * runs the whole sequence, from font through text and layout to tint.
 */
#include "game/framework/ValueDisplayWidget.h"

#include "game/base/KeyedText.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/SizeBox.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/TimerCallable.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"

TextWidget* ValueDisplayWidget::GetTextChild() {
  if (!TextChild.Get()) TextChild = CastObject<TextWidget>(FindChildByName(NameValue(kTextName)));
  return TextChild.Get();
}

void ValueDisplayWidget::SetValueLabelText(const DisplayText& text) {
  // The copy is kept even without a text child; BaseHandlerE shows it later.
  if (!(OwnText == text)) OwnText = text;
  if (TextWidget* child = GetTextChild()) child->SetText(MakeKeyedTextFromText(text));
}

ImageLeafWidget* ValueDisplayWidget::GetImageChild() {
  if (!ImageChild.Get()) ImageChild = CastObject<ImageLeafWidget>(FindChildByName(NameValue(kImageName)));
  return ImageChild.Get();
}

void ValueDisplayWidget::SetValueImage(TextureAsset* texture) {
  if (ImageLeafWidget* image = GetImageChild()) image->SetTexture(texture);
}

SizeBox* ValueDisplayWidget::GetBoxChild() {
  if (!BoxChild.Get()) BoxChild = CastObject<SizeBox>(FindChildByName(NameValue(kBoxName)));
  return BoxChild.Get();
}

void ValueDisplayWidget::RefreshLayout() {
  TextWidget* text = GetTextChild();
  SizeBox* box = GetBoxChild();
  if (!text || !box) return;
  const WidgetVector2 measured = MeasureText(text->GetText().GetText(), text->GetFontRecord());
  CachedWidth = measured.X + kTextMargin;
  // A text 50 wide gives a CachedWidth of 54. A MinimumWidth of 100 exceeds that and sets the box
  // to 100; one of 40 does not, and the box becomes 62.
  if (MinimumWidth > 0 && static_cast<float>(MinimumWidth) > CachedWidth) box->SetWidthOverride(static_cast<float>(MinimumWidth));
  else if (measured.X > 0.0f) box->SetWidthOverride(CachedWidth + kBoxMargin);
  // A positive FixedHeight replaces the measured height; otherwise a text 20 high gives a box of
  // 28.
  if (FixedHeight > 0) box->SetHeightOverride(static_cast<float>(FixedHeight));
  else if (measured.Y + kBoxMargin > 0.0f) box->SetHeightOverride(measured.Y + kBoxMargin);
}

void ValueDisplayWidget::RefreshLayoutNextFrame() {
  if (!GetWorld()) return;
  if (TimerService* timers = GetWorldTimerService(this))
    timers->SetTimerForNextFrame(TimerCallable::Weak(this, &ValueDisplayWidget::RefreshLayout));
}

void ValueDisplayWidget::BaseHandlerE() {
  GameWidgetBase::BaseHandlerE();
  TextWidget* text = GetTextChild();
  if (!text || !GetBoxChild()) return;
  // The font must be set before RefreshLayout, which measures with the text child's current font.
  if (ValueFont.FontObject) text->SetFontRecord(ValueFont);
  text->SetText(MakeKeyedTextFromText(OwnText));
  RefreshLayout();
  // Passing the stored tint stores nothing new and only colours the text child again.
  SetChildTint(Tint);
}

bool TintRecord::SameAs(const TintRecord& other) const {
  // Extra counts for kind 1 alone, because Resolved ignores it for other kinds.
  return Colour == other.Colour && Kind == other.Kind && (Kind != 1 || Extra == other.Extra);
}

LinearColour TintRecord::Resolved() const {
  LinearColour colour = Colour;
  // An opacity of 0.8 with an Extra of 0.5 resolves to 0.4; the stored Colour stays unchanged.
  if (Kind == 1) colour.A *= Extra;
  return colour;
}

TextStyleRecord TextStyleRecord::Of(const TextWidget& text) { return {text.TextColour, text.ShadowColour, text.ShadowOffset}; }

void TextStyleRecord::ApplyTo(TextWidget& text) const {
  text.SetTextColour(Colour);
  text.SetShadowColour(ShadowColour);
  text.SetShadowOffset(ShadowOffset);
}

void ValueDisplayWidget::SetChildTint(const TintRecord& tint) {
  if (!tint.SameAs(Tint)) Tint = tint;
  if (TextWidget* text = GetTextChild()) text->SetColour(Tint.Resolved());
}

void ValueDisplayWidget::SetLinkedStyle(const TextStyleRecord& style) {
  TextWidget* text = GetTextChild();
  // The current style is read back from the child, so a change made to it elsewhere is noticed
  // too.
  if (text && !(TextStyleRecord::Of(*text) == style)) style.ApplyTo(*text);
}

void ValueDisplayWidget::SetChildVisibleOrCollapsed(bool shown) {
  if (!Marker.Get()) Marker = FindChildByName(NameValue(kMarkerName));
  if (Widget* marker = Marker.Get()) marker->SetVisibility(shown ? WidgetVisibility_Shown : WidgetVisibility_Collapsed);
}

void ValueDisplayWidget::ShowAlternateChild(bool alternate) {
  // Takes the field by reference, so a child found once stays cached there for later calls.
  auto find = [this](WeakObjectPtr<Widget>& member, const char* name) {
    if (!member.Get()) member = FindChildByName(NameValue(name));
    return member.Get();
  };
  Widget* main = find(MainChild, kMainChildName);
  if (!main) return;
  main->SetVisibility(alternate ? 1 : 3);
  // The lookup runs even while UsesAlternate is 0; only the visibility change is then left out.
  // With it set, alternate gives code 1 to the main child and code 3 to this one.
  if (Widget* second = find(AlternateChild, kAlternateChildName); second && UsesAlternate) second->SetVisibility(alternate ? 3 : 1);
  if (Widget* third = find(ThirdChild, kThirdChildName)) third->SetVisibility(1);
}

GW_DESCRIBE_STRUCT(TintRecord, d) {
  d.Member("Colour", &TintRecord::Colour).Member("Kind", &TintRecord::Kind).Member("Extra", &TintRecord::Extra);
}
GW_DESCRIBE_STRUCT(TextStyleRecord, d) {
  d.Member("Colour", &TextStyleRecord::Colour)
      .Member("ShadowColour", &TextStyleRecord::ShadowColour)
      .Member("ShadowOffset", &TextStyleRecord::ShadowOffset);
}

// Key, CachedWidth and the cached child pointers are not described here.
GW_DESCRIBE_CLASS(ValueDisplayWidget, d) {
  d.Member("Tint", &ValueDisplayWidget::Tint).Member("Style", &ValueDisplayWidget::Style);
  d.Function("SetChildTint", &ValueDisplayWidget::SetChildTint, {"Tint"})
      .Function("SetLinkedStyle", &ValueDisplayWidget::SetLinkedStyle, {"Style"})
      .Function("SetChildVisibleOrCollapsed", &ValueDisplayWidget::SetChildVisibleOrCollapsed, {"Shown"});
  d.Member("OwnText", &ValueDisplayWidget::OwnText)
      .Member("Scale", &ValueDisplayWidget::Scale)
      .Member("MinimumWidth", &ValueDisplayWidget::MinimumWidth)
      .Member("FixedHeight", &ValueDisplayWidget::FixedHeight)
      .Member("UsesAlternate", &ValueDisplayWidget::UsesAlternate)
      .Member("ValueFont", &ValueDisplayWidget::ValueFont);
  d.Function("RefreshLayout", &ValueDisplayWidget::RefreshLayout)
      .Function("ShowAlternateChild", &ValueDisplayWidget::ShowAlternateChild, {"Alternate"})
      .Function("RefreshLayoutNextFrame", &ValueDisplayWidget::RefreshLayoutNextFrame);
}
