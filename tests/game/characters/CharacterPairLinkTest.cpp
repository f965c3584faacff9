/*
 * Checks the link that ties two characters together, from its start through its stepped meter to
 * its end. Starting one creates a link object that the other functions find through a global
 * getter, so one link exists at a time and the fixture removes what a test leaves behind. In state
 * 2 each step moves the meter by the growing decay and by reversals of the input axis, and
 * reaching an end of the range moves the link to state 3 or 4. Further tests cover how damage, the
 * global filter and the AI controller react to a link.
 */
#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/CharacterPairLink.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/framework/GameActorHazards.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/GlobalAcceptFilter.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/InputComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

class CharacterPairLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    creature = Spawn<AiControlledCharacter>(Vector3(-200.0f, 0.0f, 100.0f));
    player = Spawn<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f));
    hubWorld.BeginPlay();
  }
  // The link is reached through a global getter and not owned by the fixture, so one left standing
  // could carry over into the next test.
  void TearDown() override {
    if (CharacterPairLink* link = GetCharacterPairLink()) link->TearDown();
    level.Tick(0.02f);
  }
  template <class T>
  T* Spawn(const Vector3& at) {
    auto* c = level.Spawn<T>(Transform(at));
    // Keeps AI controllers from taking the character on their own, so it does not act by itself; a
    // test that needs a controller possesses the character explicitly.
    c->autoPossessAi = 0;
    return c;
  }
  // A started link with the decay held at zero, so a step changes the meter only by what the test
  // gives it.
  CharacterPairLink* StartStill(uint8_t playerMode) {
    // A start can be refused, so the result may be null and callers assert on it before use.
    StartCharacterPairLink(creature, player);
    CharacterPairLink* link = GetCharacterPairLink();
    if (!link) return nullptr;
    SetCharacterPairLinkState(2);
    link->PlayerMode = playerMode;
    // A step raises the rate by the increment before applying it. Starting one increment below
    // zero therefore gives -d + d = 0, and the meter loses nothing in that step.
    link->DecayRate = -PairLinkTuning::DecayIncrement;
    return link;
  }
  // One step without decay.
  static void StillStep(CharacterPairLink* link) {
    // Written again before each step: the step before left the rate at 0, and the next would raise
    // it to a full increment and start the decay.
    link->DecayRate = -PairLinkTuning::DecayIncrement;
    link->RunStep();
  }
  // Writes the value straight into the link's own axis binding, so the next step reads it without
  // input events having to be simulated.
  void SetAxis(CharacterPairLink* link, float value) {
    for (InputAxisBinding& binding : link->Input->AxisBindings())
      if (binding.axis == CharacterPairLink::StruggleAxisName()) binding.value = value;
  }

  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  PhysicsTestLevel& level = hubWorld.test;
  AiControlledCharacter* creature = nullptr;
  PlayerCharacterMain* player = nullptr;
};

}  // namespace

TEST_F(CharacterPairLinkTest, WithoutALinkNothingIsActiveAndTheStatusIsZero) {
  // Starts at a value the call must overwrite, so the 0 below proves that the output is written
  // even without a link.
  uint8_t out = 9;
  EXPECT_FALSE(IsCharacterPairLinkActive());
  EXPECT_EQ(GetCharacterPairLinkStatus(out), 0);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(GetCharacterPairLink(), nullptr);
  SetCharacterPairLinkState(2);  // nothing to change
  EndCharacterPairLink();
  EXPECT_EQ(GetCharacterPairLink(), nullptr);
}

