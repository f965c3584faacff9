#pragma once
// TextTextureDisplay: a notice whose text is drawn once into a canvas its image shows. Once
// settled (and while it has no canvas) it splits Text at kLineSeparator, measures each line in the
// text child's font, makes a canvas as wide as the widest line and as tall as all of them, draws
// the lines on it, hands it to the image's material under kCanvasParameter and places the title
// above the image; a text of at most one character makes nothing. Once the base fade is over the
// notice holds for HoldSeconds, then fades at FadeRate and leaves its parent at 0. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"

class DrawableRenderTarget;
class ImageWidget;

struct TextTextureLine {
  WideText Line;
  WidgetVector2 Size;
};

class TextTextureDisplay : public GameWidgetBase {
  GW_CLASS(TextTextureDisplay, GameWidgetBase)

 public:
  // Our choices: the child names, the separator, the material's texture parameter and the fade
  // rate (opacity per second).
  static inline const char* const kTextName = "LineText";
  static inline const char* const kImageName = "CanvasImage";
  static inline const char* const kTitleName = "Title";
  static inline const char* const kCanvasParameter = "TextCanvas";
  static constexpr char16_t kLineSeparator = u'|';
  static constexpr float kFadeRate = 1.0f;

  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // Builds the lines and the canvas (see the file comment); false when it made none.
  bool BuildCanvas();
  // The canvas's draw handler: every line, one under the other, in the text child's font and colour.
  void DrawLines(DrawableRenderTarget& target);

  DisplayText Text;
  float HoldSeconds = 3.0f;  // our choice
  DynamicArray<TextTextureLine> Lines;
  WeakObjectPtr<DrawableRenderTarget> Canvas;
  uint8_t Stopped = 0;  // a text too short to draw: nothing more happens

 private:
  TextWidget* GetTextChild();
  ImageWidget* GetImageChild();
};
