#pragma once
// NoticeScreenWidget: the notice screen: a menu with a mode byte that tells what it notices.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class NoticeScreenWidget : public GameWidgetBase {
  GW_CLASS(NoticeScreenWidget, GameWidgetBase)

 public:
  uint8_t MenuMode = 0;
};
