/*
 * Hosts a box that paints itself with cairo on behalf of a toolkit widget. The widget keeps the
 * lasting copy of style, brush, colour and flags, while the box holds a second copy that Paint
 * reads. CreateNativeWidget fills a new box from the widget, so values set before a box exists are
 * not lost.
 */
#include "game/framework/NativeHostWidget.h"

#include <cairo.h>

#include "runtime/reflect/Describe.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/WidgetPainter.h"

int32_t NativeHostBox::Paint(WidgetPaintContext& context, const WidgetGeometry& geometry, int32_t layer) const {
  // This tint covers the brush or the fill; the border below takes the context's tint alone, so
  // SetColourAlpha(0) hides the inside but leaves a border visible.
  const LinearColour tint = Colour.Times(context.Tint);
  if (TextureAsset* texture = Brush.Get()) {
    DrawSurface surface(static_cast<int32_t>(geometry.Size.X), static_cast<int32_t>(geometry.Size.Y));
    surface.DrawScreenItem(texture, geometry.Position, geometry.Size, {0, 0}, {1, 1}, tint);
    PaintDrawList(context.Cairo, surface.GetDrawList());
  } else {
    FillRectangle(context.Cairo, geometry.Position, geometry.Size, Style.Fill.Times(tint));
  }
  if (Style.BorderWidth > 0 && Style.Border.A > 0) {
    const LinearColour border = Style.Border.Times(context.Tint);
    cairo_set_source_rgba(context.Cairo, border.R, border.G, border.B, border.A);
    // Cairo centres a stroke on its path, so a width of 4 paints 2 units inside the geometry and 2
    // outside.
    cairo_set_line_width(context.Cairo, Style.BorderWidth);
    cairo_rectangle(context.Cairo, geometry.Position.X, geometry.Position.Y, geometry.Size.X, geometry.Size.Y);
    cairo_stroke(context.Cairo);
  }
  return layer + 1;
}

SharedHolder<NativeWidget> NativeHostWidget::CreateNativeWidget() {
  SharedHolder<NativeHostBox> box = MakeShared<NativeHostBox>();
  box.Get()->Style = Style;
  box.Get()->Brush = Brush;
  box.Get()->Colour = ColourValue;
  box.Get()->Flags = Flags;
  box.Get()->RelayoutOnChange = ToolkitStateQuery(0);
  Native = box;
  return SharedHolder<NativeWidget>(box);
}

void NativeHostWidget::ReleaseNative() {
  // The base release comes first, while Native still holds the box; the reset then drops the
  // widget's own share.
  ReleaseNativeWidget();
  Native.Reset();
}

void NativeHostWidget::SetStyle(const NativeHostStyle& style) {
  Style = style;
  if (NativeHostBox* box = Native.Get()) box->Style = style;
}

void NativeHostWidget::SetBrushTarget(TextureAsset* brush) {
  Brush = brush;
  if (NativeHostBox* box = Native.Get()) box->Brush = brush;
}

void NativeHostWidget::SetColourValue(const LinearColour& colour) {
  ColourValue = colour;
  if (NativeHostBox* box = Native.Get()) box->Colour = colour;
}

void NativeHostWidget::SetColourAlpha(float alpha) {
  ColourValue.A = alpha;
  if (NativeHostBox* box = Native.Get()) box->Colour.A = alpha;
}

GW_DESCRIBE_STRUCT(NativeHostStyle, d) {
  d.Member("Fill", &NativeHostStyle::Fill).Member("Border", &NativeHostStyle::Border);
  d.Member("BorderWidth", &NativeHostStyle::BorderWidth).Member("Size", &NativeHostStyle::Size);
}
GW_DESCRIBE_CLASS(NativeHostWidget, d) {
  d.Member("Style", &NativeHostWidget::Style).Member("Brush", &NativeHostWidget::Brush);
  d.Member("ColourValue", &NativeHostWidget::ColourValue).Member("Flags", &NativeHostWidget::Flags);
  d.Function("SetColourAlpha", &NativeHostWidget::SetColourAlpha, {"Alpha"});
}
