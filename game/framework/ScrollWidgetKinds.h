#pragma once
// The auto-scroll step and the widgets that drive it: the scrolling text box (the player scrolls
// it with two input axes; otherwise it scrolls itself), the auto-scrolling child driver, and the
// alternating display that shows its named child or the alternative by the hub's input mode.
// Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"

class ScrollContainer;

// One auto-scroll step: while the player does not scroll (manual is 0) the box moves by speed
// times dt toward its end, kept between 0 and the end's offset. Nothing for a null box.
void RunAutoScrollStep(ScrollContainer* box, float manual, float speed, float deltaSeconds);

class ScrollingTextBox : public GameWidgetBase {
  GW_CLASS(ScrollingTextBox, GameWidgetBase)

 public:
  // Our choices: the child names, the two axes (engage, then amount), the manual factor, the
  // fade-in rate (per second) and the auto-scroll speed (units per second).
  static inline const char* const kBoxName = "ScrollBox";
  static inline const char* const kTextName = "ScrollText";
  static inline const char* const kEngageAxis = "ScrollEngage";
  static inline const char* const kAmountAxis = "ScrollAmount";
  static constexpr float kManualFactor = 10.0f;
  static constexpr float kFadeRate = 2.0f;
  static constexpr float kAutoSpeed = 20.0f;
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  void SetPendingText(const DisplayText& text) {
    PendingText = text;
    TextPending = 1;
  }

  DisplayText PendingText;
  uint8_t TextPending = 0;
};

class AutoScrollDriver : public GameWidgetBase {
  GW_CLASS(AutoScrollDriver, GameWidgetBase)

 public:
  static inline const char* const kBoxName = "ScrollBox";  // our choice
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  float Manual = 0.0f;
  float Speed = 20.0f;  // our choice
};

// While its named child exists: input mode 0 shows the child and collapses the alternative,
// mode 1 the reverse.
class AlternatingDisplay : public GameWidgetBase {
  GW_CLASS(AlternatingDisplay, GameWidgetBase)

 public:
  static inline const char* const kShownName = "Primary";      // our choice
  static inline const char* const kOtherName = "Alternative";  // our choice
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
};
