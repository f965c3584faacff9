#pragma once
// KeyPromptWidget: the picture of one input key in the player's input layout, through its coded
// image child.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class CodedImageWidget;

class KeyPromptWidget : public GameWidgetBase {
  GW_CLASS(KeyPromptWidget, GameWidgetBase)

 public:
  static inline const char* const kImageName = "KeyImage";  // our choice

  // The image child's key code becomes this widget's.
  void ApplyKey();
  CodedImageWidget* GetImageChild();
  void OnTreeInitialized() override;

  uint8_t KeyCode = 0;
  WeakObjectPtr<CodedImageWidget> ImageChild;
};
