#include "game/screens/NoticeScreenWidget.h"

#include "game/screens/ScreenManager.h"
#include "runtime/world/WorldQueries.h"

void NoticeScreenWidget::BaseHandlerB() {
  GameWidgetBaseTwo::BaseHandlerB();
  ScreenManager* manager = GetScreenManager();
  if (!manager) return;
  manager->SetRootMenuActiveScreen(nullptr);
  // A newer notice that took this one's place stays the manager's.
  if (manager->NoticeScreen.Get() == this) manager->NoticeScreen = nullptr;
  if (PausedGame) {
    manager->HidePlayerOverlay();
    SetGamePaused(manager->Owner.Get(), false);
  }
}
