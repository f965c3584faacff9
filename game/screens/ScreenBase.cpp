#include "game/screens/ScreenBase.h"

#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"

void ScreenBase::BaseInitialize() {
  GameWidgetBase::BaseInitialize();
  if (ScreenManager* manager = GetScreenManager()) manager->OpenScreens.Add(this);
  if (!CurrentMenu && Menus.Num() > 0) CurrentMenu = Menus[0];
}

GW_DESCRIBE_CLASS(ScreenBase, d) {
  d.Member("Title", &ScreenBase::Title)
      .Member("ShowsTitle", &ScreenBase::ShowsTitle)
      .Member("ActiveChild", &ScreenBase::ActiveChild)
      .Member("PreviousMenu", &ScreenBase::PreviousMenu)
      .Member("CurrentMenu", &ScreenBase::CurrentMenu)
      .Member("Menus", &ScreenBase::Menus);
}
