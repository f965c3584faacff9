/*
 * Exercises the main player's kinds, counter, actions and charge meter, and what happens to it
 * when a player takes control or it is caught at a station. The tests of plain rules work on a
 * bare object, while those that need play, ticks or possession use a fixture with a level and a
 * local control. Kinds are bits in a 32-bit set: they are drawn at the start of play, held as
 * pending, and written to the save data when a player takes the character. The meter moves through
 * ChargeMode, and each tick changes its level and the motion speed. State that the start of play
 * reads must be set before play begins.
 */
#include "game/characters/PlayerCharacterMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/central/RunRules.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/framework/OperatedStation.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Each step clears the lowest set bit, so the loop runs once per bit: binary 1010 becomes 1000,
// then 0, which counts 2.
int CountBits(uint32_t set) {
  int n = 0;
  for (; set; set &= set - 1) ++n;
  return n;
}

// Spawn(false) leaves play unstarted, so a test can set the fields that the start of play reads.
// level and control point into hubWorld and must stay declared after it.
class PlayerCharacterMainTest : public ::testing::Test {
 protected:
  PlayerCharacterMain* Spawn(bool beginPlay = true) {
    auto* character = level.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
    if (beginPlay && !level.world().HasBegunPlay()) level.BeginPlay();
    return character;
  }
  float SpeedFactor(PlayerCharacterMain* c) { return c->GetCachedMotionComponent()->MotionSpeedFactor; }

  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  PhysicsTestLevel& level = hubWorld.test;
  LocalPlayerControl* control = hubWorld.control;
};

}  // namespace

TEST(PlayerCharacterMainKinds, KindBitTestsTakeAnyByteAndBit31AndAboveReadFalse) {
  PlayerCharacterMain& c = *CreateObject<PlayerCharacterMain>();
  // With all bits set, a false answer can only come from the range test. That test is needed
  // because shifting a 32-bit value by 32 or more is undefined in C++.
  c.SelectedKinds = 0xFFFFFFFFu;
  c.PendingKinds = 0xFFFFFFFFu;
  for (int n = 0; n < 256; ++n) {
    const bool expected = n < 31;
    EXPECT_EQ(c.HasSelectedKind(static_cast<uint8_t>(n)), expected) << n;
    EXPECT_EQ(c.HasPendingKind(static_cast<uint8_t>(n)), expected) << n;
  }
  // Kind 12 is set but lies outside the listed range, so the list holds 3 and 10 in ascending
  // order.
  c.SelectedKinds = (1u << 3) | (1u << 10) | (1u << 12);
  const DynamicArray<uint8_t> list = c.GetSelectedKindList();
  ASSERT_EQ(list.Num(), 2) << "only kinds 0 to 10 are listed";
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[1], 10);
}

TEST(PlayerCharacterMainKinds, DefaultWeightsChooseAtMostFiveKindsAndNeverKindNine) {
  PlayerCharacterMain& main = *CreateObject<PlayerCharacterMain>();
  int most = 0;
  uint32_t seen = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    // Fixed seeds make all 400 draws repeatable. The set is cleared before each draw, so the count
    // belongs to that draw alone.
    PlatformSrand(seed);
    main.SelectedKinds = 0;
    main.SelectKinds();
    EXPECT_EQ(main.SelectedKinds & (1u << 9), 0u) << seed;
    EXPECT_EQ(main.SelectedKinds >> 11, 0u) << seed;
    most = std::max(most, CountBits(main.SelectedKinds));
    seen |= main.SelectedKinds;
  }
  EXPECT_LE(most, 5);
  EXPECT_GE(most, 3) << "the draw is not stuck at few kinds";
  // 0x7FF covers kinds 0 to 10, and taking out bit 9 leaves 0x5FF. The union over all seeds must
  // match it exactly.
  EXPECT_EQ(seen, 0x7FFu & ~(1u << 9)) << "every other kind turns up";

  // A kind without an entry is never chosen.
  PlayerCharacterMain& c = *CreateObject<PlayerCharacterMain>();
  // The random sequence is not reseeded here. The result must not depend on it, because kind 4 has
  // a weight that is certain to be taken and the others have no entry.
  c.KindWeights.Weights.Empty();
  AddKeyedFlagValue(c.KindWeights.Weights, 4, 2.0f);
  c.SelectKinds();
  EXPECT_EQ(c.SelectedKinds, 1u << 4);
}

