// The leaf widget kinds: text, image leaf and image, progress bar, the plain engine widget, and
// the world-widget part.
#include <algorithm>

#include <cairo.h>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/PlainEngineWidget.h"
#include "runtime/ui/ProgressBarWidget.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/WidgetPainter.h"
#include "runtime/ui/WidgetScreen.h"
#include "runtime/ui/WorldWidgetPart.h"

GW_DESCRIBE_CLASS(TextWidget, d) {
  // The name "FontSize" is also used by the range registration in FontAsset.cpp, so the two must
  // be renamed together.
  d.Member("Text", &TextWidget::Text).Member("Font", &TextWidget::Font).Member("FontSize", &TextWidget::FontSize);
  d.Member("TextColour", &TextWidget::TextColour).Member("Justification", &TextWidget::Justification);
  d.Member("FontLookupByte", &TextWidget::FontLookupByte);
  d.Member("ShadowColour", &TextWidget::ShadowColour).Member("ShadowOffset", &TextWidget::ShadowOffset);
  d.Member("OutlineSize", &TextWidget::OutlineSize).Member("OutlineColour", &TextWidget::OutlineColour);
  d.Member("AutoWrap", &TextWidget::AutoWrap).Member("WrapWidth", &TextWidget::WrapWidth);
}
GW_DESCRIBE_CLASS(ImageLeafWidget, d) {
  d.Member("Texture", &ImageLeafWidget::Texture).Member("ImageSize", &ImageLeafWidget::ImageSize);
  d.Member("Tint", &ImageLeafWidget::Tint);
}
GW_DESCRIBE_CLASS(ImageWidget, d) {
  d.Member("Material", &ImageWidget::Material).Member("MaterialTextureName", &ImageWidget::MaterialTextureName);
}
GW_DESCRIBE_CLASS(ProgressBarWidget, d) {
  d.Member("Percent", &ProgressBarWidget::Percent).Member("FillColour", &ProgressBarWidget::FillColour);
  d.Member("BackgroundColour", &ProgressBarWidget::BackgroundColour).Member("BarSize", &ProgressBarWidget::BarSize);
}
GW_DESCRIBE_CLASS(PlainEngineWidget, d) { d.Member("NativeDesiredSize", &PlainEngineWidget::NativeDesiredSize); }
GW_DESCRIBE_CLASS(WorldWidgetPart, d) {
  d.ClassMember<Widget>("WidgetClass", &WorldWidgetPart::WidgetClass).Member("DrawSize", &WorldWidgetPart::DrawSize);
}

std::u16string TextWidget::GetShownText() const {
  const std::u16string_view text = Text.GetText().View();
  if (!AutoWrap) return std::u16string(text);
  FontAsset* font = FontOrDefault(Font.Get());
  // Wrapping works in unscaled units, as FontSize does: an arranged width of 300 at scale 1.5
  // wraps at 200. The lower bound keeps a zero scale from dividing by zero. A width of 0 makes
  // WrapText leave the text as it is.
  const float width = WrapWidth > 0 ? WrapWidth : GetCachedGeometry().Size.X / std::max(GetCachedGeometry().Scale, 1e-6f);
  return font ? font->WrapText(text, FontSize, width) : std::u16string(text);
}

// With AutoWrap and no WrapWidth the height depends on the cached geometry, so it follows the
// width of an earlier arrangement and can change once the widget has been arranged again.
WidgetVector2 TextWidget::ComputeDesiredSize() const {
  FontAsset* font = FontOrDefault(Font.Get());
  if (!font) return {};
  if (AutoWrap) return font->MeasureText(GetShownText(), FontSize);
  return font->MeasureText(Text.GetText().View(), FontSize);
}

void TextWidget::Paint(WidgetPaintContext& context) const {
  if (Text.IsEmpty()) return;
  FontAsset* font = FontOrDefault(Font.Get());
  if (!font) {
    // The table index in the key makes the report once per widget instead of once for all texts.
    ReportPaintFaultOnce("text-font:" + std::to_string(GetObjectTableIndex()), "a text has no font that loads; it draws nothing");
    return;
  }
  const WidgetGeometry& g = GetCachedGeometry();
  // The view below points into this string, so it must live until the last draw call of this
  // method.
  const std::u16string wrapped = AutoWrap ? GetShownText() : std::u16string();
  const std::u16string_view shown = AutoWrap ? std::u16string_view(wrapped) : Text.GetText().View();
  const WidgetVector2 measured = font->MeasureText(shown, FontSize);
  WidgetVector2 at = g.Position;
  if (Justification == 1) at.X += (g.Size.X - measured.X) * 0.5f;
  if (Justification == 2) at.X += g.Size.X - measured.X;
  // Shadow, outline and text are drawn in this order because later drawing covers earlier drawing.
  // The shadow's offset and the outline's width grow with the scale like the font: an outline of 2
  // at scale 1.5 is 3 pixels wide.
  if (ShadowColour.A > 0)
    DrawTextAt(context.Cairo, font, FontSize * g.Scale, shown,
               {at.X + ShadowOffset.X * g.Scale, at.Y + ShadowOffset.Y * g.Scale}, ShadowColour.Times(context.Tint));
  if (OutlineSize > 0)
    DrawTextOutlineAt(context.Cairo, font, FontSize * g.Scale, shown, at,
                      OutlineColour.Times(context.Tint), static_cast<float>(OutlineSize) * g.Scale);
  DrawTextAt(context.Cairo, font, FontSize * g.Scale, shown, at, TextColour.Times(context.Tint));
}

