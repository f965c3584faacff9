/*
 * Exercises the screen manager that a hub makes on request: its creation and ownership, the choice
 * of configured classes, and the menus, popups, message screen and notice screen it runs. The
 * fixture supplies the hub, its manager and a player control; the tests mostly write manager
 * fields directly to reach a state, call one operation and read the outcome back. Menus are looked
 * up by registered name, so a request made before RegisterWidgetClass gives null. Pause state and
 * time scale are set through the hub, and tests that change them undo one setting before trying
 * the next.
 */
#include "game/screens/ScreenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/central/CentralAccess.h"
#include "game/central/WorldHub.h"
#include "game/framework/GameWidgetBase.h"
#include "game/screens/MenuOverlayWidget.h"
#include "game/framework/MessageMenu.h"
#include "game/screens/NoticeScreenWidget.h"
#include "game/screens/ScreenBase.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/engine/FrameTiming.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Adds nothing to its base; its class name alone shows whether the hub used the configured class
// or another one.
class CustomScreenManager : public ScreenManager {
  GW_CLASS(CustomScreenManager, ScreenManager)
};

}  // namespace

GW_DESCRIBE_CLASS(CustomScreenManager, d) { (void)d; }

namespace {

using ScreenManagerTest = ScreenManagerFixture;

// The manager holds its hub through the hub's base class, but describes it with the hub's own
// class, so a stored owner of another class loads as null.
TEST_F(ScreenManagerTest, TheOwnerIsAWeakMemberOfTheHubsClass) {
  // The cast does not check the descriptor's type, but it passes a null on, so a missing member is
  // still caught by the assertion below.
  const auto* owner =
      static_cast<const ObjectRefPropertyDescriptor*>(GetClassReflection(ScreenManager::StaticClass())->FindMember("Owner"));
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->Kind(), PropertyKind::WeakObjectRef);
  EXPECT_EQ(owner->referencedClass, WorldHub::StaticClass());
  // Reads the field through its address as reflection would, which shows that the descriptor fits
  // the member's real storage and not just its declared class.
  EXPECT_EQ(owner->GetObjectValue(&manager->Owner), hub);
  EXPECT_EQ(manager->GetOwnerHub(), hub);
}

TEST_F(ScreenManagerTest, TheHubMakesOneManagerOnFirstRequestAndOwnsIt) {
  EXPECT_EQ(hub->GetScreenManager(), manager);
  EXPECT_EQ(manager->GetOwner(), hub);
  EXPECT_EQ(manager->Owner, hub);
  EXPECT_EQ(control->CachedScreenManager, manager);
  // A plain actor in the same world is enough context to find the manager, without a reference to
  // the hub.
  EXPECT_EQ(GetScreenManager(test.Spawn<Actor>()), manager);
  EXPECT_EQ(GetConfiguredLevelName(manager), NameValue(ScreenManager::FixedNameText));
  // Both values start at -1, so a record that was merely zeroed would fail here.
  EXPECT_EQ(manager->Continuation.Link, -1);
  EXPECT_EQ(manager->Continuation.Id, -1);
  EXPECT_FALSE(manager->IsMenuOpen());
  EXPECT_EQ(manager->Fraction, 0.0f);
}

TEST_F(ScreenManagerTest, TheConfiguredClassIsUsedOnlyWhenItIsAScreenManager) {
  // Pairs a configured class with the class name expected of the result. CustomScreenManager
  // derives from ScreenManager and is used as it is, GameWidgetBase does not and gives the plain
  // ScreenManager, and null gives GameScreenManager.
  struct Case {
    ClassRecord* configured;
    const char* made;
  };
  // Unset: the shipped data class.
  for (const Case& c : {Case{CustomScreenManager::StaticClass(), "CustomScreenManager"},
                        Case{GameWidgetBase::StaticClass(), "ScreenManager"}, Case{nullptr, "GameScreenManager"}}) {
    auto* other = CreateObject<WorldHub>();
    // Has to be set before the first request, because the hub makes its manager once and then
    // keeps returning that one.
    other->ScreenManagerClass = c.configured;
    ScreenManager* made = other->GetScreenManager();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClass()->name, NameValue(c.made));
    EXPECT_EQ(made->Owner, other);
    Destroy(other);
  }
}

