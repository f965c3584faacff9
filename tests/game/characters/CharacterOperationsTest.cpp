/*
 * Checks operations of the player characters: grading a hit, the reaction countdown, the gauge and
 * status effects, the look-at target, trigger zones and the return to the start after losing the
 * ground. The tests call an operation directly, then read the character's public fields and the
 * counts in its script event log. Where events are counted, the log is cleared after the spawn, so
 * that only the calls under test add to it.
 */
#include <gtest/gtest.h>

#include "game/characters/CharacterDamageTypes.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterVariantA.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Level.h"
#include "runtime/world/TriggerZone.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

class CharacterOperationsTest : public ::testing::Test {
 protected:
  // Begins play with the first spawn only, so further characters can be added to a world that is
  // already running.
  PlayerCharacterMain* Spawn() {
    auto* c = level.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
    if (!level.world().HasBegunPlay()) level.BeginPlay();
    return c;
  }
  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  // Has to stay declared after hubWorld, because members are initialised in order and this refers
  // into it.
  PhysicsTestLevel& level = hubWorld.test;
};

}  // namespace

TEST_F(CharacterOperationsTest, AHitIsGradedByItsImpulseWithTheStrictTestAtTheSecondThreshold) {
  using namespace CharacterTuning;
  auto* c = Spawn();
  struct Case {
    float impulse;
    uint8_t grade;
  };
  // An impulse equal to HitGradeT1 already earns 5, but one equal to HitGradeT2 earns 3 and not 4,
  // so that comparison is a plain greater-than. The lower limits count as reached again: 0.5 gives
  // 3 and HitGradeT4 gives 2.
  for (const Case k : {Case{HitGradeT1, 5}, Case{HitGradeT1 - 0.01f, 4}, Case{HitGradeT2, 3}, Case{0.5f, 3},
                       Case{0.49f, 2}, Case{HitGradeT4, 2}, Case{0.0f, 1}}) {
    c->GradeHit(nullptr, k.impulse, 0);
    EXPECT_EQ(c->HitGrade, k.grade) << k.impulse;
  }
  c->GradeHit(nullptr, 100.0f, 2);
  EXPECT_EQ(c->HitGrade, 2) << "a given grade stands";
  // The 2 kept from the call before is what shows that an ignored hit stores no grade, not even
  // the lowest.
  c->IgnoreDamage = true;
  c->GradeHit(nullptr, 100.0f, 0);
  EXPECT_EQ(c->HitGrade, 2) << "ignored";
}

TEST_F(CharacterOperationsTest, OneReactionPerCountdownAndEveryCallRestartsIt) {
  auto* c = Spawn();
  ScriptEventLog& events = GetScriptEventLog(c);
  events.Clear();
  c->TriggerReactionCooldown(1);
  EXPECT_EQ(c->MarkerCountdown, 15.0f);
  level.Tick(5.0f);
  // After 5 of the 15 seconds this call puts the countdown back to full but raises no event,
  // because the first countdown was still running.
  c->TriggerReactionCooldown(2);
  EXPECT_EQ(c->MarkerCountdown, 15.0f);
  EXPECT_EQ(events.Count(GameCharacter::ReactionTriggered.Name(), c), 1);
}

