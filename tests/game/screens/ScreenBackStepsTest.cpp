// The screens' back step: an active child takes the back event before anything is asked, a
// screen whose query answers true asks through the message screen with its two answer events,
// else its current menu takes the back event; the back event reaches the step; and the steps the
// screen classes add: the named menu closes, the unlock tree leaves through menu key D unless it
// still has steps, a modal screen runs the escape key's step.
#include <gtest/gtest.h>

#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/MessageMenu.h"
#include "game/screens/NamedMenuScreen.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/UnlockTreeScreen.h"
#include "runtime/reflect/FunctionDescriptor.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/CanvasPanel.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class ScreenBackStepsTest : public ScreenManagerFixture {
 protected:
  void TearDown() override {
    for (ClassRecord* cls : answered) UnbindScriptStandIn(cls, GameWidgetBase::QueryOpenMenuBackEvent.Name());
    ScreenManagerFixture::TearDown();
  }
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  // The class's query answers true from now on.
  void AnswerQueryTrue(ClassRecord* cls) {
    BindScriptStandIn(cls, GameWidgetBase::QueryOpenMenuBackEvent.Name(), [](ObjectBase*, const FunctionDescriptor& f, void* p) {
      *reinterpret_cast<bool*>(static_cast<uint8_t*>(p) + f.returnValue->offset) = true;
    });
    answered.push_back(cls);
  }
  int32_t Count(const ScriptEvent<void()>& event, ObjectBase* object) {
    return GetScriptEventLog(object).Count(event.Name(), object);
  }
  std::vector<ClassRecord*> answered;
};

TEST_F(ScreenBackStepsTest, AnActiveChildTakesBackBeforeTheQueryAndTheCurrentMenuComesLast) {
  auto* screen = Make<ScreenBase>();
  auto* child = Make<GameWidgetBase>();
  auto* menu = Make<GameWidgetBaseTwo>();
  ASSERT_TRUE(screen && child && menu);
  screen->CurrentMenu = menu;
  screen->ActiveChild = child;
  GameWidgetBase::FireBackEvent.Raise(screen);  // the routed event runs the step
  EXPECT_EQ(Count(GameWidgetBase::FireBackEvent, child), 1);
  EXPECT_EQ(GetScriptEventLog(screen).Count(GameWidgetBase::QueryOpenMenuBackEvent.Name(), screen), 0) << "nothing asked";
  EXPECT_EQ(Count(GameWidgetBase::FireBackEvent, menu), 0);

  screen->ActiveChild = nullptr;
  screen->NavigateBack();
  EXPECT_EQ(Count(GameWidgetBase::FireBackEvent, menu), 1) << "no child, the query says no: the current menu";
}

TEST_F(ScreenBackStepsTest, AScreenThatAsksBindsTheMessageScreensAnswersToItsOwnEvents) {
  RegisterWidgetClass(ScreenManager::MessageScreenName, u"MessageMenu");
  auto* screen = Make<ScreenBase>();
  auto* menu = Make<GameWidgetBaseTwo>();
  ASSERT_TRUE(screen && menu);
  screen->CurrentMenu = menu;
  AnswerQueryTrue(ScreenBase::StaticClass());
  screen->NavigateBack();
  EXPECT_EQ(Count(GameWidgetBase::FireBackEvent, menu), 0);
  MessageMenu* message = manager->MessageScreen.Get();
  ASSERT_NE(message, nullptr);
  message->FirstAnswer.ExecuteIfBound();
  message->SecondAnswer.ExecuteIfBound();
  EXPECT_EQ(Count(GameWidgetBase::FirstAnswerEvent, screen), 1);
  EXPECT_EQ(Count(GameWidgetBase::SecondAnswerEvent, screen), 1);
}

TEST_F(ScreenBackStepsTest, BackOnTheNamedMenuClosesIt) {
  manager->MenuClassMap.Add(NameValue(ScreenManager::NamedMenuName), NamedMenuScreen::StaticClass());
  ScreenBase* named = manager->SetNamedMenuOpen(true, false);
  ASSERT_NE(named, nullptr);
  ASSERT_TRUE(named->IsVisible());
  GameWidgetBase::FireBackEvent.Raise(named);
  EXPECT_FALSE(named->IsVisible());
  EXPECT_EQ(manager->OpenMenu.Get(), nullptr);
}

TEST_F(ScreenBackStepsTest, TheUnlockTreeLeavesThroughMenuKeyDOnlyWithoutStepsOrAQuestion) {
  manager->MenuClassMap.Add(NameValue(ScreenManager::MenuKeyNames[3]), UnlockTreeScreen::StaticClass());
  ASSERT_TRUE(manager->ToggleMenuKeyD());
  auto* tree = CastObject<UnlockTreeScreen>(manager->OpenMenu.Get());
  ASSERT_NE(tree, nullptr);
  tree->Steps.AddDefaulted(1);
  tree->NavigateBack();
  EXPECT_EQ(manager->OpenMenu.Get(), tree) << "a step is left: it stays";
  tree->Steps.Empty();
  EXPECT_TRUE(manager->HandleEscapeKey()) << "escape on the tree routes back";
  EXPECT_EQ(manager->OpenMenu.Get(), nullptr);
  EXPECT_FALSE(manager->IsMenuOpen());
}

}  // namespace
