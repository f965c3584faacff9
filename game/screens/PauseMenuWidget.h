#pragma once
// PauseMenuWidget: the pause menu the pause key opens. Its key prompts show the keys of the
// player's input layout; UpdateEntryImages rebuilds its text lines and refreshes the prompts (a
// prompt without an image is left).
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"

class KeyPromptWidget;
class TextLinesWidget;

class PauseMenuWidget : public GameWidgetBase {
  GW_CLASS(PauseMenuWidget, GameWidgetBase)

 public:
  // The layout index is not read: each image asks for the current layout itself.
  void UpdateEntryImages(int32_t layout);
  void OnTreeInitialized() override;

  DynamicArray<WeakObjectPtr<TextLinesWidget>> TextLines;
  DynamicArray<WeakObjectPtr<KeyPromptWidget>> KeyPrompts;
};
