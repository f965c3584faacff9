#pragma once
// NumberLabelWidget: a number in its text child, as a duration ("h:mm:ss"-style) when its
// duration byte is set (also for 0), else as decimal digits. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class NumberLabelWidget : public GameWidgetBase {
  GW_CLASS(NumberLabelWidget, GameWidgetBase)

 public:
  static inline const char* const kTextName = "NumberText";  // our choice
  // Our choices: the names of its two value children (number displays themselves), its caption
  // text and its backdrop.
  static inline const char* const kValueNames[2] = {"ValueA", "ValueB"};
  static inline const char* const kCaptionName = "Caption";
  static inline const char* const kBackdropName = "Backdrop";
  void SetValue(int32_t value);
  TextWidget* GetTextChild();
  // The tree set-up: its value children, caption and backdrop by name (null when absent or of
  // another class), then its number text child.
  void OnTreeInitialized() override;
  // The property refresh: after the base step the number is shown again.
  void BaseHandlerE() override;

  int32_t Value = 0;
  uint8_t DurationFormat = 0;
  WeakObjectPtr<TextWidget> TextChild;
  WeakObjectPtr<NumberLabelWidget> ValueChildren[2];
  WeakObjectPtr<TextWidget> CaptionChild;
  WeakObjectPtr<Widget> BackdropChild;
};
