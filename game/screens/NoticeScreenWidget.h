#pragma once
// NoticeScreenWidget: the notice screen: a menu with a mode byte that tells what it notices.
// Leaving the screen lets go of it: the root menu's active child and the manager's notice screen
// are cleared, and a notice that paused play resumes it.
#include <cstdint>

#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/reflect/ScriptEvent.h"

class NoticeScreenWidget : public GameWidgetBaseTwo {
  GW_CLASS(NoticeScreenWidget, GameWidgetBaseTwo)

 public:
  // A screen of its own: its show puts it on the screen (our choice of its layer).
  NoticeScreenWidget() {
    AddToScreenFlag = 1;
    ZOrder = kScreenZOrder;
  }
  static constexpr int32_t kScreenZOrder = 20;

  // Raised with (new mode, old mode) when the mode changes.
  static inline const ScriptEvent<void(uint8_t, uint8_t)> ModeChangedEvent{"ModeChangedEvent", {"NewMode", "OldMode"}};
  // Stores a new mode, keeps an entry selected in the modes that choose (1, 2, 3 and above 5:
  // the first when none is active) and none in the others (0, 4, 5), and reports the change; the
  // current mode changes nothing, not even the event.
  void SetMenuMode(uint8_t mode);
  static bool ModeKeepsASelection(uint8_t mode) { return (mode >= 1 && mode <= 3) || mode > 5; }
  void BaseHandlerB() override;

  uint8_t MenuMode = 0;
  uint8_t PausedGame = 0;  // set while the notice holds the game paused
};