void ImageLeafWidget::Paint(WidgetPaintContext& context) const {
  const WidgetGeometry& g = GetCachedGeometry();
  const LinearColour colour = Tint.Times(context.Tint);
  // Only an empty reference means a plain brush. If the reference is not empty but Get answers
  // null, nothing is drawn, rather than a box.
  if (Texture.IsEmpty()) {
    FillRectangle(context.Cairo, g.Position, g.Size, colour);  // a plain brush
    return;
  }
  PaintTextureFitted(context, Texture.Get(), colour);
}

void ImageLeafWidget::PaintTextureFitted(WidgetPaintContext& context, TextureAsset* texture,
                                         const LinearColour& colour) const {
  const WidgetGeometry& g = GetCachedGeometry();
  if (!texture || texture->IsMissing()) return;
  cairo_surface_t* image = texture->GetImageSurface();
  if (!image) {
    FillRectangle(context.Cairo, g.Position, g.Size, texture->Colour.Times(colour));
    return;
  }
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  // A zero scale factor would put the Cairo context into an error state, and everything drawn
  // through it afterwards would be lost.
  if (w <= 0 || h <= 0 || g.Size.X <= 0 || g.Size.Y <= 0) return;
  cairo_t* cr = context.Cairo;
  cairo_save(cr);
  cairo_translate(cr, g.Position.X, g.Position.Y);
  // The axes scale separately, so the image fills the widget and its proportions may change: 64 x
  // 32 pixels in a 128 x 32 widget scale by 2 and 1. The save and restore around this keep the
  // transform from reaching widgets painted later.
  cairo_scale(cr, g.Size.X / w, g.Size.Y / h);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint_with_alpha(cr, colour.A);
  cairo_restore(cr);
}

// The instance replaces Material, so later calls find it there and painting uses its values. A
// later SetMaterial drops it from use, and the next call makes a new one.
MutableMaterial* ImageWidget::GetMutableMaterial() {
  MaterialVariant* material = Material.Get();
  if (!material) return nullptr;
  // Being mutable is not enough: an instance owned by another object is used as the parent of a
  // new one, so changes made here do not show in that other owner.
  if (auto* own = CastObject<MutableMaterial>(material); own && own->GetOwner() == this) return own;
  MutableMaterial* instance = MaterialVariant::CreateMutable(material, this);
  Material = instance;
  return instance;
}

void ImageWidget::Paint(WidgetPaintContext& context) const {
  static const NameValue kColour("Colour");
  // The named texture is tried first, and when it is found the material's Colour is not applied. A
  // parameter without a texture falls through to the widget's own image.
  if (!MaterialTextureName.IsNone() && Material) {
    if (auto* texture = CastObject<TextureAsset>(Material->GetNamedTexture(MaterialTextureName))) {
      PaintTextureFitted(context, texture, Tint.Times(context.Tint));
      return;
    }
  }
  if (Material && Material->HasNamedVector(kColour)) {
    // A copy, so the material's colour tints this image alone and the caller's context stays as it
    // was for other widgets.
    WidgetPaintContext tinted = context;
    tinted.Tint = context.Tint.Times(Material->GetNamedVector(kColour));
    ImageLeafWidget::Paint(tinted);
    return;
  }
  ImageLeafWidget::Paint(context);
}

void ProgressBarWidget::Paint(WidgetPaintContext& context) const {
  const WidgetGeometry& g = GetCachedGeometry();
  FillRectangle(context.Cairo, g.Position, g.Size, BackgroundColour.Times(context.Tint));
  // Percent is a fraction, not a number out of 100: 0.25 fills 50 of a 200-wide bar. Values
  // outside 0 to 1 are held to an empty or a full bar, so the fill stays inside the background.
  const float fraction = std::clamp(Percent, 0.0f, 1.0f);
  FillRectangle(context.Cairo, g.Position, {g.Size.X * fraction, g.Size.Y}, FillColour.Times(context.Tint));
}

WorldWidgetPart::WorldWidgetPart() { componentTick.canEverTick = true; }

void WorldWidgetPart::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  TickWidget(deltaSeconds);
}

// May be called repeatedly: a live widget is answered as it is. When creation gives null, null is
// stored and a later call tries again. The part passes itself as world context and no player, so
// the widget is owned by this part.
Widget* WorldWidgetPart::InitWidget() {
  if (Widget* existing = GetWidget()) return existing;
  if (!WidgetClass) return nullptr;
  Widget* widget = CreateWidgetOfClass(WidgetClass, 0, this, nullptr);
  widget_.Set(widget);
  return widget;
}

// Does nothing until InitWidget has made a widget; ticking does not create one. Sizes are measured
// before the tree is arranged, and it is arranged before it ticks, so widgets tick with this
// frame's layout. The root gets the whole DrawSize at the origin with scale 1, whatever size it
// measured.
void WorldWidgetPart::TickWidget(float deltaSeconds) {
  Widget* widget = GetWidget();
  if (!widget) return;
  widget->Measure();
  widget->Arrange(WidgetGeometry::Make({}, DrawSize, 1));
  TickWidgetTree(widget, deltaSeconds);
}
