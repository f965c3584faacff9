#pragma once
// MessageMenu: the message screen that asks the player a question. Callers replace its two
// answer bindings; answering hides the screen, remembers which answer was chosen and runs that
// answer's binding. The second text is the message shown.
#include <cstdint>

#include "core/DelegateBinding.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"

class MessageMenu : public GameWidgetBase {
  GW_CLASS(MessageMenu, GameWidgetBase)

 public:
  // first: the first answer (confirm), else the second (the other choice).
  void Answer(bool first);

  WideText FirstText;
  WideText SecondText;
  DelegateBinding<void()> FirstAnswer;
  DelegateBinding<void()> SecondAnswer;
  uint8_t FirstAnswerChosen = 0;
};
