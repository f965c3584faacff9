#pragma once
// ResultsTextPanel: the results text as coloured lines with their bounds. A line that repeats an
// earlier text supersedes it (the earlier one stays listed but is no longer painted); marker
// words in a text choose its colour, and the highlight marker adds a larger echo line placed by
// four direction markers. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/WeakObjectRef.h"

// How one line is drawn: font, colour, scale, position and size of the text.
struct ResultsTextDraw {
  WeakObjectRef Font;
  LinearColour Colour;
  float Scale = 1.0f;
  WidgetVector2 Position;
  float Size = 0.0f;
};

struct ResultsTextLine {
  WideText Text;
  ResultsTextDraw DrawRecord;
  bool Superseded = false;
  float Placement[4] = {0, 0, 0, 0};
};

class ResultsTextPanel : public GameWidgetBase {
  GW_CLASS(ResultsTextPanel, GameWidgetBase)

 public:
  // Our choices: the colour markers (5, 7 and 6 characters; the third is found in any case), the
  // echo line's direction markers (4 characters each, any case) and the factor that centres a
  // text on its position by its size.
  static inline const char16_t* const kHighlightMarker = u"[big]";
  static inline const char16_t* const kSecondMarker = u"[bonus]";
  static inline const char16_t* const kThirdMarker = u"[lost]";
  static inline const char16_t* const kEchoRightUp = u"[ru]";
  static inline const char16_t* const kEchoLeftDown = u"[ld]";
  static inline const char16_t* const kEchoTwoLeft = u"[2l]";
  static inline const char16_t* const kEchoTwoUp = u"[2u]";
  static constexpr float kCentreFactor = 0.5f;
  static constexpr LinearColour kDefaultColour{0.92f, 0.92f, 0.95f, 1.0f};
  static constexpr LinearColour kHighlightColour{1.0f, 0.82f, 0.25f, 1.0f};
  static constexpr LinearColour kSecondColour{0.45f, 0.9f, 0.45f, 1.0f};
  static constexpr LinearColour kThirdColour{0.95f, 0.4f, 0.35f, 1.0f};

  // Adds the line at position (the text centred on it by its size); size is the text size.
  void AddLine(const WideText& text, WidgetVector2 position, float size);
  void Paint(WidgetPaintContext& context) const override;

  float TextScale = 1.0f;
  DynamicArray<ResultsTextLine> Lines;
  float Bounds[4] = {0, 0, 0, 0};  // minimum x, minimum y, maximum x, maximum y

 private:
  void AppendLine(const WideText& text, const LinearColour& colour, WidgetVector2 position, float size);
};
