#pragma once
// NoticeScreenWidget: the notice screen: a menu with a mode byte that tells what it notices.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class NoticeScreenWidget : public GameWidgetBase {
  GW_CLASS(NoticeScreenWidget, GameWidgetBase)

 public:
  // A screen of its own: its show puts it on the screen (our choice of its layer).
  NoticeScreenWidget() {
    AddToScreenFlag = 1;
    ZOrder = kScreenZOrder;
  }
  static constexpr int32_t kScreenZOrder = 20;

  uint8_t MenuMode = 0;
};
