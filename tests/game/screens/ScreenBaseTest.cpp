// The screen construction step: the menus of the screen's tree are collected once each (the
// first becomes current), the screen's menu-entry-changed event reaches it from every collected
// menu and from menus below them, and a menu another menu opens is linked to that menu.
#include <gtest/gtest.h>

#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/OptionRow.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/CanvasPanel.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class OpenerMenu : public GameWidgetBaseTwo {
  GW_CLASS(OpenerMenu, GameWidgetBaseTwo)
};
class OpenedMenu : public GameWidgetBaseTwo {
  GW_CLASS(OpenedMenu, GameWidgetBaseTwo)
};

}  // namespace

GW_DESCRIBE_CLASS(OpenerMenu, d) { (void)d; }
GW_DESCRIBE_CLASS(OpenedMenu, d) { (void)d; }

namespace {

class ScreenBaseTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
};

TEST_F(ScreenBaseTest, ConstructionCollectsTheTreesMenusBindsTheirEntryEventsAndLinksOpenedMenus) {
  auto* screen = Make<ScreenBase>();
  auto* opener = Make<OpenerMenu>();
  auto* opened = Make<OpenedMenu>();
  auto* nested = Make<GameWidgetBaseTwo>();  // below the opener in its child list only
  auto* row = Make<OptionRow>();
  auto* selfRow = Make<OptionRow>();
  ASSERT_TRUE(screen && opener && opened && nested && row && selfRow);
  row->MenuClassToOpen = OpenedMenu::StaticClass();
  selfRow->MenuClassToOpen = OpenerMenu::StaticClass();  // a menu never becomes its own parent
  opener->Entries.Add(row);
  opener->Entries.Add(selfRow);
  opener->ChildWidgets.Add(nested);
  auto* canvas = Make<CanvasPanel>();
  canvas->AddChild(opener);
  canvas->AddChild(opened);
  screen->SetRootWidget(canvas);
  const int32_t openBefore = manager->OpenScreens.Num();

  screen->BaseInitialize();
  screen->BaseInitialize();  // a second run lists nothing twice and binds nothing twice

  EXPECT_EQ(screen->AddToScreenFlag, 1);
  EXPECT_EQ(manager->OpenScreens.Num(), openBefore + 2) << "appended on every run";
  ASSERT_EQ(screen->Menus.Num(), 2);
  EXPECT_EQ(screen->Menus[0].Get(), opener);
  EXPECT_EQ(screen->Menus[1].Get(), opened);
  EXPECT_EQ(screen->CurrentMenu.Get(), opener);
  EXPECT_EQ(opened->ParentWidget.Get(), opener);
  EXPECT_NE(opener->ParentWidget.Get(), opener);

  for (GameWidgetBaseTwo* menu : {static_cast<GameWidgetBaseTwo*>(opener), static_cast<GameWidgetBaseTwo*>(opened), nested})
    EXPECT_EQ(menu->OnActiveEntryChanged.Num(), 1);
  const NameValue event = ScreenBase::MenuEntryChangedEvent.Name();
  const int32_t before = GetScriptEventLog(hub).Count(event, screen);
  nested->SetActiveEntry(nullptr);
  opener->SetActiveEntry(row);
  EXPECT_EQ(GetScriptEventLog(hub).Count(event, screen), before + 2);
}

}  // namespace