TEST_F(PlayerCharacterMainTest, KindsAreChosenAtStartOfPlayOnlyWhenEnabledAndNothingIsPending) {
  struct Case {
    const char* what;
    bool disabled;
    int32_t mode;
    uint32_t pending;
    bool chosen;
  };
  const Case cases[] = {Case{"plain", false, 1, 0, true}, Case{"disabled", true, 1, 0, false},
                        Case{"mode 0", false, 0, 0, false}, Case{"pending", false, 1, 2, false}};
  // Keeps the order of the cases, so the same index finds both the character and its expectation
  // after the one shared start of play.
  std::vector<PlayerCharacterMain*> characters;
  for (const Case& k : cases) {
    auto* c = Spawn(false);
    c->IsDisabled = k.disabled;
    c->KindWeights.WeightMode = k.mode;
    // The value 2 is the bit of kind 1. Any pending kind is meant to block the draw, so one is
    // enough.
    c->PendingKinds = k.pending;
    for (uint8_t key = 0; key <= 10; ++key) AddKeyedFlagValue(c->KindWeights.Weights, key, 2.0f);  // always taken
    characters.push_back(c);
  }
  level.BeginPlay();
  for (size_t i = 0; i < characters.size(); ++i) {
    EXPECT_EQ(characters[i]->SelectedKinds != 0, cases[i].chosen) << cases[i].what;
    // The overlay is made in every case, independent of whether kinds are drawn.
    EXPECT_TRUE(characters[i]->ChargeOverlay) << cases[i].what;
  }
}

TEST(PlayerCharacterMainCounter, TheCounterStaysWithinZeroAndThree) {
  struct Case {
    int32_t delta;
    int32_t result;
  };
  // Starting from 1, a delta of 5 would give 6 and stops at 3, and -5 would give -4 and stops at
  // 0. A fresh object per case keeps the results apart.
  for (const Case k : {Case{-5, 0}, Case{5, 3}, Case{1, 2}, Case{-1, 0}, Case{0, 1}}) {
    PlayerCharacterMain& c = *CreateObject<PlayerCharacterMain>();
    EXPECT_EQ(c.ClampedCounter, 1);
    c.AddClampedCounter(k.delta);
    EXPECT_EQ(c.ClampedCounter, k.result) << k.delta;
  }
}

TEST(PlayerCharacterMainActing, ADisabledCharacterGrantsKindOneAndKindTwoWhileTheCounterLasts) {
  PlayerCharacterMain& c = *CreateObject<PlayerCharacterMain>();
  EXPECT_FALSE(c.TryAction(1)) << "enabled: nothing to use";
  c.IsDisabled = true;
  EXPECT_TRUE(c.TryAction(1));
  EXPECT_TRUE(c.TryAction(2));
  EXPECT_FALSE(c.TryAction(3));
  // An empty counter refuses kind 2 only. Kind 1 stays available because it depends on the
  // disabled flag alone.
  c.ClampedCounter = 0;
  EXPECT_FALSE(c.TryAction(2));
  EXPECT_TRUE(c.TryAction(1));
}

TEST_F(PlayerCharacterMainTest, AFullChargeMeterKillsThePlayersCharacterAndTheControlRecordsIt) {
  ASSERT_NE(control, nullptr);
  auto* c = Spawn();
  ASSERT_TRUE(control->Possess(c));
  c->SetChargeMode(1);
  level.Tick(1.0f);  // the level grows by dt / 10
  EXPECT_NEAR(c->GetChargeLevel(), 0.1f, 1e-4f);
  // The factor is one minus the level: 1 - 0.1 = 0.9.
  EXPECT_NEAR(SpeedFactor(c), 0.9f, 1e-4f) << "the meter slows the character";
  // About nine more steps of 0.1 fill the meter. The bound of 12 leaves room for rounding and
  // still ends the loop if the character never dies.
  for (int frame = 0; frame < 12 && c->IsAlive(); ++frame) level.Tick(1.0f);
  EXPECT_FALSE(c->IsAlive());
  EXPECT_EQ(c->ChargeMode, 3);
  EXPECT_EQ(c->GetChargeLevel(), 0.0f) << "the meter is reset";
  EXPECT_FALSE(c->MovementStatActive);
  bool recorded = false;
  for (const auto& dead : control->DeadCharacters) recorded |= dead.Get() == c;
  EXPECT_TRUE(recorded);
}