TEST_F(ScreenManagerTest, TheShippedManagerClassMakesTheMessageSideAndPauseScreens) {
  auto* other = CreateObject<WorldHub>();
  ScreenManager* shipped = other->GetScreenManager();
  ASSERT_NE(shipped, nullptr);
  // Its widgets are made for this world's player.
  shipped->Owner = hub;
  // No widget class is registered in this test, unlike in those using the fixture's manager, so
  // the shipped class has to bring its own menu classes.
  EXPECT_NE(shipped->ShowMessageScreen(WideText(u"Hello")), nullptr);
  EXPECT_NE(shipped->RecreateSideScreen(false, 0.0f), nullptr);
  shipped->SetOrRemoveTimedChild(0.0f);
  EXPECT_NE(shipped->SetPauseMenuOpen(true), nullptr);
  EXPECT_NE(shipped->FindMenuClass(NameValue(ScreenManager::EscapeMenuName)), nullptr);
  shipped->SetPauseMenuOpen(false);
  Destroy(other);
}

TEST_F(ScreenManagerTest, ShutdownReleasesTheManagerAndAShutHubMakesNoNewOne) {
  // The weak reference turns invalid at shutdown even though the object's memory can still be read
  // through the raw pointer, as the Owner check below does.
  const WeakObjectRef ref(manager);
  ShutDownGameWideObject(&test.world());
  EXPECT_EQ(manager->Owner, nullptr);
  EXPECT_FALSE(ref.IsValid());
  // The stored reference is read before the next request, so a manager wrongly made by that
  // request could not hide a failure to clear it.
  EXPECT_EQ(hub->ScreenManagerObject.Get(), nullptr);
  EXPECT_EQ(hub->GetScreenManager(), nullptr);
}

TEST_F(ScreenManagerTest, SetFractionKeepsTheValueBetweenZeroAndTheBound) {
  struct Case {
    float value;
    float stored;
  };
  // Values below 0 end at 0 and values above the bound end at the bound. NaN compares false with
  // every number, so an ordinary clamp would let it through; here it must become 0, or it would
  // spread into whatever is computed from Fraction.
  for (const Case& c : {Case{-1.0f, 0.0f}, Case{0.25f, 0.25f}, Case{2.0f, ScreenManager::FractionUpperBound},
                        Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    manager->SetFraction(c.value);
    EXPECT_EQ(manager->Fraction, c.stored) << c.value;
  }
}

TEST_F(ScreenManagerTest, RootMenuActiveScreenNeedsARootMenu) {
  auto* child = CastObject<GameWidgetBase>(manager->MakeWidgetForFirstPlayer(GameWidgetBase::StaticClass()));
  ASSERT_NE(child, nullptr);
  // Without a root menu there is nowhere to keep the child: the call is harmless and the getter
  // answers null.
  manager->SetRootMenuActiveScreen(child);
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), nullptr);
  manager->RootMenu = CastObject<ScreenBase>(manager->MakeWidgetForFirstPlayer(ScreenBase::StaticClass()));
  ASSERT_NE(manager->RootMenu, nullptr);
  manager->SetRootMenuActiveScreen(child);
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), child);
  // The active screen is stored in the root menu's ActiveChild, not in the manager, so replacing
  // RootMenu also changes what the getter returns.
  EXPECT_EQ(manager->RootMenu->ActiveChild, child);
}

