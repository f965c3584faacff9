#pragma once
// ValueDisplayWidget: a labelled value display; its text is kept and shown in its text child,
// inside a box (a size box child) sized to the text.
#include "game/framework/GameWidgetBase.h"
#include "runtime/math/LinearColour.h"
#include "runtime/math/WidgetVector2.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/ui/FontRecord.h"
#include "runtime/world/TimerHandle.h"

class SizeBox;

// The tint of a display's text: a colour and how it is used. Kind 0 uses the colour as it is;
// kind 1 scales its opacity by Extra (our reading of the second kind and its extra value).
struct TintRecord {
  LinearColour Colour;
  uint8_t Kind = 0;
  float Extra = 1.0f;
  // The same tint: equal colours and kinds, and for kind 1 equal extra values.
  bool SameAs(const TintRecord& other) const;
  // The colour the text takes.
  LinearColour Resolved() const;
};

// The style of a display's text: its colour, its shadow's colour and its shadow's offset. The
// defaults are a plain text's own, so a display left at its default style looks as before.
struct TextStyleRecord {
  LinearColour Colour;
  LinearColour ShadowColour{0.0f, 0.0f, 0.0f, 0.0f};
  WidgetVector2 ShadowOffset{2.0f, 2.0f};
  static TextStyleRecord Of(const TextWidget& text);
  void ApplyTo(TextWidget& text) const;
  friend bool operator==(const TextStyleRecord&, const TextStyleRecord&) = default;
};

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
  // is shown again, the box laid out and the stored tint applied again (SetChildTint).
  void BaseHandlerE() override;
  FontRecord ValueFont;  // no font: the text child keeps its own

  // A tint that differs from the stored one (SameAs) is stored; the text child then takes the
  // stored tint's colour as its colour and opacity. Without a text child only the store happens.
  void SetChildTint(const TintRecord& tint);
  // The linked widget (the text child), when present, takes the style unless it has it already.
  void SetLinkedStyle(const TextStyleRecord& style);
  // The marker child (kMarkerName) is shown (code 4) when set, else collapsed (code 1).
  void SetChildVisibleOrCollapsed(bool shown);
  static constexpr const char* kMarkerName = "Marker";  // our choice
  TintRecord Tint;
  // The display's own style, the one its owner gives back when a highlight ends.
  TextStyleRecord Style;
  WeakObjectPtr<Widget> Marker;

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
