#pragma once
// ValueDisplayWidget: a labelled value display; its text is kept and shown in its text child,
// inside a box (a size box child) sized to the text.
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/ui/FontRecord.h"
#include "runtime/world/TimerHandle.h"

class SizeBox;

class ImageLeafWidget;
class TextureAsset;

class ValueDisplayWidget : public GameWidgetBase {
  GW_CLASS(ValueDisplayWidget, GameWidgetBase)

 public:
  static inline const char* const kTextName = "ValueLabel";  // our choice
  static inline const char* const kBoxName = "ValueBox";     // our choice
  static inline const char* const kImageName = "ValueImage"; // our choice
  // The margins around the measured text (ours): the first is kept in CachedWidth, the second
  // is added to the box's width and height.
  static constexpr float kTextMargin = 4.0f;
  static constexpr float kBoxMargin = 8.0f;

  // Keeps the text when it differs and shows it (keyed) in the text child.
  void SetValueLabelText(const DisplayText& text);
  TextWidget* GetTextChild();
  // The image child (an image leaf) shows the texture; a null texture leaves it a plain box.
  // Nothing without the child.
  void SetValueImage(TextureAsset* texture);
  ImageLeafWidget* GetImageChild();
  SizeBox* GetBoxChild();
  // The box takes the text's measured size plus the margins; MinimumWidth and FixedHeight (when
  // above 0) bound it. An empty text leaves the width as it is.
  void RefreshLayout();
  // RefreshLayout once on the next frame (the timer holds the widget weakly); nothing without a
  // world.
  void RefreshLayoutNextFrame();
  // The property refresh: after the base step the text takes ValueFont (when it names a font),
  // is shown again and the box laid out.
  void BaseHandlerE() override;
  FontRecord ValueFont;  // no font: the text child keeps its own

  DisplayText OwnText;
  int64_t Key = -1;
  float Scale = 1.0f;
  WeakObjectPtr<TextWidget> TextChild;
  int32_t MinimumWidth = -1;
  int32_t FixedHeight = -1;
  float CachedWidth = 0.0f;
  WeakObjectPtr<SizeBox> BoxChild;
  WeakObjectPtr<ImageLeafWidget> ImageChild;

  // Swaps the display to its alternate look (a bought entry, say): with a main child, set
  // collapses it and clear shows it (code 3); the alternate child, while UsesAlternate is set,
  // takes the other code; the third child always collapses. Children found by name on first use.
  static inline const char* const kMainChildName = "MainChild";            // our choice
  static inline const char* const kAlternateChildName = "AlternateChild";  // our choice
  static inline const char* const kThirdChildName = "ThirdChild";          // our choice
  void ShowAlternateChild(bool alternate);
  uint8_t UsesAlternate = 0;
  WeakObjectPtr<Widget> MainChild;
  WeakObjectPtr<Widget> AlternateChild;
  WeakObjectPtr<Widget> ThirdChild;
};