TEST_F(PlayerCharacterMainTest, HeldOrWithoutAPlayersControlTheFullMeterSparesTheCharacter) {
  auto* held = Spawn();
  held->IsHeld = true;
  held->SetChargeMode(1);
  // 0.99 plus 0.5 / 10 would be 1.04, so the next tick is sure to reach the full mark. A held
  // character is then put back to ChargeHeldLevel and stays in mode 1.
  GameCharacter::SetClampedLevel(held->ChargeOverlay.Get(), 0.99f);
  level.Tick(0.5f);
  EXPECT_EQ(held->ChargeMode, 1);
  EXPECT_FLOAT_EQ(held->GetChargeLevel(), MainPlayerTuning::ChargeHeldLevel);
  EXPECT_TRUE(held->IsAlive());

  auto* loose = Spawn();  // no controller
  ScriptEventLog& events = GetScriptEventLog(loose);
  events.Clear();
  loose->SetChargeMode(1);
  GameCharacter::SetClampedLevel(loose->ChargeOverlay.Get(), 0.5f);
  loose->SetChargeMode(3);
  EXPECT_TRUE(loose->IsAlive()) << "no damage without a player's control";
  EXPECT_EQ(loose->GetChargeLevel(), 0.0f);
  EXPECT_EQ(SpeedFactor(loose), 1.0f);
  // One event for each of the two mode changes, to 1 and to 3.
  EXPECT_EQ(events.Count(NameValue("ChargeModeChanged"), loose), 2);
}

TEST_F(PlayerCharacterMainTest, AnEmptyFallingMeterGoesIdleOnTheNextFrame) {
  auto* c = Spawn();
  ScriptEventLog& events = GetScriptEventLog(c);
  c->SetChargeMode(1);
  level.Tick(1.0f);
  EXPECT_NEAR(c->GetChargeLevel(), 0.1f, 1e-4f);
  c->SetChargeMode(2);
  // Cleared after the change to mode 2, so the single event counted at the end is the change to
  // idle.
  events.Clear();
  level.Tick(0.2f);  // 0.1 - 0.2 x 0.25 = 0.05
  EXPECT_NEAR(c->GetChargeLevel(), 0.05f, 1e-4f);
  // 0.05 - 0.3 x 0.25 is below zero and stops at 0. The mode is still 2 in this frame, as the
  // empty meter is noticed only at the next tick.
  level.Tick(0.3f);
  EXPECT_EQ(c->GetChargeLevel(), 0.0f);
  EXPECT_EQ(c->ChargeMode, 2);
  level.Tick(0.2f);
  EXPECT_EQ(c->ChargeMode, 0);
  EXPECT_EQ(SpeedFactor(c), 1.0f);
  EXPECT_EQ(events.Count(NameValue("ChargeModeChanged"), c), 1);
}

TEST_F(PlayerCharacterMainTest, ThePlayersControlWakesTheCharacterAndInARunLevelSetsTheAltsTargetable) {
  ASSERT_NE(control, nullptr);
  level.world().SetRulesObject(level.Spawn<RunRules>());
  auto* alt = level.Spawn<PlayerCharacterAlt>(Transform(Vector3(500.0f, 0.0f, 100.0f)));
  auto* c = Spawn(false);
  c->StartsInactive = true;
  c->IsDisabled = true;
  level.BeginPlay();
  EXPECT_FALSE(c->MovementStatActive) << "starts inactive";
  // Cleared after play has begun, so finding it set later proves that the possession did it.
  alt->IsTargetable = false;
  ASSERT_TRUE(control->Possess(c));
  EXPECT_TRUE(c->HasBeenMet);
  EXPECT_FALSE(c->StartsInactive);
  EXPECT_TRUE(alt->IsTargetable) << "the disabled main player's Alt characters may be targeted";
}

