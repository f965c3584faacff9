// The screen manager's menus: the navigation history, the in-game menu with pause and input,
// the pause and named menus, the blocking test, escape, and the routing of menu input.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/central/PlayerScreenOverlay.h"
#include "game/screens/ListPopupWidget.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/screens/ModalMenuScreen.h"
#include "game/screens/NamedMenuScreen.h"
#include "game/screens/NoticeScreenWidget.h"
#include "game/screens/PauseMenuWidget.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenVariantC.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Four screen classes to navigate between (navigation finds screens by exact class).
class ScreenA : public ScreenBase {
  GW_CLASS(ScreenA, ScreenBase)
};
class ScreenB : public ScreenBase {
  GW_CLASS(ScreenB, ScreenBase)
};
class ScreenC : public ScreenBase {
  GW_CLASS(ScreenC, ScreenBase)
};
class ScreenD : public ScreenBase {
  GW_CLASS(ScreenD, ScreenBase)
};

}  // namespace

GW_DESCRIBE_CLASS(ScreenA, d) { (void)d; }
GW_DESCRIBE_CLASS(ScreenB, d) { (void)d; }
GW_DESCRIBE_CLASS(ScreenC, d) { (void)d; }
GW_DESCRIBE_CLASS(ScreenD, d) { (void)d; }

namespace {

class ScreenManagerMenusTest : public ScreenManagerFixture {
 protected:
  ScreenBase* Go(ClassRecord* cls) { return manager->NavigateTo(cls); }
  std::vector<ClassRecord*> HistoryClasses() const {
    std::vector<ClassRecord*> classes;
    for (const WeakObjectPtr<ScreenBase>& screen : manager->History) classes.push_back(screen->GetClass());
    return classes;
  }
  int32_t Events(const char* name, const ObjectBase* object = nullptr) const {
    return GetScriptEventLog(hub).Count(NameValue(name), object);
  }
  GameWidgetBase* Make(ClassRecord* cls) { return CastObject<GameWidgetBase>(manager->MakeWidgetInOwnersWorld(cls)); }

  ClassRecord* const A = ScreenA::StaticClass();
  ClassRecord* const B = ScreenB::StaticClass();
  ClassRecord* const C = ScreenC::StaticClass();
  ClassRecord* const D = ScreenD::StaticClass();
};

TEST_F(ScreenManagerMenusTest, NavigationKeepsTheHistoryAndGoesBackFromTheTop) {
  ScreenBase* a = Go(A);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsVisible());
  ScreenBase* b = Go(B);
  // B's parent is not the root menu: the history is cut back to its bottom entry, which stays.
  EXPECT_EQ(HistoryClasses(), (std::vector<ClassRecord*>{A, B}));
  EXPECT_EQ(manager->PreviousScreen, a);
  EXPECT_EQ(manager->RootMenu, b);

  // The top again, with an entry below: back to it.
  EXPECT_EQ(Go(B), a);
  EXPECT_EQ(HistoryClasses(), (std::vector<ClassRecord*>{A}));
  EXPECT_EQ(manager->RootMenu, a);
  EXPECT_EQ(manager->PreviousScreen, a);
  EXPECT_EQ(Go(B), b) << "the open screen of the class is reused";
  EXPECT_EQ(manager->OpenScreens.Num(), 2);
}

TEST_F(ScreenManagerMenusTest, AScreenLeftForAnotherGoesOffTheScreenAndIsShownAgainWhenNavigatedBackTo) {
  ScreenBase* a = Go(A);
  ScreenBase* b = Go(B);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(a->IsVisible()) << "the screen left no longer draws beneath the new one";
  EXPECT_TRUE(b->IsVisible());
  EXPECT_EQ(Go(B), a);
  EXPECT_TRUE(a->IsVisible());
  EXPECT_FALSE(b->IsVisible());

  // A widget already off the screen is left alone: its close, and the question that may ask, do
  // not run again; the script side still hears the event.
  GameWidgetBase* hidden = Make(GameWidgetBase::StaticClass());
  ASSERT_NE(hidden, nullptr);
  hidden->SetVisibility(WidgetVisibility_Collapsed);
  hidden->FireScreenDeactivatedEvent();
  EXPECT_EQ(Events("QueryOpenMenuBackEvent", hidden), 0);
  EXPECT_EQ(Events("ScreenDeactivatedEvent", hidden), 1);
}

