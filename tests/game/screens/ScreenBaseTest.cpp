// The screen construction step: the menus of the screen's tree are collected once each (the
// first becomes current), the screen's menu-entry-changed event reaches it from every collected
// menu and from menus below them, and a menu another menu opens is linked to that menu.
#include <gtest/gtest.h>

#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/screens/AnchoredSubmenu.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/PanelSlot.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class OpenerMenu : public GameWidgetBaseTwo {
  GW_CLASS(OpenerMenu, GameWidgetBaseTwo)
};
class OpenedMenu : public GameWidgetBaseTwo {
  GW_CLASS(OpenedMenu, GameWidgetBaseTwo)
};
// A screen whose open-menu query answers as the test sets it.
class AskingScreen : public ScreenBase {
  GW_CLASS(AskingScreen, ScreenBase)

 public:
  bool Ask() { return Asks; }
  bool Asks = false;
};

}  // namespace

GW_DESCRIBE_CLASS(OpenerMenu, d) { (void)d; }
GW_DESCRIBE_CLASS(OpenedMenu, d) { (void)d; }
GW_DESCRIBE_CLASS(AskingScreen, d) { d.Event(GameWidgetBase::QueryOpenMenuBackEvent, &AskingScreen::Ask); }

namespace {

class ScreenBaseTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  int32_t Events(const char* name, const ObjectBase* object) const {
    return GetScriptEventLog(hub).Count(NameValue(name), object);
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
  opened->SetVisibility(WidgetVisibility_Collapsed);
  opener->SetActiveEntry(row);
  EXPECT_EQ(GetScriptEventLog(hub).Count(event, screen), before + 2);
  // The screen follows the new entry to the menu it opens.
  EXPECT_EQ(screen->CurrentMenu.Get(), opened);
  EXPECT_EQ(screen->PreviousMenu.Get(), opener);
  EXPECT_TRUE(opened->IsVisible());
}

TEST_F(ScreenBaseTest, NavigationEventsGoToTheActiveChildElseToTheCurrentMenu) {
  auto* screen = Make<AskingScreen>();
  auto* child = Make<GameWidgetBase>();
  auto* menu = Make<GameWidgetBase>();  // a plain widget: its events only reach the log
  ASSERT_TRUE(screen && child && menu);
  screen->CurrentMenu = menu;
  RegisterWidgetClass(ScreenManager::MessageScreenName, u"MessageMenu");

  using Raise = void (*)(ScreenBase*);
  struct Case {
    const char* name;
    Raise raise;
    const char* event;
  };
  const Case cases[] = {
      {"back", [](ScreenBase* s) { GameWidgetBase::FireBackEvent.Raise(s); }, "FireBackEvent"},
      {"confirm", [](ScreenBase* s) { GameWidgetBase::FireConfirmEvent.Raise(s); }, "FireConfirmEvent"},
      {"down", [](ScreenBase* s) { GameWidgetBase::FireSecondaryNegativeEvent.Raise(s, false); }, "FireSecondaryNegativeEvent"},
      {"up", [](ScreenBase* s) { GameWidgetBase::FireSecondaryPositiveEvent.Raise(s, true); }, "FireSecondaryPositiveEvent"},
      {"left", [](ScreenBase* s) { GameWidgetBase::FirePrimaryNegativeEvent.Raise(s, false); }, "FirePrimaryNegativeEvent"},
      {"right", [](ScreenBase* s) { GameWidgetBase::FirePrimaryPositiveEvent.Raise(s, false); }, "FirePrimaryPositiveEvent"},
  };
  for (const Case& c : cases) {
    // With an active child only the child hears it, even when the screen would ask.
    screen->Asks = true;
    screen->ActiveChild = child;
    c.raise(screen);
    EXPECT_EQ(Events(c.event, child), 1) << c.name;
    EXPECT_EQ(Events(c.event, menu), 0) << c.name;
    // Without one the current menu hears it (back asks first: here it does not ask).
    screen->Asks = false;
    screen->ActiveChild = nullptr;
    c.raise(screen);
    EXPECT_EQ(Events(c.event, child), 1) << c.name;
    EXPECT_EQ(Events(c.event, menu), 1) << c.name;
    EXPECT_EQ(Events(c.event, screen), 2) << c.name << ": the script side still hears it";
  }
  EXPECT_EQ(manager->MessageScreen.Get(), nullptr) << "nothing asked";

  // A screen that asks on back shows the message with its own two answers, and the menu hears
  // nothing.
  screen->Asks = true;
  GameWidgetBase::FireBackEvent.Raise(screen);
  EXPECT_EQ(Events("FireBackEvent", menu), 1);
  MessageMenu* message = manager->MessageScreen.Get();
  ASSERT_NE(message, nullptr);
  message->Answer(true);
  EXPECT_EQ(Events("FirstAnswerEvent", screen), 1);
  EXPECT_EQ(Events("SecondAnswerEvent", screen), 0);
}

TEST_F(ScreenBaseTest, ClosingAScreenDeactivatesEveryMenuFromTheCurrentOneUp) {
  auto* screen = Make<ScreenBase>();
  auto* outer = Make<GameWidgetBaseTwo>();
  auto* middle = Make<GameWidgetBaseTwo>();
  auto* inner = Make<GameWidgetBaseTwo>();
  ASSERT_TRUE(screen && outer && middle && inner);
  inner->ParentWidget = middle;
  middle->ParentWidget = outer;
  outer->ParentWidget = screen;
  screen->CurrentMenu = inner;
  screen->HideAndPrompt();
  EXPECT_FALSE(screen->IsVisible());
  for (GameWidgetBaseTwo* menu : {inner, middle, outer}) EXPECT_EQ(Events("ScreenDeactivatedEvent", menu), 1);
  EXPECT_EQ(screen->CurrentMenu.Get(), nullptr);
  EXPECT_EQ(screen->PreviousMenu.Get(), outer);

  // Menus whose parents loop are each deactivated once and the close ends.
  outer->ParentWidget = inner;
  screen->CurrentMenu = inner;
  screen->HideAndPrompt();
  for (GameWidgetBaseTwo* menu : {inner, middle, outer}) EXPECT_EQ(Events("ScreenDeactivatedEvent", menu), 2);
  EXPECT_EQ(screen->CurrentMenu.Get(), nullptr);
}

TEST_F(ScreenBaseTest, TheRefreshShowsTheTitleRowAndOpensTheFirstMenu) {
  manager->WidgetClassMap.Add(NameValue(ScreenManager::MenuOverlayName),
                              LazyObjectReference(WideText(u"/Data/ui/MenuOverlay.MenuOverlay")));
  GameWidgetBase* overlay = manager->GetMenuOverlay();
  ASSERT_NE(overlay, nullptr);
  auto* row = CastObject<OptionRow>(overlay->FindChildByName(NameValue(ScreenBase::kOverlayTitleRowName)));
  ASSERT_NE(row, nullptr) << "the shipped overlay has its title row";
  struct Case {
    const char16_t* title;
    uint8_t showsTitle;
    uint8_t rowVisibility;
    uint8_t overlayVisibility;
  };
  for (const Case& c : {Case{u"Options", 1, WidgetVisibility_Shown, WidgetVisibility_Visible},
                        Case{u"", 1, WidgetVisibility_Collapsed, WidgetVisibility_Visible},
                        Case{u"Options", 0, WidgetVisibility_Collapsed, WidgetVisibility_Hidden}}) {
    auto* screen = Make<ScreenBase>();
    screen->Title = WideText(c.title);
    screen->ShowsTitle = c.showsTitle;
    overlay->SetVisibility(WidgetVisibility_Visible);
    screen->OnShown();
    EXPECT_EQ(row->GetVisibility(), c.rowVisibility) << c.showsTitle;
    EXPECT_EQ(overlay->GetVisibility(), c.overlayVisibility) << c.showsTitle;
    EXPECT_EQ(screen->CurrentMenu.Get(), nullptr) << "a screen without menus opens none";
    if (c.showsTitle) {
      EXPECT_EQ(row->LabelText.GetText().View(), std::u16string_view(c.title));
    }
  }

  // The first menu, collapsed until then, is opened.
  auto* screen = Make<ScreenBase>();
  auto* menu = Make<OpenedMenu>();
  auto* canvas = Make<CanvasPanel>();
  canvas->AddChild(menu);
  screen->SetRootWidget(canvas);
  screen->BaseInitialize();
  menu->SetVisibility(WidgetVisibility_Collapsed);
  screen->OnShown();
  EXPECT_EQ(screen->CurrentMenu.Get(), menu);
  EXPECT_TRUE(menu->IsVisible());
  // Opening it again closes it back to its parent (here the screen: no current menu).
  screen->NavigateToMenu(OpenedMenu::StaticClass());
  EXPECT_EQ(screen->CurrentMenu.Get(), nullptr);
  EXPECT_EQ(Events("ScreenDeactivatedEvent", menu), 1);
}

TEST_F(ScreenBaseTest, NavigatingToAMenuTheTreeLacksLeavesTheOldOneAsPreviousWithItsEntryMarked) {
  auto* screen = Make<ScreenBase>();
  auto* menu = Make<OpenerMenu>();
  auto* entry = Make<OptionRow>();
  menu->Entries.Add(entry);
  menu->ActiveEntry = entry;
  screen->CurrentMenu = menu;
  screen->NavigateToMenu(OptionRow::StaticClass());  // no menu class: nothing
  EXPECT_EQ(screen->CurrentMenu.Get(), menu);
  EXPECT_EQ(screen->PreviousMenu.Get(), nullptr);
  screen->NavigateToMenu(OpenedMenu::StaticClass());
  EXPECT_EQ(screen->CurrentMenu.Get(), nullptr);
  EXPECT_EQ(screen->PreviousMenu.Get(), menu);
  EXPECT_TRUE(entry->Selected);
}

TEST_F(ScreenBaseTest, APlacedMenuMovesUpAnAnchorHeightAtATimeUntilItsBottomIsOnTheScreen) {
  auto* screen = Make<ScreenBase>();
  auto* parent = Make<OpenerMenu>();
  auto* anchor = Make<OptionRow>();
  auto* shown = Make<OpenedMenu>();
  auto* canvas = Make<CanvasPanel>();
  auto* anchorSlot = CastObject<FreePlacementSlot>(canvas->AddChild(anchor));
  auto* shownSlot = CastObject<FreePlacementSlot>(canvas->AddChild(shown));
  ASSERT_TRUE(anchorSlot && shownSlot);
  parent->ActiveEntry = anchor;
  anchor->PlacedPosition = WidgetVector2{300.0f, 800.0f};  // below a 720 high screen
  struct Case {
    float anchorHeight;
    float y;
  };
  for (const Case& c : {Case{50.0f, 700.0f}, Case{0.0f, 800.0f} /* no height: it stops */}) {
    anchorSlot->SetSize(WidgetVector2{120.0f, c.anchorHeight});
    screen->PlaceMenu(parent, shown);
    EXPECT_EQ(shownSlot->GetPosition().X, 420.0f) << "one anchor width to the right";
    EXPECT_EQ(shownSlot->GetPosition().Y, c.y) << c.anchorHeight;
  }
  // A menu is as wide as its widest entry.
  auto* wide = Make<OptionRow>();
  wide->CachedDesiredSize = WidgetVector2{250.0f, 20.0f};
  shown->Entries.Add(wide);
  shown->CacheDesiredSize();
  EXPECT_EQ(shown->CachedDesiredSize.X, 250.0f);

  shown->SpareFlag = 1;  // never placed
  shownSlot->SetPosition(WidgetVector2{});
  screen->PlaceMenu(parent, shown);
  EXPECT_EQ(shownSlot->GetPosition().Y, 0.0f);
}

// A submenu measures itself into place: beside its parent menu's first entry, moved up an entry
// height at a time until its bottom is on the screen; without a parent menu it stays put.
TEST_F(ScreenBaseTest, AnAnchoredSubmenuPlacesItselfBesideItsParentsFirstEntry) {
  auto* parent = Make<OpenerMenu>();
  auto* first = Make<OptionRow>();
  auto* submenu = Make<AnchoredSubmenu>();
  auto* canvas = Make<CanvasPanel>();
  auto* firstSlot = CastObject<FreePlacementSlot>(canvas->AddChild(first));
  auto* submenuSlot = CastObject<FreePlacementSlot>(canvas->AddChild(submenu));
  ASSERT_TRUE(firstSlot && submenuSlot);
  parent->Entries.Add(first);
  parent->Entries.Add(Make<OptionRow>());
  first->PlacedPosition = WidgetVector2{300.0f, 800.0f};  // below a 720 high screen
  firstSlot->SetSize(WidgetVector2{120.0f, 50.0f});

  submenuSlot->SetPosition(WidgetVector2{5.0f, 5.0f});
  submenu->CacheDesiredSize();
  EXPECT_EQ(submenuSlot->GetPosition().Y, 5.0f) << "no parent menu: not placed";

  submenu->ParentWidget = parent;
  submenu->CacheDesiredSize();
  EXPECT_EQ(submenuSlot->GetPosition().X, 420.0f) << "one entry width to the right";
  EXPECT_EQ(submenuSlot->GetPosition().Y, 700.0f) << "two entry heights up";
}

}  // namespace
