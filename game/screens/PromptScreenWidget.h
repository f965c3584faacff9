#pragma once
// PromptScreenWidget: a prompt that waits for the player; its text and the value its image
// shows are set when it is shown.
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"

class PromptScreenWidget : public GameWidgetBase {
  GW_CLASS(PromptScreenWidget, GameWidgetBase)

 public:
  // Stores the text and marks it changed (the widget's refresh shows it).
  void SetTextAndMarkChanged(const DisplayText& text) {
    Text = text;
    TextChanged = 1;
  }

  DisplayText Text;
  uint8_t TextChanged = 0;
};