TEST_F(CharacterOperationsTest, TheGaugeStatusStartsOnceAndSuppressionRemovesItWithOneEvent) {
  auto* c = Spawn();
  ScriptEventLog& events = GetScriptEventLog(c);
  events.Clear();
  ASSERT_TRUE(c->StartNumberedStatus(1));
  ASSERT_TRUE(c->GaugeActor);
  EXPECT_EQ(c->CharacterFlagBits & 1u, 1u);
  Actor* gauge = c->GaugeActor.Get();
  EXPECT_FALSE(c->StartNumberedStatus(1)) << "a gauge is already shown";
  EXPECT_EQ(c->GaugeActor.Get(), gauge);
  // The first call removes the gauge and raises the event; the second brings the same value, so
  // nothing changes and no event follows.
  c->SetGaugeSuppressed(0.5f);
  c->SetGaugeSuppressed(0.5f);
  EXPECT_EQ(events.Count(GameCharacter::GaugeSuppressionChanged.Name(), c), 1);
  EXPECT_FALSE(c->GaugeActor);
  EXPECT_FALSE(c->StartNumberedStatus(1)) << "none while suppressed";
  c->SetGaugeSuppressed(0.0f);
  ASSERT_TRUE(c->StartNumberedStatus(1));
  EXPECT_TRUE(c->EndNumberedStatus(1));
  EXPECT_FALSE(c->GaugeActor);
  EXPECT_FALSE(c->EndNumberedStatus(1)) << "no gauge left to end";
  // Ending status 1 depends on its gauge being there, whereas ending status 2 succeeds although it
  // was not started here.
  EXPECT_TRUE(c->EndNumberedStatus(2));
}

TEST_F(CharacterOperationsTest, StateLookAtAndTheCaughtStateFollowTheirRules) {
  auto* c = Spawn();
  c->SetCharacterState(3);
  EXPECT_EQ(c->CharacterState, 3);
  auto* untargeted = level.Spawn<UntargetedPlayerCharacter>(Transform(Vector3(300.0f, 0.0f, 100.0f)));
  untargeted->SetCharacterState(3);
  EXPECT_EQ(untargeted->CharacterState, 0) << "ignored for the untargeted player";

  c->SetLookAtTarget(untargeted, 2.0f, 0.0f);
  level.Tick(1.0f);
  EXPECT_EQ(c->LookAtTarget.Get(), untargeted) << "no duration: it stays";
  // The one-second tick runs past this 0.5 second duration, while the 0 given above set no end.
  c->SetLookAtTarget(untargeted, 2.0f, 0.5f);
  level.Tick(1.0f);
  EXPECT_FALSE(c->LookAtTarget) << "cleared by its timer";

  c->IsCaught = true;
  c->MovementStatActive = false;
  c->LeaveCaughtState();
  EXPECT_FALSE(c->IsCaught);
  EXPECT_TRUE(c->MovementStatActive);
}

TEST_F(CharacterOperationsTest, AStatusEffectRunsOneAtATimeAndARunningOneIsNotStartedAgain) {
  auto* c = Spawn();
  ScriptEventLog& events = GetScriptEventLog(c);
  events.Clear();
  const NameValue a("Dazed"), b("Frozen");
  c->StartStatusEffect(a, 2.0f, 0, nullptr);
  ASSERT_TRUE(c->SharedStateRecord);
  // Replacing an effect makes a new record instead of rewriting the shared one, so whoever holds
  // this reference still reads the old name.
  const auto first = c->SharedStateRecord;
  c->StartStatusEffect(a, 5.0f, 0, nullptr);
  EXPECT_EQ(c->SharedStateRecord, first) << "the running one with time left";
  EXPECT_EQ(events.Count(GameCharacter::StatusEffectStarted.Name(), c), 1);
  c->StartStatusEffect(b, 1.0f, 1, c);
  EXPECT_EQ(c->SharedStateRecord->Name, b);
  EXPECT_EQ(first->Name, a) << "a reader keeps the record it took";
  EXPECT_EQ(events.Count(GameCharacter::StatusEffectEnded.Name(), c), 1);
  EXPECT_EQ(events.Count(GameCharacter::StatusEffectStarted.Name(), c), 2);
  c->EndStatusEffect();
  c->StartStatusEffect(b, 0.0f, 0, nullptr);
  c->StartStatusEffect(b, 0.0f, 0, nullptr);
  // The starts add up to 4: the first effect once, the second once with time, then twice with a
  // duration of 0, which does not block its own restart.
  EXPECT_EQ(events.Count(GameCharacter::StatusEffectStarted.Name(), c), 4) << "one without time left starts again";
  c->EndStatusEffect();
  c->EndStatusEffect();
  EXPECT_FALSE(c->SharedStateRecord);
  // The ends add up to 4: the replacement, the explicit end, the restart and the first of the two
  // calls above; the second finds no record.
  EXPECT_EQ(events.Count(GameCharacter::StatusEffectEnded.Name(), c), 4) << "ending none raises nothing";

  ASSERT_TRUE(c->StartNumberedStatus(2));
  EXPECT_EQ(events.Count(GameCharacter::NumberedStatusTwoStarted.Name(), c), 1);
}

