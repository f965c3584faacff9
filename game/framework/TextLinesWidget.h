#pragma once
// TextLinesWidget: a list of text lines that draws itself: a background item, then each line at
// its right offset and its line height, in the font of the widget's label child. PaintLines
// writes the items to a draw surface; the widget's paint step draws that list. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"

class DrawSurface;
class TextureAsset;

struct TextLineRecord {
  WideText Text;
  float RightOffset = 0.0f;
  float LineHeight = 0.0f;
};

class TextLinesWidget : public GameWidgetBase {
  GW_CLASS(TextLinesWidget, GameWidgetBase)

 public:
  // Our choices: the label child's name and the fixed colours of the background and the texts.
  static inline const char* const kLabelName = "Label";
  static constexpr LinearColour kBackgroundColour{0.08f, 0.1f, 0.16f, 0.85f};
  static constexpr LinearColour kTextColour{0.95f, 0.95f, 0.95f, 1.0f};
  // How far a rebuilt line starts inside the background's left edge (our choice).
  static constexpr float kLineInset = 8.0f;

  // The background item centred on (x, y), then line i at (x - its right offset, i x its height).
  void PaintLines(DrawSurface& target, int32_t x, int32_t y) const;
  // Rebuilds the lines from the label's text, one line a text line, each starting kLineInset
  // inside the background and a label line high.
  void RebuildTextLines();
  TextWidget* GetLabelChild();
  // The lines start as the label's.
  void OnTreeInitialized() override;
  void Paint(WidgetPaintContext& context) const override;

  DynamicArray<TextLineRecord> Lines;
  WeakObjectPtr<TextWidget> LabelChild;
  WeakObjectPtr<TextureAsset> BackgroundTexture;  // a plain box texture (data sets it)
  WidgetVector2 BackgroundSize{0, 0};
};
