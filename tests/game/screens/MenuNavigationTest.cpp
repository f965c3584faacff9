// The menus' back step and close among screens as the game keeps them: a menu inside a screen
// inside a screen goes back to the outer screen's menu, and the message screen's answer leaves
// the root menu without an active child.
#include <gtest/gtest.h>

#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/screens/NoticeScreenWidget.h"
#include "game/screens/ScreenBase.h"
#include "runtime/world/WorldQueries.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// The tests link screens and menus by hand through ParentWidget, CurrentMenu, PreviousMenu and the
// manager's RootMenu and NoticeScreen, then read the effect from those same pointers or from the
// script event log.
class MenuNavigationTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  // The hub's log is not cleared in these tests, so a count is a running total for that event and
  // object since the world began, not the number raised by the last step.
  int32_t Events(const char* name, const ObjectBase* object) const {
    return GetScriptEventLog(hub).Count(NameValue(name), object);
  }
  // A menu with one active entry.
  GameWidgetBaseTwo* MenuWithEntry(OptionRow*& entry) {
    // The entry is listed in Entries and also made the ActiveEntry, and it goes back through the
    // reference so a test can count the selection events logged on it.
    auto* menu = Make<GameWidgetBaseTwo>();
    entry = Make<OptionRow>();
    menu->Entries.Add(entry);
    menu->ActiveEntry = entry;
    return menu;
  }
};

TEST_F(MenuNavigationTest, AMenuInAScreenInAScreenGoesBackToTheOuterScreensMenu) {
  auto* outer = Make<ScreenBase>();
  auto* inner = Make<ScreenBase>();
  inner->ParentWidget = outer;
  auto* menu = Make<GameWidgetBaseTwo>();
  menu->ParentWidget = inner;
  OptionRow* currentEntry = nullptr;
  OptionRow* previousEntry = nullptr;
  GameWidgetBaseTwo* current = MenuWithEntry(currentEntry);
  GameWidgetBaseTwo* previous = MenuWithEntry(previousEntry);
  // The previous menu stays set in both rounds, so the first round also shows that a current menu
  // takes precedence over it.
  outer->PreviousMenu = previous;

  struct Case {
    const char* name;
    GameWidgetBaseTwo* currentMenu;
    int32_t currentChosen;
    int32_t previousChosen;
  };
  // The expected numbers are totals over both rounds. Round one selects the current menu's entry,
  // giving 1 and 0; round two has no current menu, so the previous one's entry rises from 0 to 1
  // while the first stays at 1.
  for (const Case& c : {Case{"the current menu's entry", current, 1, 0},
                        Case{"without a current menu, the previous one's", nullptr, 1, 1}}) {
    outer->CurrentMenu = c.currentMenu;
    // The event is raised on the innermost menu, so the step has to climb two parent links, from
    // menu to inner to outer, before it finds a menu to return to.
    GameWidgetBase::FireBackEvent.Raise(menu);
    EXPECT_EQ(Events("FireEntrySelectedEvent", currentEntry), c.currentChosen) << c.name;
    EXPECT_EQ(Events("FireEntrySelectedEvent", previousEntry), c.previousChosen) << c.name;
    EXPECT_EQ(menu->BusyFlag, 0) << c.name;
  }
  // A screen without a screen above it: nothing but the busy flag.
  inner->ParentWidget = nullptr;
  // With the link above inner cut, the climb ends there: the total of 1 left by the loop must not
  // grow, and the menu is not deactivated either.
  menu->NavigateBack();
  EXPECT_EQ(Events("FireEntrySelectedEvent", previousEntry), 1);
  EXPECT_EQ(Events("ScreenDeactivatedEvent", menu), 0);
  EXPECT_EQ(menu->BusyFlag, 0);
}

TEST_F(MenuNavigationTest, TheMessageAnswerClearsTheRootsActiveChildAndItsCloseResumesAWaitingShow) {
  auto* root = Make<ScreenBase>();
  auto* child = Make<GameWidgetBase>();
  manager->RootMenu = root;
  root->ActiveChild = child;
  RegisterWidgetClass(ScreenManager::MessageScreenName, u"MessageMenu");
  MessageMenu* message = manager->ShowMessageScreen(WideText(u"Sure?"));
  ASSERT_NE(message, nullptr);
  message->Answer(true);
  EXPECT_EQ(root->ActiveChild.Get(), nullptr);
  EXPECT_EQ(message->FirstAnswerChosen, 0);

  // A show that waited behind the message goes on when the message closes.
  message = manager->ShowMessageScreen(WideText(u"Again?"));
  Frame();
  Frame();
  auto* waiting = Make<GameWidgetBase>();
  waiting->AddToScreen(0);
  // Starting collapsed lets the visibility tell the two stages apart: still collapsed after Show
  // while the message is up, shown once the message has closed.
  waiting->SetVisibility(WidgetVisibility_Collapsed);
  waiting->Show();
  // The manager already names the waiting widget as current although it is not visible yet, which
  // tells a deferred show from a dropped one.
  ASSERT_EQ(manager->CurrentWidget.Get(), waiting);
  ASSERT_EQ(waiting->GetVisibility(), WidgetVisibility_Collapsed) << "deferred behind the message";
  message->HideAndPrompt();
  EXPECT_FALSE(message->IsVisible());
  EXPECT_EQ(waiting->GetVisibility(), WidgetVisibility_Shown);
}

TEST_F(MenuNavigationTest, ANoticeLeavingTheScreenLetsGoOfTheRootsChildTheManagerAndItsPause) {
  auto* root = Make<ScreenBase>();
  manager->RootMenu = root;
  struct Case {
    const char* name;
    bool pausedGame;
    bool stillTheManagers;
  };
  for (const Case& c : {Case{"a notice that paused play", true, true}, Case{"a plain notice", false, true},
                        Case{"a notice a newer one replaced", false, false}}) {
    auto* notice = Make<NoticeScreenWidget>();
    auto* newer = Make<NoticeScreenWidget>();
    notice->PausedGame = c.pausedGame;
    notice->AddToScreen(0);
    // In the third round the manager points at the newer notice, and the leaving one must not
    // clear a pointer that is no longer its own.
    manager->NoticeScreen = c.stillTheManagers ? notice : newer;
    root->ActiveChild = notice;
    // Play is paused by hand in each round, so the last check shows who may resume it: only the
    // notice with PausedGame set ends the pause, and the other two leave the game paused.
    SetGamePaused(hub, true);
    notice->RemoveWidgetFromParent();
    EXPECT_EQ(root->ActiveChild.Get(), nullptr) << c.name;
    EXPECT_EQ(manager->NoticeScreen.Get(), c.stillTheManagers ? nullptr : newer) << c.name;
    EXPECT_EQ(IsGamePaused(hub), !c.pausedGame) << c.name;
  }
}

}  // namespace