TEST_F(CharacterPairLinkTest, AStartSeizesTheSecondAndTellsEveryHandler) {
  ScriptEventLog& events = GetScriptEventLog(player);
  events.Clear();
  // Possession comes before the start, because the link takes PlayerMode from whether the second
  // is an active main player and puts its input on this control's stack.
  ASSERT_TRUE(hubWorld.control->Possess(player));
  StartCharacterPairLink(creature, player);
  CharacterPairLink* link = GetCharacterPairLink();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->State, 1);
  EXPECT_TRUE(creature->PairedInLink);
  EXPECT_EQ(link->Meter, 0.5f);
  EXPECT_EQ(link->Gain, 1.0f);
  EXPECT_EQ(link->PlayerMode, 1) << "the second is an active main player";
  EXPECT_FLOAT_EQ(link->DecayRate, PairLinkTuning::DecayScale);
  EXPECT_FLOAT_EQ(player->PairLinkFactor, PairLinkTuning::PairingGrowth);
  EXPECT_EQ(player->PairLinkCount, 1);
  EXPECT_EQ(events.Count(GameCharacter::PairLinkStateChanged.Name(), player), 1);
  EXPECT_EQ(events.Count(GameCharacter::PairLinkStateChanged.Name(), creature), 1);
  EXPECT_EQ(events.Count(GameCharacter::PairLinkMeterShown.Name(), player), 1);
  uint8_t out = 0;
  // The status is its own code and not the state: the link is still in state 1 here while the
  // status reads 3.
  EXPECT_EQ(GetCharacterPairLinkStatus(out), 3);
  EXPECT_EQ(GetPairedCharacter(link, false), creature);
  EXPECT_EQ(GetPairedCharacter(link, true), player);
  EXPECT_TRUE(IsCharacterPairLinkMember(link, player));
  EXPECT_TRUE(IsAcceptedByGlobalFilter(creature)) << "the link spares its members";
  EXPECT_FALSE(IsAcceptedByGlobalFilter(link));
  bool onStack = false;
  for (InputComponent* input : hubWorld.control->GetInputStack()) onStack |= input == link->Input.Get();
  EXPECT_TRUE(onStack) << "the link takes the player's input";
  EXPECT_TRUE(link->Input->blockInput) << "and nothing below it hears that input";
}

TEST_F(CharacterPairLinkTest, ADisabledFirstHoldingTheScriptObjectOnlyMakesAnAltSecondReact) {
  auto* alt = Spawn<PlayerCharacterAlt>(Vector3(200.0f, 0.0f, 100.0f));
  auto* held = Spawn<GameCharacter>(Vector3(0.0f, 400.0f, 100.0f));
  struct Case {
    bool disabled;
    bool scriptObject;
    bool carrier;  // the carrier object is not the reference this test reads
    GameCharacter* second;
    bool refused;
  };
  // Refusal needs three things together: a disabled first, its ScriptObjectRef set, and an alt
  // character as the second. The first row has them all, and each other row lacks one. In the last
  // row the second is null, which still makes a link.
  const Case cases[] = {{true, true, false, alt, true},    {true, false, true, alt, false},
                        {false, true, false, alt, false},  {true, true, false, player, false},
                        {true, true, false, nullptr, false}};
  for (const Case& c : cases) {
    creature->IsDisabled = c.disabled;
    creature->ScriptObjectRef = c.scriptObject ? held : nullptr;
    creature->CarrierObject = c.carrier ? held : nullptr;
    ScriptEventLog& events = GetScriptEventLog(alt);
    events.Clear();
    StartCharacterPairLink(creature, c.second);
    EXPECT_EQ(GetCharacterPairLink() == nullptr, c.refused) << c.disabled << c.scriptObject << c.carrier;
    EXPECT_EQ(events.Count(GameCharacter::PairLinkReaction.Name(), alt), c.refused ? 1 : 0);
    if (CharacterPairLink* link = GetCharacterPairLink()) link->TearDown();
    level.Tick(0.02f);
  }
}

TEST_F(CharacterPairLinkTest, ActiveInEveryStateButNoneAndEnded) {
  struct Case {
    uint8_t state;
    bool active;
    bool linkKept;
  };
  // States 5 and 6 both remove the link at once, while 3 and 4 keep it and still count as active.
  const Case cases[] = {{1, true, true}, {2, true, true}, {3, true, true},
                        {4, true, true}, {5, false, false}, {6, false, false}};
  for (const Case& c : cases) {
    StartCharacterPairLink(creature, player);
    SetCharacterPairLinkState(c.state);
    EXPECT_EQ(GetCharacterPairLink() != nullptr, c.linkKept) << int(c.state);
    EXPECT_EQ(IsCharacterPairLinkActive(), c.active) << int(c.state);
    if (CharacterPairLink* link = GetCharacterPairLink()) link->TearDown();
  }
}