TEST_F(CharacterOperationsTest, AnImmuneClassHitStartsTheStalkersStatusEffectUnlessItIsHeld) {
  Spawn();
  auto* stalker = level.Spawn<PlayerCharacterVariantA>(Transform(Vector3(400.0f, 0.0f, 100.0f)));
  DamageEvent immune;
  immune.damageTypeClass = ImmuneClassDamageType::StaticClass();
  // The cases that start nothing come first, because an effect already running would hide their
  // result.
  stalker->IsHeld = 1;
  stalker->TakeDamage(1.0f, immune, nullptr, nullptr);
  EXPECT_FALSE(stalker->SharedStateRecord);
  stalker->IsHeld = 0;
  stalker->TakeDamage(1.0f, DamageEvent{}, nullptr, nullptr);
  EXPECT_FALSE(stalker->SharedStateRecord) << "another damage class";
  stalker->TakeDamage(1.0f, immune, nullptr, nullptr);
  ASSERT_TRUE(stalker->SharedStateRecord);
  EXPECT_EQ(stalker->SharedStateRecord->Name, GameCharacter::DamageStatusName());
  EXPECT_EQ(stalker->SharedStateRecord->DisablesControl, 1);
}

TEST_F(CharacterOperationsTest, TheCapsuleTakesATriggerZoneAsItsZoneUntilItLeavesIt) {
  level.AddFloor();
  auto* c = Spawn();
  auto* zone = level.Spawn<TriggerZone>(Transform(c->GetLocation()));
  zone->GetZoneBox()->SetBoxExtent(Vector3(200.0f, 200.0f, 200.0f));
  level.Tick(0.1f);
  EXPECT_EQ(c->ZoneActor.Get(), zone);
  c->OnZoneLeft(c);
  EXPECT_EQ(c->ZoneActor.Get(), zone) << "only a zone's leaving counts";
  zone->SetLocation(Vector3(0.0f, 5000.0f, 0.0f));
  level.Tick(0.1f);
  EXPECT_FALSE(c->ZoneActor);
}

TEST_F(CharacterOperationsTest, ACharacterLeftWithoutGroundByAGoneLevelReturnsToWhereItStarted) {
  level.AddFloor();
  auto* c = Spawn();
  level.Tick(0.1f);
  const Vector3 start = c->StartLocation;
  Level* gone = CreateObject<Level>(nullptr);
  const Vector3 away(8000.0f, 0.0f, 100.0f);
  struct Case {
    Level* level;
    bool local;
    Vector3 at;
    bool recovered;
  };
  // Only the first row brings the character back. The next three each change one thing: the
  // character's own level, local control, or a position already at the start. A null level is
  // refused too. In the start row the position equals StartLocation either way, which the expected
  // value allows for.
  for (const Case k : {Case{gone, false, away, true}, Case{c->GetLevel(), false, away, false},
                       Case{gone, true, away, false}, Case{gone, false, start, false}, Case{nullptr, false, away, false}}) {
    c->SetLocation(k.at);
    c->IsLocallyControlled = k.local;
    c->RecoverFromFall(k.level, &level.world());
    EXPECT_EQ(c->GetLocation() == start, k.recovered || k.at == start) << k.local << " " << k.at.x;
  }
  c->SetLocation(away);
  c->IsLocallyControlled = false;
  c->RecoverFromFall(gone, nullptr);
  EXPECT_EQ(c->GetLocation(), away) << "another world's level";
}
