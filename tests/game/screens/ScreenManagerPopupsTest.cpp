// The popup queue: the stack layout, a modal popup's stop of play, prompt and dismissal by key,
// and the ageing rules.
#include <gtest/gtest.h>

#include "game/characters/PlayerCharacterBase.h"
#include "game/screens/PopupWidget.h"
#include "game/screens/ScreenManager.h"
#include "runtime/engine/FrameTiming.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class ScreenManagerPopupsTest : public ScreenManagerFixture {
 protected:
  void SetUp() override {
    ScreenManagerFixture::SetUp();
    RegisterWidgetClass(ScreenManager::PopupName, u"PopupWidget");
  }
  PopupWidget* Show(const char16_t* line, float duration, bool modal = false, float promptDelay = 0.0f,
                    bool pauseGame = false, float holdTime = 0.0f) {
    DynamicArray<WideText> lines;
    lines.Add(WideText(line));
    return CastObject<PopupWidget>(
        manager->ShowPopup(lines, duration, modal, nullptr, 0, promptDelay, 0, false, 7, holdTime, pauseGame));
  }
  // The world's frame takes the key (its input step); the control's own step of the manager in
  // that frame ages nothing: a frozen world's popups age by the frame delta, here 0.
  void SendDismissKey(InputEvent event) {
    control->InputKey(NameValue("GamepadFaceBottom"), event);
    SetDeltaSeconds(0.0);
    test.Tick(0.01f);
  }
  void PressDismissKey() { SendDismissKey(InputEvent::Pressed); }
};

TEST_F(ScreenManagerPopupsTest, TheNewestPopupStandsAtTheBaseAndOlderOnesBelowIt) {
  PopupWidget* older = Show(u"First", 5.0f);
  PopupWidget* newer = Show(u"Second", 5.0f);
  ASSERT_NE(older, nullptr);
  ASSERT_NE(newer, nullptr);
  EXPECT_EQ(manager->PopupQueue.Num(), 2);
  const WidgetVector2 screen = UiApplication::Get().GetScreenSize();
  EXPECT_FLOAT_EQ(newer->PlacedPosition.X, screen.X * 0.5f);
  const float height = newer->MeasureStackHeight(nullptr);
  EXPECT_GT(height, 0.0f);
  EXPECT_FLOAT_EQ(older->PlacedPosition.Y, newer->PlacedPosition.Y + height);
  EXPECT_TRUE(newer->IsOnScreen());
  EXPECT_EQ(newer->Lines[0].View(), u"Second");
}

TEST_F(ScreenManagerPopupsTest, APopupRunsOutThenFadesAndAgesWhilePausedUnlessModal) {
  PopupWidget* popup = Show(u"Hint", 1.0f);
  SetGamePaused(hub, true);
  manager->Tick(0.5f);
  EXPECT_FLOAT_EQ(manager->PopupQueue[0].RemainingTime, 0.5f) << "a plain popup ages while paused";
  manager->Tick(0.5f);
  EXPECT_FLOAT_EQ(popup->GetRenderOpacity(), 0.5f);
  manager->Tick(0.5f);
  EXPECT_EQ(manager->PopupQueue.Num(), 0);
  EXPECT_FALSE(popup->IsOnScreen());
}

TEST_F(ScreenManagerPopupsTest, AModalPopupReplacesTheQueueStopsPlayPromptsAndIsDismissedByItsKey) {
  PopupWidget* plain = Show(u"Hint", 5.0f);
  PopupWidget* modal = Show(u"Wait", 3.0f, true, 2.0f, true);
  ASSERT_NE(modal, nullptr);
  EXPECT_FALSE(plain->IsOnScreen());
  ASSERT_EQ(manager->PopupQueue.Num(), 1);
  EXPECT_TRUE(IsGamePaused(hub));
  EXPECT_EQ(manager->PopupPaused, 1);
  EXPECT_EQ(manager->PopupQueue[0].RemainingTime, 0.0f) << "it waits for a key";

  for (int i = 0; i < 3; ++i) manager->Tick(0.5f);
  EXPECT_EQ(modal->Lines[0].View(), u"Wait");
  manager->Tick(0.5f);
  ASSERT_EQ(modal->Lines.Num(), 2);
  EXPECT_EQ(modal->Lines[1].View(), u"Press any key to continue");
  EXPECT_FLOAT_EQ(modal->GetRenderOpacity(), 1.0f) << "no fade while play is stopped";

  PressDismissKey();
  manager->Tick(0.0f);  // dismissed by now, in the world's frame or in this step
  EXPECT_FALSE(IsGamePaused(hub));
  EXPECT_EQ(manager->PopupPaused, 0);
  EXPECT_EQ(manager->PopupQueue[0].Keys.Num(), 0);
  manager->Tick(0.5f);
  EXPECT_FLOAT_EQ(modal->GetRenderOpacity(), 0.5f) << "fades once play runs";
}

