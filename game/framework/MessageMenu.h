#pragma once
// MessageMenu: the message screen that asks the player a question. Callers replace its two
// answer bindings; answering hides the screen, remembers which answer was chosen and runs that
// answer's binding. The second text is the message shown. Its first entry row answers first,
// its second the other choice.
#include <cstdint>

#include "core/DelegateBinding.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBaseTwo.h"

class MessageMenu : public GameWidgetBaseTwo {
  GW_CLASS(MessageMenu, GameWidgetBaseTwo)

 public:
  // A screen of its own: its show puts it on the screen (our choice of its layer).
  MessageMenu() {
    AddToScreenFlag = 1;
    ZOrder = kScreenZOrder;
  }
  static constexpr int32_t kScreenZOrder = 20;

  // first: the first answer (confirm), else the second (the other choice).
  void Answer(bool first);
  // An entry chosen: the first row answers first, the second the other choice.
  void OnEntryChosen(Widget* instigator) override;

  WideText FirstText;
  WideText SecondText;
  DelegateBinding<void()> FirstAnswer;
  DelegateBinding<void()> SecondAnswer;
  uint8_t FirstAnswerChosen = 0;
};