TEST_F(ScreenManagerTest, ProgressLabelsFollowTheActiveTrackInOrder) {
  GameSaveData* save = hub->GetGameStateManager()->GetSaveData();
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(manager->GetProgressEntryLabels().Num(), 0);
  AddTrackObjectA(save->TrackProgress, NameValue("Vault-0"));
  AddTrackObjectA(save->TrackProgress, NameValue("Start-0"));
  const DynamicArray<DisplayText> labels = manager->GetProgressEntryLabels();
  ASSERT_EQ(labels.Num(), 2);
  EXPECT_FALSE(labels[0].IsEmpty());
  // The two labels are compared with each other and not with fixed words, so the displayed wording
  // can change without breaking the test.
  EXPECT_NE(labels[0].GetText().View(), labels[1].GetText().View());
  manager->Owner = nullptr;
  EXPECT_EQ(manager->GetProgressEntryLabels().Num(), 0) << "no owner, no save data";
  EXPECT_FALSE(manager->HasAnyCompletionMatch());
}

TEST_F(ScreenManagerTest, AScreenJoinsTheOpenScreensWhenItIsMade) {
  auto* screen = CastObject<ScreenBase>(manager->MakeWidgetForFirstPlayer(ScreenBase::StaticClass()));
  ASSERT_NE(screen, nullptr);
  // Nothing has shown the screen or added it to the viewport; making it is enough to register it.
  // The assertion also guards the index used next.
  ASSERT_EQ(manager->OpenScreens.Num(), 1);
  EXPECT_EQ(manager->OpenScreens[0], screen);
  EXPECT_EQ(screen->ShowsTitle, 1);
}

TEST_F(ScreenManagerTest, TheMenuOverlayIsMadeOnceAndOnlyOfItsClass) {
  EXPECT_EQ(manager->GetMenuOverlay(), nullptr) << "no class registered";
  RegisterWidgetClass(ScreenManager::MenuOverlayName, u"GameWidgetBase");
  EXPECT_EQ(manager->GetMenuOverlay(), nullptr) << "a widget of another class is not kept";
  // Registering the same name again replaces the class, and the next request succeeds, so neither
  // of the failed requests was remembered.
  RegisterWidgetClass(ScreenManager::MenuOverlayName, u"MenuOverlayWidget");
  GameWidgetBase* overlay = manager->GetMenuOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(manager->GetMenuOverlay(), overlay);
  // Asking for the overlay makes it but does not display it; that is left to the caller.
  EXPECT_FALSE(overlay->IsOnScreen());
}

TEST_F(ScreenManagerTest, PopupsStandStillUnderASideScreenAndAgeByTheFrameDeltaWhenTimeIsFrozen) {
  ScreenManagerPopupRecord record;
  record.RemainingTime = 5.0f;
  manager->PopupQueue.Add(record);
  // Differs from the 1.0 passed to Tick so that the last step shows which of the two was used: 4.0
  // - 0.5 gives 3.5, while the tick argument would give 3.0.
  SetDeltaSeconds(0.5);

  manager->SideScreen = CastObject<GameWidgetBase>(manager->MakeWidgetForFirstPlayer(GameWidgetBase::StaticClass()));
  manager->Tick(1.0f);
  EXPECT_EQ(manager->PopupQueue[0].RemainingTime, 5.0f);

  manager->SideScreen = nullptr;
  manager->Tick(1.0f);
  EXPECT_EQ(manager->PopupQueue[0].RemainingTime, 4.0f);

  SetWorldTimeScale(hub, 0.0f);
  manager->Tick(1.0f);
  EXPECT_EQ(manager->PopupQueue[0].RemainingTime, 3.5f) << "the unscaled frame delta";
  // The frame delta is set without naming a world or manager, so it is put back for the tests that
  // follow.
  SetDeltaSeconds(0.0);
}