TEST_F(CharacterPairLinkTest, OnlyAReversalOfTheAxisAddsToTheMeter) {
  CharacterPairLink* link = StartStill(1);
  ASSERT_NE(link, nullptr);
  const float factor = PairLinkTuning::ReversalFactor * PairLinkTuning::StepSeconds;
  SetAxis(link, 1.0f);
  StillStep(link);
  EXPECT_FLOAT_EQ(link->Meter, 0.5f) << "the first value has nothing to reverse";
  StillStep(link);
  EXPECT_FLOAT_EQ(link->Meter, 0.5f) << "a steady axis adds nothing";
  SetAxis(link, -0.5f);
  StillStep(link);
  EXPECT_FLOAT_EQ(link->Meter, 0.5f + 0.5f * factor) << "in proportion to the new value";
  // The reversal to -0.5 added 0.5 * factor, going by size and not by sign. This one back to 1.0
  // adds 1.0 * factor, which makes 1.5 * factor in all.
  SetAxis(link, 1.0f);
  StillStep(link);
  EXPECT_FLOAT_EQ(link->Meter, 0.5f + 1.5f * factor);
}

TEST_F(CharacterPairLinkTest, TheMeterStaysInItsRangeAndItsEndsGiveThreeAndFour) {
  struct Case {
    float meter;
    uint8_t state;
    float shown;
  };
  // A value past either end is brought back to that end: MeterMax + 2 becomes MeterMax with state
  // 3, and -1 becomes 0 with state 4. Both ends clear PairedInLink on the creature although the
  // link stays active. At 0.5 the step changes nothing, as the decay is held at zero.
  const Case cases[] = {{PairLinkTuning::MeterMax, 3, PairLinkTuning::MeterMax},
                        {PairLinkTuning::MeterMax + 2.0f, 3, PairLinkTuning::MeterMax},
                        {0.0f, 4, 0.0f},
                        {-1.0f, 4, 0.0f},
                        {0.5f, 2, 0.5f}};
  for (const Case& c : cases) {
    CharacterPairLink* link = StartStill(0);
    ASSERT_NE(link, nullptr);
    link->Meter = c.meter;
    link->RunStep();
    EXPECT_EQ(link->Meter, c.shown) << c.meter;
    EXPECT_EQ(link->State, c.state) << c.meter;
    EXPECT_EQ(creature->PairedInLink, c.state == 2) << c.meter;
    EXPECT_TRUE(IsCharacterPairLinkActive());
    link->TearDown();
  }
}

TEST_F(CharacterPairLinkTest, TheDecayGrowsEachStepAndAPauseHoldsIt) {
  StartCharacterPairLink(creature, player);
  CharacterPairLink* link = GetCharacterPairLink();
  ASSERT_NE(link, nullptr);
  link->PlayerMode = 0;
  link->Tick(0.02f);
  EXPECT_EQ(link->Meter, 0.5f) << "no step before state 2";
  SetCharacterPairLinkState(2);
  SetCharacterPairLinkPaused(true);
  link->Tick(0.02f);
  EXPECT_EQ(link->Meter, 0.5f);
  SetCharacterPairLinkPaused(false);
  // Read after the pause, so the comparison below covers exactly one step. The 0.01 s tick runs
  // that step, and the 0.005 s tick after it is too short for another.
  const float rate = link->DecayRate;
  link->Tick(0.01f);
  EXPECT_FLOAT_EQ(link->DecayRate, rate + PairLinkTuning::DecayIncrement);
  EXPECT_LT(link->Meter, 0.5f);
  const float meter = link->Meter;
  link->Tick(0.005f);
  EXPECT_EQ(link->Meter, meter) << "the next step waits for its 0.02 s";
}

TEST_F(CharacterPairLinkTest, ASecondStartEndsTheFirstLink) {
  auto* other = Spawn<AiControlledCharacter>(Vector3(200.0f, 0.0f, 100.0f));
  StartCharacterPairLink(creature, player);
  CharacterPairLink* first = GetCharacterPairLink();
  ASSERT_NE(first, nullptr);
  // Taken before the second start, which ends the first link. Afterwards the pointer only serves
  // for comparison with the entries on the stack.
  InputComponent* firstInput = first->Input.Get();
  StartCharacterPairLink(other, player);
  CharacterPairLink* second = GetCharacterPairLink();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(first->IsPendingKill());
  for (InputComponent* input : hubWorld.control->GetInputStack()) EXPECT_NE(input, firstInput);
  // The count goes up with each start and is not taken back when a link ends.
  EXPECT_EQ(player->PairLinkCount, 2);
}