// Stopping play, by freezing time or by pausing, halts the player's character and turns on both
// popup switches; the key that dismisses the popup turns them off again. A popup that cannot stop
// play (the game is paused already) leaves the character moving and the switches off.
TEST_F(ScreenManagerPopupsTest, StoppingPlayHaltsThePlayersCharacterAndSetsBothSwitchesUntilDismissed) {
  struct Case {
    const char* name;
    bool pauseGame;
    bool pausedBefore;
    bool stops;
  };
  const Case cases[] = {{"freeze", false, false, true}, {"pause", true, false, true}, {"cannot stop", true, true, false}};
  auto* character = test.Spawn<PlayerCharacterBase>();
  ASSERT_NE(character, nullptr);
  ASSERT_TRUE(control->Possess(character));
  CharacterMovementComponent* motion = character->GetCharacterMovement();
  ASSERT_NE(motion, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    motion->velocity = Vector3(300.0f, 0.0f, 0.0f);
    SetGamePaused(hub, c.pausedBefore);
    Show(u"Stop", 0.0f, true, 0.1f, c.pauseGame);
    EXPECT_EQ(motion->velocity.x, c.stops ? 0.0f : 300.0f);
    EXPECT_EQ(control->popupSwitchA, c.stops);
    EXPECT_EQ(control->popupSwitchB, c.stops);
    if (c.stops && c.pauseGame) {
      manager->Tick(0.1f);  // the prompt
      PressDismissKey();
      manager->Tick(0.0f);
      EXPECT_FALSE(control->popupSwitchA);
      EXPECT_FALSE(control->popupSwitchB);
      EXPECT_EQ(manager->PopupPaused, 0);
    }
    SetGamePaused(hub, false);
    SetWorldTimeScale(hub, 1.0f);
    control->SetSwitchA(false);
    control->SetSwitchB(false);
  }
}

TEST_F(ScreenManagerPopupsTest, AHeldKeyMustStayDownForTheHoldTime) {
  Show(u"Hold", 0.0f, true, 0.1f, false, 1.0f);
  EXPECT_EQ(GetWorldTimeScale(hub), 0.0f) << "frozen rather than paused";
  // Time stands still: the popups age by the application's frame delta.
  auto frozenTick = [&](float dt) {
    SetDeltaSeconds(dt);
    manager->Tick(0.0f);
  };
  frozenTick(0.1f);  // the prompt
  PressDismissKey();
  frozenTick(0.5f);
  EXPECT_FLOAT_EQ(manager->PopupQueue[0].HoldTime, 0.5f);
  SendDismissKey(InputEvent::Released);
  frozenTick(0.5f);
  EXPECT_FLOAT_EQ(manager->PopupQueue[0].HoldTime, 0.5f) << "released: the time held is kept";
  PressDismissKey();
  frozenTick(0.5f);
  EXPECT_EQ(manager->PopupQueue[0].Keys.Num(), 0);
  EXPECT_EQ(GetWorldTimeScale(hub), 1.0f);
  SetDeltaSeconds(0.0);
}

TEST_F(ScreenManagerPopupsTest, NothingShowsOrAgesUnderASideScreen) {
  Show(u"Hint", 2.0f);
  manager->SideScreen = CastObject<GameWidgetBase>(manager->MakeWidgetForFirstPlayer(GameWidgetBase::StaticClass()));
  EXPECT_EQ(Show(u"Other", 2.0f), nullptr);
  manager->Tick(1.0f);
  EXPECT_FLOAT_EQ(manager->PopupQueue[0].RemainingTime, 2.0f);
}

}  // namespace
