#pragma once
// TextWidget: a text in a font at a size and colour. Its desired size is the text's measured size
// (FontAsset metrics, the same ones DrawSurface::MeasureText uses); recomputed every frame, so a
// new font size shows in the next layout pass. No font: the default font.
#include "runtime/reflect/DisplayText.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/FontRecord.h"
#include "runtime/ui/Widget.h"

class FontAsset;

class TextWidget : public Widget {
  GW_CLASS(TextWidget, Widget)

 public:
  static constexpr float kDefaultFontSize = 20;  // our choice, in pixels per em

  DisplayText Text;
  WeakObjectPtr<FontAsset> Font;
  float FontSize = kDefaultFontSize;
  LinearColour TextColour;
  uint8_t Justification = 0;  // 0 left, 1 centre, 2 right, inside the widget's geometry
  // Wrapping: with AutoWrap set the text breaks at spaces to fit WrapWidth when that is above 0,
  // else the width the last layout gave the widget (none before the first layout).
  bool AutoWrap = false;
  float WrapWidth = 0;
  void SetAutoWrap(bool wrap) { AutoWrap = wrap; }
  // The text as it is drawn: wrapped when AutoWrap is set.
  std::u16string GetShownText() const;

  virtual void SetText(const DisplayText& text) { Text = text; }
  const DisplayText& GetText() const { return Text; }
  uint8_t FontLookupByte = 0;
  LinearColour ShadowColour{0, 0, 0, 0};  // opacity 0: no shadow
  WidgetVector2 ShadowOffset{2, 2};

  void SetFont(FontAsset* font) { Font = font; }
  // The outline drawn around the glyphs (width 0: none), below the text and above its shadow.
  int32_t OutlineSize = 0;
  LinearColour OutlineColour{0, 0, 0, 1};
  // The font record as a whole: the font, the size (whole pixels), the lookup byte and the
  // outline width.
  void SetFontRecord(const FontRecord& record) {
    Font = record.FontObject, FontSize = static_cast<float>(record.Size), FontLookupByte = record.LookupByte;
    OutlineSize = record.OutlineSize;
  }
  FontRecord GetFontRecord() const { return {Font, static_cast<int32_t>(FontSize), FontLookupByte, OutlineSize}; }
  void SetFontSize(float size) { FontSize = size; }
  void SetTextColour(const LinearColour& colour) { TextColour = colour; }
  void SetShadowColour(const LinearColour& colour) { ShadowColour = colour; }
  void SetShadowOffset(WidgetVector2 offset) { ShadowOffset = offset; }
  void Paint(WidgetPaintContext& context) const override;

 protected:
  WidgetVector2 ComputeDesiredSize() const override;
};