TEST_F(CharacterPairLinkTest, EndingTheLinkHitsBothCharactersAndLeavesNoLink) {
  ScriptEventLog& events = GetScriptEventLog(player);
  StartCharacterPairLink(creature, player);
  // Cleared after the start, which raises the same event, so the count below comes from the ending
  // alone.
  events.Clear();
  EndCharacterPairLink();
  EXPECT_LE(player->Health, 0.0f);
  EXPECT_LE(creature->Health, 0.0f);
  EXPECT_FALSE(creature->PairedInLink);
  EXPECT_EQ(GetCharacterPairLink(), nullptr);
  EXPECT_FALSE(IsCharacterPairLinkActive());
  EXPECT_FALSE(IsAcceptedByGlobalFilter(player));
  EXPECT_GE(events.Count(GameCharacter::PairLinkStateChanged.Name(), player), 1);
}

TEST_F(CharacterPairLinkTest, AHazardHittingALinkedCharacterEndsTheLinkInsteadOfHurting) {
  // Stands well away from the characters and serves only as the causer handed to TakeDamage, so no
  // contact of its own interferes.
  auto* hazard = level.Spawn<ContactHazard>(Transform(Vector3(500.0f, 0.0f, 100.0f)));
  auto* stranger = level.Spawn<AiControlledCharacter>(Transform(Vector3(0.0f, 500.0f, 100.0f)));
  StartCharacterPairLink(creature, player);
  ASSERT_NE(GetCharacterPairLink(), nullptr);
  DamageEvent event;
  // Any other causer hurts a linked character as usual and leaves the link standing.
  const float before = player->Health;
  EXPECT_GT(player->TakeDamage(1.0f, event, nullptr, stranger), 0.0f);
  EXPECT_LT(player->Health, before);
  ASSERT_NE(GetCharacterPairLink(), nullptr);
  // A character outside the link takes the hazard's hit; the link stays.
  EXPECT_GT(stranger->TakeDamage(1.0f, event, nullptr, hazard), 0.0f);
  ASSERT_NE(GetCharacterPairLink(), nullptr);
  // The hazard on a member: the intake answers 0 and the link is ended.
  EXPECT_EQ(creature->TakeDamage(1.0f, event, nullptr, hazard), 0.0f);
  EXPECT_EQ(GetCharacterPairLink(), nullptr);
  EXPECT_FALSE(creature->PairedInLink);
}

TEST_F(CharacterPairLinkTest, TheCreatureIsFreeForALinkOnlyWhenNothingHoldsIt) {
  EXPECT_FALSE(creature->IsFreeForPairLink()) << "save flag 8 is clear";
  // From here on one condition at a time is broken: held, already linked, no health. The hold and
  // the link are undone before the next check, so each refusal has a single cause.
  AddSaveFlagValue(GetGameStateManager(hubWorld.hub)->GetSaveData()->Options.Flags, 8, true);
  EXPECT_TRUE(creature->IsFreeForPairLink());
  creature->IsHeld = true;
  EXPECT_FALSE(creature->IsFreeForPairLink());
  creature->IsHeld = false;
  // The creature is the second here and not the first as in most tests, so membership in either
  // place has to count.
  StartCharacterPairLink(player, creature);
  EXPECT_FALSE(creature->IsFreeForPairLink()) << "it is in the link";
  GetCharacterPairLink()->TearDown();
  creature->Health = 0.0f;
  EXPECT_FALSE(creature->IsFreeForPairLink());
}

TEST_F(CharacterPairLinkTest, TheControllerDoesNotActWhileALinkIsActive) {
  auto* controller = level.world().CreateActor<CharacterAiController>();
  ASSERT_TRUE(controller->Possess(creature));
  ASSERT_TRUE(hubWorld.control->Possess(player));
  controller->TimeSinceSensedPlayer = 0.0f;
  // Puts the player's last link ten seconds before time zero, so the wait between links has passed
  // and only an active link can stop the controller later.
  player->LastLinkTime = -10.0f;
  ASSERT_TRUE(controller->CanActOnTarget());
  controller->StartPairLinkWithTarget();
  CharacterPairLink* link = GetCharacterPairLink();
  ASSERT_NE(link, nullptr);
  // The controller's target becomes the first and its own character the second.
  EXPECT_EQ(link->First.Get(), player);
  EXPECT_EQ(link->Second.Get(), creature);
  EXPECT_FALSE(controller->CanActOnTarget());
  // State 6 removes the link, so the refusal below cannot come from an active one. It comes from
  // LastLinkTime, which the start renewed; setting it back to -10 lets the controller act again.
  SetCharacterPairLinkState(6);
  EXPECT_FALSE(controller->CanActOnTarget()) << "the link's start is too recent";
  player->LastLinkTime = -10.0f;
  EXPECT_TRUE(controller->CanActOnTarget());
}
