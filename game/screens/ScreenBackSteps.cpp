// The back steps that screen classes add to the screen's own (ScreenBase::NavigateBack): each
// runs the base step first.
#include "game/screens/CompletionEntryViewer.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/ModalMenuScreen.h"
#include "game/screens/NamedMenuScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenVariantC.h"
#include "game/screens/TransientMenuScreen.h"

void ScreenVariantC::NavigateBack() {
  ScreenBase::NavigateBack();
  // Sent before the menu-mode test, so the listeners hear of the step in either mode.
  BroadcastNamedBindings(BackListeners, nullptr);
  ScreenManager* manager = GetScreenManager();
  if (!manager || manager->IsOwnerInMenuMode()) return;
  ScreenBase* start = manager->StartScreen.Get();
  if (!start) return;
  manager->CloseAllScreens();
  start->RemoveWidgetFromParent();
  manager->StartScreen = nullptr;
}

void ModalMenuScreen::NavigateBack() {
  ScreenBase::NavigateBack();
  // IsOpenMenu is true only when a manager was found, so the pointer needs no test of its own.
  if (IsOpenMenu()) GetScreenManager()->HandleEscapeKey();
}

void TransientMenuScreen::NavigateBack() {
  ScreenBase::NavigateBack();
  if (IsOpenMenu()) GetScreenManager()->ToggleMenuKeyB();
}

void NamedMenuScreen::NavigateBack() {
  ScreenBase::NavigateBack();
  if (ScreenManager* manager = GetScreenManager()) manager->SetNamedMenuOpen(false, true);
}

void CategoryDataScreen::NavigateBack() {
  // Read before the base step, which can change CurrentMenu. Read afterwards, a step from a second
  // menu back to the first would count as being at the first and toggle the menu key as well.
  const bool atFirstMenu = IsOpenMenu() && Menus.Num() > 0 && CurrentMenu.Get() == Menus[0].Get();
  ScreenBase::NavigateBack();
  const GameWidgetBase* list = LiveWidget<GameWidgetBase>(GetListWidget());
  // While the list is visible, the step back leaves the menu open.
  if (atFirstMenu && !(list && list->IsVisible())) GetScreenManager()->ToggleMenuKeyB();
}