TEST_F(ScreenManagerTest, PausingForAMenuIsRefusedByEveryBlockingState) {
  // The starting point must allow pausing. Each blocking state is then set by itself and undone
  // before the next, so a refusal has a single possible cause.
  EXPECT_TRUE(manager->CanPauseForMenu());
  SetGamePaused(hub, true);
  EXPECT_FALSE(manager->CanPauseForMenu()) << "already paused";
  SetGamePaused(hub, false);
  SetWorldTimeScale(hub, 0.0f);
  EXPECT_FALSE(manager->CanPauseForMenu()) << "time stands still";
  SetWorldTimeScale(hub, 1.0f);
  GameWidgetBase* widget = CastObject<GameWidgetBase>(manager->MakeWidgetForFirstPlayer(GameWidgetBase::StaticClass()));
  manager->PauseMenu = widget;
  EXPECT_FALSE(manager->CanPauseForMenu()) << "pause menu";
  manager->PauseMenu = nullptr;
  manager->SideScreen = widget;
  EXPECT_FALSE(manager->CanPauseForMenu()) << "side screen";
  // SideScreen is deliberately not cleared. The check must look at whether the widget is still
  // alive, since a destroyed one would otherwise block pausing for good.
  Destroy(widget);
  EXPECT_TRUE(manager->CanPauseForMenu()) << "a destroyed side screen no longer counts";
  control->PauseRefused = 1;
  EXPECT_FALSE(manager->CanPauseForMenu()) << "the control refuses";
}

TEST_F(ScreenManagerTest, UiInputModeShowsTheOverlayAndPausesAndMenuModeIsTheHubs) {
  ASSERT_NE(Overlay(), nullptr);
  // The first argument pauses the game and the second shows the overlay. The three calls vary them
  // separately to show that neither follows the other.
  manager->SetUiInputMode(true, true);
  EXPECT_TRUE(IsGamePaused(hub));
  EXPECT_TRUE(Overlay()->IsShown());
  manager->SetUiInputMode(false, true);
  EXPECT_FALSE(IsGamePaused(hub));
  EXPECT_TRUE(Overlay()->IsShown());
  manager->SetUiInputMode(true, false);
  EXPECT_TRUE(IsGamePaused(hub));
  EXPECT_FALSE(Overlay()->IsShown());
  // The game is paused at this point, yet menu mode is still off: it follows the hub's
  // LevelScriptFlag and not the pause.
  EXPECT_FALSE(manager->IsOwnerInMenuMode());
  hub->LevelScriptFlag = true;
  EXPECT_TRUE(manager->IsOwnerInMenuMode());
}

