// The rules' one-second tick: when it runs, what it drains, the places that start and stop it,
// and the item holder.
#include <gtest/gtest.h>

#include "game/central/CharacterStateInfo.h"
#include "game/central/RunTick.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlayerControl.h"
#include "tests/game/screens/EffectRulesFixture.h"

namespace {

// A pawn that also answers as a CharacterStateInfo, so a test can switch the player's disabled
// state by setting Disabled between frames. The drain of the time budget depends on that answer.
class TestRunner : public Pawn, public CharacterStateInfo {
  GW_CLASS(TestRunner, Pawn)

 public:
  bool Disabled = false;
  bool IsCharacterDisabled() const override { return Disabled; }
};

struct TickFixture : EffectRulesFixture {
  TestRunner* runner = nullptr;
  // The runner is possessed before play begins, so the rules start with a player's character in
  // place. Both budgets are set to 10 after BeginPlay, and each test then changes only what it
  // needs.
  TickFixture() {
    LocalPlayer* player = world.world().CreateLocalPlayer(0);
    runner = world.Spawn<TestRunner>();
    player->GetPlayerControl()->Possess(runner);
    world.BeginPlay();
    row->TimeBudget = 10.0f;
    rules->TimeBudget = 10.0f;
  }
};

TEST(RunTickTest, AFlaggedRowWithoutAllowanceNeverTicks) {
  TickFixture f;
  f.row->Flagged = 1;
  f.row->Allowance = 0;
  StartTickTimer(f.rules);
  OnPlaceEntered(f.rules, WideText(u"Corridor"), nullptr);
  EXPECT_FALSE(f.rules->TickTimerActive);
  f.world.Tick(1.0f, 3);
  EXPECT_EQ(f.rules->TickCount, 0);

  // An allowance of 2 lasts two ticks. The third tick still counts but finds 0 and stops the
  // timer, so the fourth second adds nothing and TickCount ends at 3.
  f.row->Allowance = 2;
  StartTickTimer(f.rules);
  f.world.Tick(1.0f, 4);
  EXPECT_EQ(f.row->Allowance, 0);
  EXPECT_EQ(f.rules->TickCount, 3) << "the tick that finds no allowance left stops the timer";
  EXPECT_FALSE(f.rules->TickTimerActive);
}

TEST(RunTickTest, TheBudgetDrainsOneSecondPerTickOnlyWhileThePlayerIsDisabled) {
  TickFixture f;
  StartTickTimer(f.rules);
  ASSERT_TRUE(f.rules->TickTimerActive);
  // Eight frames of 0.25 s make two whole seconds, hence two ticks. The runner is not disabled
  // yet, so the budget stays at 10.
  f.world.Tick(0.25f, 8);
  EXPECT_EQ(f.rules->TickCount, 2);
  EXPECT_FLOAT_EQ(f.rules->TimeBudget, 10.0f);
  f.runner->Disabled = true;
  // Ticks missed within a long frame are caught up one by one: the count goes from 2 to 5 and the
  // budget from 10 to 7.
  f.world.Tick(3.0f);  // one long frame: three ticks
  EXPECT_EQ(f.rules->TickCount, 5);
  EXPECT_FLOAT_EQ(f.rules->TimeBudget, 7.0f);
}

TEST(RunTickTest, TheBudgetRunningOutTogglesTheHolderAndStopsTheTick) {
  TickFixture f;
  TestHeldItem* holder = f.Hold(1, 1);
  f.runner->Disabled = true;
  f.rules->TimeBudget = 2.0f;
  StartTickTimer(f.rules);
  // The budget of 2 reaches 0 after two seconds. The third second must not take it to -1, and the
  // holder is toggled once, not again on a later tick.
  f.world.Tick(1.0f, 3);
  EXPECT_FLOAT_EQ(f.rules->TimeBudget, 0.0f);
  EXPECT_EQ(holder->ToggledOff, 1);
  EXPECT_FALSE(f.rules->TickTimerActive);
}

TEST(RunTickTest, WithoutAHolderTheEmptyBudgetLeavesTheTickRunning) {
  TickFixture f;
  f.runner->Disabled = true;
  f.rules->TimeBudget = 2.0f;
  StartTickTimer(f.rules);
  // Nothing is held, so nothing ends the drain: four ticks take the budget from 2 to -2.
  f.world.Tick(1.0f, 4);
  EXPECT_TRUE(f.rules->TickTimerActive);
  EXPECT_EQ(f.rules->TickCount, 4);
  EXPECT_FLOAT_EQ(f.rules->TimeBudget, -2.0f);
}

TEST(RunTickTest, PlacesStartAndStopTheTick) {
  struct Case {
    const char16_t* name;
    bool runsAfter;
  } cases[] = {{u"Corridor", true}, {u"Safe_Shop_", false}, {u"Lobby", true}, {u"Great hall", true}};
  // Each name gets a fixture of its own, so a tick stopped by one place cannot affect the next
  // case.
  for (const Case& c : cases) {
    TickFixture f;
    StartTickTimer(f.rules);
    OnPlaceEntered(f.rules, WideText(c.name), nullptr);
    EXPECT_EQ(bool(f.rules->TickTimerActive), c.runsAfter) << "from a running tick: " << WideText(c.name).ToUtf8();
  }
  TickFixture f;
  OnPlaceEntered(f.rules, WideText(u"hall"), nullptr);
  EXPECT_FALSE(f.rules->TickTimerActive) << "the other keywords leave a stopped tick stopped";
  OnPlaceEntered(f.rules, WideText(u"Corridor"), nullptr);
  EXPECT_TRUE(f.rules->TickTimerActive);
}

TEST(RunTickTest, TheSameHolderAttachedTwiceBindsOnce) {
  TickFixture f;
  auto* first = CreateObject<TestHeldItem>(f.rules);
  auto* second = CreateObject<TestHeldItem>(f.rules);
  EXPECT_TRUE(AttachItem(f.rules, first));
  EXPECT_TRUE(AttachItem(f.rules, second));
  // Attaching the current holder again is refused before anything changes: its event keeps one
  // binding, and the previous holder is still the first item rather than the second.
  EXPECT_FALSE(AttachItem(f.rules, second));
  EXPECT_EQ(second->Event.Num(), 1);
  EXPECT_EQ(f.rules->PreviousHeldItem, first);
  EXPECT_EQ(f.rules->HeldItem, second);

  // On a flagged row the refused item is toggled off at once and gets no binding, so its events do
  // not reach the rules.
  f.row->Flagged = 1;
  auto* third = CreateObject<TestHeldItem>(f.rules);
  EXPECT_FALSE(AttachItem(f.rules, third)) << "flagged rows hold no item";
  EXPECT_EQ(third->ToggledOff, 1);
  EXPECT_EQ(third->Event.Num(), 0);
}

}  // namespace
