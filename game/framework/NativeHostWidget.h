#pragma once
// NativeHostWidget: a widget drawn by a native box of its own. The toolkit's rebuild hook makes a
// fresh box in a shared holder and gives it the widget's style, brush, colour and flags; the
// release hook lets it go. Each setter stores its value and pushes it into the box while one
// exists. Game thread only.
#include <cstdint>

#include "core/SharedHolder.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/ui/NativeWidget.h"

class TextureAsset;

// The look of the box: its fill, its border and the border's width.
struct NativeHostStyle {
  LinearColour Fill{0.2f, 0.24f, 0.32f, 1.0f};
  LinearColour Border{0, 0, 0, 0};
  float BorderWidth = 0.0f;
  WidgetVector2 Size{32, 32};
  friend bool operator==(const NativeHostStyle&, const NativeHostStyle&) = default;
};

// The native box: paints the brush tinted by the colour (or the style's fill without a brush),
// then the border.
class NativeHostBox : public NativeWidget {
 public:
  NativeHostStyle Style;
  WeakObjectPtr<TextureAsset> Brush;
  LinearColour Colour;
  uint8_t Flags = 0;
  bool RelayoutOnChange = false;

  WidgetVector2 MeasureDesiredSize(float layoutScale) override {
    (void)layoutScale;
    return Style.Size;
  }
  int32_t Paint(WidgetPaintContext& context, const WidgetGeometry& geometry, int32_t layer) const override;
};

class NativeHostWidget : public GameWidgetBase {
  GW_CLASS(NativeHostWidget, GameWidgetBase)

 public:
  // The rebuild hook: a fresh box with the widget's values; the previous one is released.
  SharedHolder<NativeWidget> CreateNativeWidget() override;
  // The release hook: the hosted box and the widget's holder go.
  void ReleaseNative();

  void SetStyle(const NativeHostStyle& style);
  void SetBrushTarget(TextureAsset* brush);
  void SetColourValue(const LinearColour& colour);
  void SetColourAlpha(float alpha);
  NativeHostBox* GetNative() const { return Native.Get(); }

  NativeHostStyle Style;
  WeakObjectPtr<TextureAsset> Brush;
  LinearColour ColourValue;
  uint8_t Flags = 0;
  SharedHolder<NativeHostBox> Native;
};