TEST(PlayerCharacterMainKinds, KindOfObjectMatchesTheNamePartWithoutCaseFirstEntryFirst) {
  PlayerCharacterMain& c = *CreateObject<PlayerCharacterMain>();
  c.KindNames.Add({3, WideText(u"Crates :: Crate")});
  c.KindNames.Add({5, WideText(u"barrel")});
  c.KindNames.Add({7, WideText(u"More :: CRATE")});
  struct Case {
    const char* name;
    uint8_t kind;
  };
  // Only the text after the separator counts, or the whole text where there is none. "crate" fits
  // entries 3 and 7 and gets 3, the earlier one. "Crates" is only the part before the separator,
  // so it gets 11, one past the last kind, which means no match.
  for (const Case& test : {Case{"crate", 3}, Case{"Barrel", 5}, Case{"Crates", 11}, Case{"Crate :: x", 11}}) {
    ObjectBase* object = CreateObject<ObjectBase>(nullptr, NameValue(test.name));
    EXPECT_EQ(c.KindOfObject(object), test.kind) << test.name;
  }
  EXPECT_EQ(c.KindOfObject(nullptr), 11);
}

TEST_F(PlayerCharacterMainTest, ThePlayersControlCommitsOnlyThePendingKindsNotYetRecorded) {
  ASSERT_NE(control, nullptr);
  GameStateManager* manager = GetGameStateManager(hubWorld.hub);
  ASSERT_NE(manager, nullptr);
  TwoTrackProgressRecord& progress = manager->GetSaveData()->TrackProgress;
  AddTrackName(progress, PlayerCharacterMain::PendingKindName(2));
  auto* c = Spawn();
  // Bits 0, 2 and 4 give 21. Possession records kinds 0 and 4 and leaves 4, the bit of kind 2.
  c->PendingKinds = (1u << 0) | (1u << 2) | (1u << 4);
  ASSERT_TRUE(control->Possess(c));
  EXPECT_EQ(c->PendingKinds, 1u << 2) << "a kind recorded before stays pending";
  EXPECT_TRUE(HasTrackName(progress, PlayerCharacterMain::PendingKindName(0)));
  EXPECT_TRUE(HasTrackName(progress, PlayerCharacterMain::PendingKindName(4)));
  EXPECT_FALSE(HasTrackName(progress, PlayerCharacterMain::PendingKindName(1)));

  // Nothing new: no save is asked for.
  manager->SaveNow();
  c->CommitPendingKinds();
  EXPECT_FALSE(manager->IsSavePending());
  EXPECT_EQ(c->PendingKinds, 1u << 2);
}

TEST_F(PlayerCharacterMainTest, CaughtAtAStationTheCharacterIsLetGoByIt) {
  // Possessed before play begins, so the character already has its player when the level starts.
  PlayerCharacterMain* c = Spawn(false);
  ASSERT_TRUE(control->Possess(c));
  hubWorld.BeginPlay();
  auto* station = level.Spawn<OperatedStation>(Transform(Vector3(300.0f, 0.0f, 50.0f)));
  station->ActivateWithDelay(c);
  // Completes the delayed activation directly, without ticking through the delay. Only then is the
  // station linked as UsedActor and ready.
  station->SeatReady();
  ASSERT_EQ(c->UsedActor.Get(), station);
  ASSERT_TRUE(station->StationReady);
  c->BeginHeldState(false, nullptr);
  EXPECT_EQ(station->UserCaught, 0) << "only a hold lets go";
  c->BeginHeldState(true, nullptr);
  EXPECT_EQ(station->UserCaught, 1);
  // Being caught is marked at once, but the station gives up its ready state over time, so the
  // clock has to advance.
  level.Tick(1.5f);
  EXPECT_FALSE(station->StationReady);
}