TEST_F(ScreenManagerTest, TheMessageScreenIsMadeOnceKeepsItsMessageAndRunsTheChosenAnswer) {
  EXPECT_EQ(manager->ShowMessageScreen(WideText(u"Quit?")), nullptr) << "no class registered";
  RegisterWidgetClass(ScreenManager::MessageScreenName, u"MessageMenu");
  MessageMenu* message = manager->ShowMessageScreen(WideText(u"Quit?"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->SecondText.View(), u"Quit?");
  // Its own show is not deferred by itself: it goes up on the screen.
  EXPECT_TRUE(message->IsOnScreen());
  EXPECT_EQ(message->GetVisibility(), WidgetVisibility_Shown);
  EXPECT_EQ(manager->ShowMessageScreen(WideText()), message);
  EXPECT_EQ(message->SecondText.View(), u"Quit?") << "an empty text keeps the previous message";

  int first = 0;
  int second = 0;
  // The bound lambdas capture nothing, so they reach the local counters through static pointers,
  // which must be set before an answer runs.
  static int* firstCount;
  static int* secondCount;
  firstCount = &first;
  secondCount = &second;
  message->FirstAnswer.BindFunction([] { ++*firstCount; });
  message->SecondAnswer.BindFunction([] { ++*secondCount; });
  message->Answer(false);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(message->FirstAnswerChosen, 0);
  EXPECT_FALSE(message->IsVisible());
  // The previous answer already hid the message, but answering again still runs the chosen
  // callable, because the bindings outlast the first answer.
  message->Answer(true);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(message->FirstAnswerChosen, 0) << "the back step resets it";
}

TEST_F(ScreenManagerTest, AShowWaitsBehindAVisibleMessageScreenAndCompletesOnTheSecondSettledFrame) {
  RegisterWidgetClass(ScreenManager::MessageScreenName, u"MessageMenu");
  auto* widget = CastObject<GameWidgetBase>(manager->MakeWidgetForFirstPlayer(GameWidgetBase::StaticClass()));
  ASSERT_NE(widget, nullptr);
  widget->AddToScreen(0);
  widget->SetVisibility(WidgetVisibility_Collapsed);
  // An opacity other than 1 makes the later restore visible: a show that simply ended at full
  // opacity would fail the last check.
  widget->SetRenderOpacity(0.8f);

  MessageMenu* message = manager->ShowMessageScreen(WideText(u"Sure?"));
  // While the message is visible, the show just records the widget as CurrentWidget; its
  // visibility and opacity stay untouched.
  widget->Show();
  EXPECT_EQ(manager->CurrentWidget, widget);
  EXPECT_EQ(widget->GetVisibility(), WidgetVisibility_Collapsed) << "deferred";
  EXPECT_EQ(widget->GetRenderOpacity(), 0.8f);

  message->Answer(true);
  widget->Show();
  EXPECT_EQ(widget->GetVisibility(), WidgetVisibility_Shown);
  // The widget is laid out while fully transparent, so it is shown but cannot be seen until its
  // geometry has settled.
  EXPECT_EQ(widget->GetRenderOpacity(), 0.0f);
  Frame();  // settles
  Frame();  // reports the geometry
  EXPECT_EQ(manager->CurrentWidget, widget);
  EXPECT_EQ(widget->GetRenderOpacity(), 0.0f);
  // The third frame after the show completes it: the first settles the layout, the second reports
  // the geometry, and this one finds it unchanged, clears CurrentWidget and gives back the 0.8
  // held from before.
  Frame();
  EXPECT_EQ(manager->CurrentWidget, nullptr);
  EXPECT_EQ(widget->GetRenderOpacity(), 0.8f);
}

TEST_F(ScreenManagerTest, TheConfiguredScreenGoesOnScreenEveryTimeAndIsNotKept) {
  // The free function accepts a null manager and does nothing.
  ShowConfiguredScreen(nullptr);
  EXPECT_EQ(manager->ShowConfiguredScreen(), nullptr) << "no class";
  manager->ConfiguredScreenClass = GameWidgetBase::StaticClass();
  Widget* first = manager->ShowConfiguredScreen();
  Widget* second = manager->ShowConfiguredScreen();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each call makes a new widget, so a caller that shows the screen twice has two of them on
  // screen.
  EXPECT_NE(first, second);
  EXPECT_TRUE(second->IsOnScreen());
  EXPECT_EQ(second->GetScreenZOrder(), 10);
}

TEST_F(ScreenManagerTest, ClosingTheNoticeScreenRemovesItAndReturnsInputToTheGame) {
  manager->SwitchInputToMenus();
  EXPECT_FALSE(control->GetInputMode().ReachesGame());
  // Only the lowest bit is compared, so other bits of the word may hold anything. It changes
  // together with the input mode, here and when the notice closes.
  EXPECT_EQ(control->controlModeWord & 1, 1);
  auto* notice = CastObject<NoticeScreenWidget>(manager->MakeWidgetForFirstPlayer(NoticeScreenWidget::StaticClass()));
  ASSERT_NE(notice, nullptr);
  notice->AddToScreen(0);
  // The notice is assigned by hand because closing works on whatever NoticeScreen refers to.
  manager->NoticeScreen = notice;
  CloseNoticeScreen(manager);
  EXPECT_FALSE(notice->IsOnScreen());
  EXPECT_EQ(manager->NoticeScreen, nullptr);
  EXPECT_TRUE(control->GetInputMode().ReachesGame());
  EXPECT_EQ(control->controlModeWord & 1, 0);
  // A null manager is accepted here too.
  CloseNoticeScreen(nullptr);
}

}  // namespace