TEST_F(ScreenManagerMenusTest, AChildOfTheRootMenuIsPushedAndAMiddleScreenPopsEverythingAboveIt) {
  ScreenBase* a = Go(A);
  ScreenBase* b = manager->FindOrCreateScreen(B, a);
  b->ParentWidget = a;
  Go(B);
  ScreenBase* c = manager->FindOrCreateScreen(C, b);
  c->ParentWidget = b;
  Go(C);
  ASSERT_EQ(HistoryClasses(), (std::vector<ClassRecord*>{A, B, C}));
  const int32_t deactivatedBefore = Events("ScreenDeactivatedEvent", c);

  EXPECT_EQ(Go(B), b);
  EXPECT_EQ(HistoryClasses(), (std::vector<ClassRecord*>{A, B}));
  EXPECT_EQ(manager->PreviousScreen, b);
  EXPECT_EQ(Events("ScreenDeactivatedEvent", c), deactivatedBefore + 1) << "every visible history screen";

  // A new screen whose parent is not the root menu: cut back to the bottom entry.
  Go(D);
  EXPECT_EQ(HistoryClasses(), (std::vector<ClassRecord*>{A, D}));
  EXPECT_EQ(manager->PreviousScreen, a);
  EXPECT_EQ(Go(nullptr), nullptr);
  EXPECT_EQ(Go(PauseMenuWidget::StaticClass()), nullptr) << "not a screen class";
  EXPECT_EQ(HistoryClasses(), (std::vector<ClassRecord*>{A, D}));
}

// A screen found through a menu entry gets the farthest screen leading to it as its parent, and
// that parent decides whether the history is kept (parent = root menu) or cut to its bottom.
TEST_F(ScreenManagerMenusTest, AScreenFoundThroughAMenuEntryGetsItsParent) {
  struct Case {
    const char* name;
    bool rootLeadsToD;    // the root menu C holds an entry opening D
    bool bottomLeadsToD;  // A, C's parent, holds one too
    int32_t parentIndex;  // 0: A, 1: C, -1: none
    std::vector<int32_t> history;
  };
  const Case cases[] = {
      {"no entry opens it", false, false, -1, {0, 3}},
      {"the root menu opens it", true, false, 1, {0, 1, 3}},
      {"the farthest ancestor wins", true, true, 0, {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->CloseAllScreens();
    ScreenBase* a = Go(A);
    ScreenBase* sc = manager->FindOrCreateScreen(C, a);
    ASSERT_NE(sc, nullptr);
    auto addMenuOpening = [&](ScreenBase* screen, ClassRecord* opens) {
      auto* menu = CastObject<GameWidgetBaseTwo>(Make(GameWidgetBaseTwo::StaticClass()));
      auto* other = CastObject<OptionRow>(Make(OptionRow::StaticClass()));
      auto* row = CastObject<OptionRow>(Make(OptionRow::StaticClass()));
      ASSERT_TRUE(menu && other && row);
      other->ScreenClassToOpen = B;
      row->ScreenClassToOpen = opens;
      menu->Entries.Add(other);
      menu->Entries.Add(row);
      screen->Menus.Add(menu);
    };
    addMenuOpening(c.bottomLeadsToD ? a : sc, c.bottomLeadsToD ? D : nullptr);
    if (c.rootLeadsToD) addMenuOpening(sc, D);
    sc->ParentWidget = a;  // the climb goes from the root menu C up to A
    Go(C);
    ScreenBase* d = Go(D);
    ASSERT_NE(d, nullptr);
    ScreenBase* const screens[] = {a, sc};
    ClassRecord* const classes[] = {A, C, nullptr, D};
    EXPECT_EQ(d->ParentWidget, c.parentIndex < 0 ? nullptr : screens[c.parentIndex]);
    if (c.parentIndex >= 0) {
      bool listed = false;
      for (const auto& child : screens[c.parentIndex]->ChildWidgets) listed = listed || child.Get() == d;
      EXPECT_TRUE(listed) << "listed among its parent's children";
    }
    std::vector<ClassRecord*> expected;
    for (int32_t i : c.history) expected.push_back(classes[i]);
    EXPECT_EQ(HistoryClasses(), expected);
  }
}

TEST_F(ScreenManagerMenusTest, BackFromTheTopReachesTheEntryBelowEvenOfTheSameClass) {
  ScreenBase* old = Go(A);
  // The screen is closed by its class (it stays in the history) and a new one of the class made.
  ASSERT_TRUE(manager->CloseScreenOfClass(A));
  ScreenBase* fresh = manager->FindOrCreateScreen(A, old);
  ASSERT_NE(fresh, old);
  fresh->ParentWidget = old;
  EXPECT_EQ(Go(A), fresh);
  ASSERT_EQ(manager->History.Num(), 2);
  // The top again: back to the entry below, once.
  EXPECT_EQ(Go(A), old);
  EXPECT_EQ(manager->History.Num(), 1);
  // A freed entry leaves the history.
  Destroy(old);
  EXPECT_EQ(Go(B), manager->RootMenu);
  EXPECT_EQ(HistoryClasses(), (std::vector<ClassRecord*>{B}));
}

TEST_F(ScreenManagerMenusTest, ToggleMenuOpensWithPauseOverlayAndMenuInputAndClosesBackToPlay) {
  ASSERT_TRUE(manager->ToggleMenu(A));
  EXPECT_TRUE(manager->IsMenuOpen());
  EXPECT_TRUE(IsGamePaused(hub));
  EXPECT_TRUE(Overlay()->IsShown());
  EXPECT_FALSE(control->GetInputMode().ReachesGame());
  EXPECT_EQ(control->controlModeWord & 1, 1);
  ScreenBase* menu = manager->OpenMenu.Get();

  EXPECT_FALSE(manager->ToggleMenu(A));
  EXPECT_FALSE(manager->IsMenuOpen());
  EXPECT_FALSE(IsGamePaused(hub));
  EXPECT_FALSE(Overlay()->IsShown());
  EXPECT_TRUE(control->GetInputMode().ReachesGame());
  EXPECT_FALSE(menu->IsOnScreen());
  EXPECT_EQ(manager->History.Num(), 0);
  EXPECT_EQ(manager->OpenScreens.Num(), 0);

  SetGamePaused(hub, true);
  EXPECT_FALSE(manager->ToggleMenu(A)) << "already paused";
  EXPECT_FALSE(manager->IsMenuOpen());
}

TEST_F(ScreenManagerMenusTest, ToggleAnswersAVisibleMessageAndALiveListPopupKeepsMenuInput) {
  RegisterWidgetClass(ScreenManager::MessageScreenName, u"MessageMenu");
  ASSERT_TRUE(manager->ToggleMenu(A));
  MessageMenu* message = manager->ShowMessageScreen(WideText(u"Leave?"));
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(manager->ToggleMenu(A));
  EXPECT_TRUE(manager->IsMenuOpen()) << "the message was answered, the menu stays";
  EXPECT_FALSE(message->IsVisible());
  EXPECT_EQ(message->FirstAnswerChosen, 0);

  auto* list = CastObject<ListPopupWidget>(Make(ListPopupWidget::StaticClass()));
  list->Items.Add(list);
  manager->ListPopup = list;
  EXPECT_FALSE(manager->ToggleMenu(A));
  EXPECT_FALSE(manager->IsMenuOpen());
  EXPECT_FALSE(IsGamePaused(hub));
  EXPECT_FALSE(control->GetInputMode().ReachesGame()) << "the list popup keeps the menu input";
  EXPECT_TRUE(Overlay()->IsShown());
}

TEST_F(ScreenManagerMenusTest, PauseAndNamedMenusOpenAndCloseWithThePause) {
  EXPECT_EQ(manager->SetPauseMenuOpen(true), nullptr) << "no class registered";
  RegisterWidgetClass(ScreenManager::PauseMenuName, u"PauseMenuWidget");
  GameWidgetBase* pause = manager->SetPauseMenuOpen(true);
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->IsOnScreen());
  EXPECT_EQ(pause->GetScreenZOrder(), 10);
  EXPECT_TRUE(IsGamePaused(hub));
  EXPECT_EQ(manager->SetPauseMenuOpen(true), pause);
  EXPECT_EQ(manager->SetPauseMenuOpen(false), nullptr);
  EXPECT_FALSE(pause->IsOnScreen());
  EXPECT_FALSE(IsGamePaused(hub));

  manager->MenuClassMap.Add(NameValue(ScreenManager::NamedMenuName), NamedMenuScreen::StaticClass());
  ScreenBase* named = manager->SetNamedMenuOpen(true, true);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(manager->NamedMenuFlag, 1);
  EXPECT_TRUE(IsGamePaused(hub));
  EXPECT_EQ(manager->SetNamedMenuOpen(true, false), named) << "visible: unchanged";
  EXPECT_EQ(manager->SetNamedMenuOpen(false, false), named);
  EXPECT_FALSE(IsGamePaused(hub));
  EXPECT_EQ(manager->RootMenu, nullptr);
  // Off the screen is hidden too, so the kept named menu is shown again, not made anew.
  EXPECT_FALSE(named->IsVisible());
  EXPECT_EQ(manager->SetNamedMenuOpen(false, false), named) << "hidden: unchanged";
  EXPECT_EQ(manager->SetNamedMenuOpen(true, false), named) << "reused";
  EXPECT_TRUE(named->IsVisible());
  EXPECT_EQ(manager->RootMenu, named);
  EXPECT_EQ(manager->OpenScreens.Num(), 1);
}

TEST_F(ScreenManagerMenusTest, EveryBlockingStateStopsTheMenuKeys) {
  manager->MenuClassMap.Add(NameValue(ScreenManager::MenuKeyNames[1]), A);
  EXPECT_TRUE(manager->IsNothingBlocking());
  EXPECT_TRUE(CallFunctionByName<bool>(manager, NameValue("IsNothingBlocking"))) << "script-callable";
  GameWidgetBase* widget = Make(GameWidgetBase::StaticClass());
  struct Case {
    const char* what;
    std::function<void()> block;
    std::function<void()> unblock;
  };
  const Case cases[] = {
      {"input blocked", [&] { manager->InputBlocked = 1; }, [&] { manager->InputBlocked = 0; }},
      {"prompt", [&] { manager->PromptScreen = widget; }, [&] { manager->PromptScreen = nullptr; }},
      {"notice", [&] { manager->NoticeScreen = widget; }, [&] { manager->NoticeScreen = nullptr; }},
      {"menu mode", [&] { hub->LevelScriptFlag = true; }, [&] { hub->LevelScriptFlag = false; }},
      {"control's menu block", [&] { control->MenuBlocked = 1; }, [&] { control->MenuBlocked = 0; }},
  };
  for (const Case& c : cases) {
    c.block();
    EXPECT_FALSE(manager->IsNothingBlocking()) << c.what;
    EXPECT_FALSE(manager->ToggleMenuKey(1)) << c.what;
    c.unblock();
  }
  EXPECT_TRUE(manager->ToggleMenuKey(1));
  EXPECT_TRUE(manager->IsMenuOpen());
}

TEST_F(ScreenManagerMenusTest, EscapeTogglesItsMenuExceptUnderASideScreen) {
  manager->MenuClassMap.Add(NameValue(ScreenManager::EscapeMenuName), A);
  manager->SideScreen = Make(GameWidgetBase::StaticClass());
  EXPECT_FALSE(manager->HandleEscapeKey());
  EXPECT_FALSE(manager->IsMenuOpen());
  manager->SideScreen = nullptr;
  EXPECT_TRUE(manager->HandleEscapeKey());
  EXPECT_TRUE(manager->IsMenuOpen());
  EXPECT_FALSE(manager->HandleEscapeKey());
  EXPECT_FALSE(manager->IsMenuOpen());
}

TEST_F(ScreenManagerMenusTest, TheStartScreenShowsInMenuModeAndOtherwiseTheLevelOpensAfterADelay) {
  manager->MenuClassMap.Add(NameValue(ScreenManager::StartScreenName), ScreenVariantC::StaticClass());
  EXPECT_EQ(manager->ShowStartScreen(0.5f), nullptr);
  // The configured level opens instead, once the timer has run (the travel ends the frame).
  TimerService* timers = GetWorldTimerService(hub);
  ASSERT_NE(timers, nullptr);
  EXPECT_TRUE(timers->TimerExists(manager->StartLevelTimer));
  test.Tick(ScreenManager::StartLevelDelaySeconds + 0.1f);
  EXPECT_FALSE(timers->TimerExists(manager->StartLevelTimer));
  EXPECT_EQ(manager->OpenScreens.Num(), 0);

  hub->LevelScriptFlag = true;
  ScreenBase* start = manager->ShowStartScreen(0.5f);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(manager->RootMenu, start);
  EXPECT_EQ(start->GetVisibility(), WidgetVisibility_Shown);
  manager->CloseStartScreen();
  EXPECT_EQ(manager->StartScreen, nullptr);
  EXPECT_EQ(manager->RootMenu, nullptr);
}

TEST_F(ScreenManagerMenusTest, MenuInputReachesTheFirstReceiverOfEachOrder) {
  GameWidgetBase* prompt = Make(GameWidgetBase::StaticClass());
  GameWidgetBase* message = Make(MessageMenu::StaticClass());
  GameWidgetBase* notice = Make(NoticeScreenWidget::StaticClass());
  manager->PromptScreen = prompt;
  manager->MessageScreen = static_cast<MessageMenu*>(message);

  // Confirm: the prompt gets its back event and routing goes on to the message.
  EXPECT_TRUE(manager->RouteConfirmAction());
  EXPECT_EQ(Events("FireBackEvent", prompt), 1);
  EXPECT_EQ(Events("FireConfirmEvent", message), 1);
  manager->MessageScreen = nullptr;
  EXPECT_FALSE(manager->RouteConfirmAction()) << "a prompt alone does not take it";
  EXPECT_EQ(Events("FireBackEvent", prompt), 2);
  manager->PromptScreen = nullptr;

  // The second axis: positive tries the notice first, negative the message.
  manager->MessageScreen = static_cast<MessageMenu*>(message);
  manager->NoticeScreen = notice;
  EXPECT_TRUE(manager->RouteSecondaryPositive(false));
  EXPECT_EQ(Events("FireSecondaryPositiveEvent", notice), 1);
  EXPECT_TRUE(manager->RouteSecondaryNegative(true));
  EXPECT_EQ(Events("FireSecondaryNegativeEvent", message), 1);

  // Back with a root menu and a visible notice: the notice, not the root menu.
  ScreenBase* root = Go(A);
  EXPECT_TRUE(manager->RouteBackAction());
  EXPECT_EQ(Events("FireBackEvent", notice), 1);
  EXPECT_EQ(Events("FireBackEvent", root), 0);
  EXPECT_TRUE(manager->RoutePrimaryPositive(false));
  EXPECT_EQ(Events("FirePrimaryPositiveEvent", root), 1);
}

TEST_F(ScreenManagerMenusTest, BackWithNothingUpClosesThePauseMenu) {
  RegisterWidgetClass(ScreenManager::PauseMenuName, u"PauseMenuWidget");
  EXPECT_FALSE(manager->RouteBackAction());
  EXPECT_EQ(manager->PauseMenu, nullptr) << "back never opens it";
  ASSERT_NE(manager->SetPauseMenuOpen(true), nullptr);
  EXPECT_FALSE(manager->RouteBackAction());
  EXPECT_EQ(manager->PauseMenu, nullptr);
  EXPECT_FALSE(IsGamePaused(hub));
}

}  // namespace
