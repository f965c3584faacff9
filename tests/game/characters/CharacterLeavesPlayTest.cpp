// How a character leaves play and takes control: the rules of a run react to the player's
// character's death, a kill of the player's own main character counts the run's character
// effects, a local player's character that leaves the world restarts the level, the parts of a
// main character answer a control assignment, the hurt loop blocks its holder, the hand starts
// from the holder's start classes, and a helper's arrival reaches both animation logics.
#include <gtest/gtest.h>

#include <string>

#include "game/central/LocalPlayerControl.h"
#include "game/central/RunRules.h"
#include "game/central/WorldHub.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/characters/ShapePartActorB.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/PartsActorD.h"
#include "game/screens/TimedEffectList.h"
#include "game/state/TimedEffectGoals.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/ChildActorComponent.h"
#include "runtime/world/Controller.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldCollisionInterface.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/characters/MotionTestCharacter.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// A character that counts its defeats.
class LeavingPlayCharacter : public GameCharacter {
  GW_CLASS(LeavingPlayCharacter, GameCharacter)
 public:
  void OnDefeated() override { ++defeats; }
  int defeats = 0;
};

}  // namespace

GW_DESCRIBE_CLASS(LeavingPlayCharacter, d) { (void)d; }

namespace {

class CharacterLeavesPlayTest : public ::testing::Test {
 protected:
  template <class T>
  T* Spawn(const Vector3& at = Vector3(0.0f, 0.0f, 100.0f)) {
    auto* c = level.Spawn<T>(Transform(at));
    if (!level.world().HasBegunPlay()) hubWorld.BeginPlay();
    return c;
  }
  RunRules* UseRunRules() {
    auto* rules = level.Spawn<RunRules>();
    level.world().SetRulesObject(rules);
    return rules;
  }
  int32_t Heard(const char* event, const ObjectBase* on) { return GetScriptEventLog(on).Count(NameValue(event), on); }

  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  PhysicsTestLevel& level = hubWorld.test;
  LocalPlayerControl* control = hubWorld.control;
};

// The player's character's death goes to the run's rules (whether a hit or a direct death ends
// it) and is a defeat only outside a run; a character of another controller is let go instead.
TEST_F(CharacterLeavesPlayTest, ThePlayersCharacterDeathGoesToTheRunsRulesAndIsADefeatOnlyOutsideARun) {
  struct Case {
    const char* name;
    bool run, byHit, local;
    int defeats;
    bool rulesHeard;
  } cases[] = {
      {"RunHit", true, true, true, 0, true},      {"RunDirect", true, false, true, 0, true},
      {"NoRunHit", false, true, true, 1, false},  {"NoRunDirect", false, false, true, 1, false},
      {"RunOtherController", true, true, false, 0, false},
  };
  for (const Case& k : cases) {
    RunRules* rules = k.run ? UseRunRules() : nullptr;
    if (!k.run) level.world().SetRulesObject(nullptr);
    if (rules) rules->RunActive = 1;  // the respawn waits on its timer
    auto* c = Spawn<LeavingPlayCharacter>();
    Controller* other = nullptr;
    if (k.local) {
      ASSERT_TRUE(control->Possess(c)) << k.name;
    } else {
      other = level.Spawn<Controller>();
      ASSERT_TRUE(other->Possess(c)) << k.name;
    }
    if (k.byHit) c->CharacterTakeDamage(c->MaxHealth * 2.0f, {}, nullptr, nullptr);
    else c->RunDeath();
    EXPECT_EQ(c->defeats, k.defeats) << k.name;
    if (rules) {
      EXPECT_EQ(rules->RespawnClass != nullptr, k.rulesHeard) << k.name;
    }
    if (other) {
      EXPECT_EQ(other->GetPawn(), nullptr) << k.name << ": the controller lets the body go";
    }
    control->Release();
    c->Destroy();
    level.Tick(0.01f);
  }
}

// A kill by the player's side in a run: a character that is not exempt is a row event; the
// player's own active main character counts the run's character effects instead; another exempt
// character counts neither.
TEST_F(CharacterLeavesPlayTest, AKilledActiveMainCharacterCountsTheRunsCharacterEffects) {
  RunRules* rules = UseRunRules();
  rules->EffectListClass = TimedEffectList::StaticClass();
  auto* list = CreateTimedEffectList(rules);
  rules->EffectList = list;
  auto* effect = CreateObject<CharacterCountingEffect>(rules);
  effect->Untimed = 1;
  list->Active.Add(effect);
  auto* killer = level.Spawn<PlayerControl>();
  struct Case {
    const char* name;
    ClassRecord* cls;
    bool disabled;
    int32_t effectCounts, rowEvents;
  } cases[] = {
      {"DisabledMain", PlayerCharacterMain::StaticClass(), true, 0, 1},
      {"OtherExempt", PlayerCharacterPlain::StaticClass(), false, 0, 0},
      {"ActiveMain", PlayerCharacterMain::StaticClass(), false, 1, 0},
  };
  for (const Case& k : cases) {
    const int32_t countBefore = effect->Count;
    const int32_t rowBefore = rules->GetLevelEventCountA();
    auto* c = CastObject<GameCharacter>(level.world().CreateActorAt(k.cls, Vector3(0.0f, 0.0f, 100.0f), Rotation{}));
    ASSERT_NE(c, nullptr) << k.name;
    if (!level.world().HasBegunPlay()) hubWorld.BeginPlay();
    c->IsDisabled = k.disabled;
    c->CharacterTakeDamage(c->MaxHealth * 2.0f, {}, killer, killer);
    EXPECT_EQ(effect->Count - countBefore, k.effectCounts) << k.name;
    EXPECT_EQ(rules->GetLevelEventCountA() - rowBefore, k.rowEvents) << k.name;
    c->Destroy();
    level.Tick(0.01f);
  }
}

// Below the kill height the runtime ends the character; when the local player's control had it,
// the level it was in starts again.
TEST_F(CharacterLeavesPlayTest, ALocalPlayersCharacterThatLeavesTheWorldRestartsTheLevel) {
  WorldHub* hub = hubWorld.hub;
  ASSERT_NE(hub, nullptr);
  std::u16string current = GetCurrentLevelName(&level.world(), true);
  const NameValue expected(current.empty() ? std::u16string_view(GameCharacter::kRestartFallbackLevel)
                                           : std::u16string_view(current));
  hubWorld.BeginPlay();
  level.Tick(0.05f, 20);  // the hub's own travel at the start is done
  for (const bool local : {false, true}) {
    auto* c = Spawn<LeavingPlayCharacter>();
    hub->LastTravelTarget = NameValue();
    auto* other = level.Spawn<Controller>();
    if (local) ASSERT_TRUE(control->Possess(c));
    else ASSERT_TRUE(other->Possess(c));
    const WeakObjectPtr<GameCharacter> watched(c);
    c->SetLocation(Vector3(0.0f, 0.0f, WorldCollisionInterface::kDefaultKillHeight - 500.0f));
    level.Tick(0.05f, 3);
    EXPECT_FALSE(watched) << local << ": the runtime ends the character";
    EXPECT_EQ(hub->LastTravelTarget, local ? expected : NameValue())
        << local << " " << hub->LastTravelTarget.ToText().ToUtf8();
    other->Destroy();
  }
}

// The main character's child-actor parts at a control assignment: the first tagged part marks
// the motion component and ends the walk; before it, for the local player's control, a prompt
// zone starts its check and a group's shapes stop colliding.
TEST_F(CharacterLeavesPlayTest, TheMainCharactersPartsAnswerTheLocalPlayersControlUpToTheFirstTaggedPart) {
  struct Case {
    const char* name;
    bool local, taggedFirst;
    bool zoneChecks, groupCollides, motionTagged;
  } cases[] = {
      {"Local", true, false, true, false, false},
      {"LocalTaggedFirst", true, true, false, true, true},
      {"OtherController", false, false, false, true, false},
      {"OtherTaggedFirst", false, true, false, true, true},
  };
  for (const Case& k : cases) {
    auto* c = Spawn<PlayerCharacterMain>();
    auto addPart = [&](const char* name, ClassRecord* cls, bool tagged) {
      auto* part = c->CreateComponent<ChildActorComponent>(NameValue(name));
      if (tagged) part->componentTags.Add(PlayerCharacterMain::MotionPartTag());
      part->childActorClass = cls;
      part->RegisterComponent();
      return part->GetChildActor();
    };
    if (k.taggedFirst) addPart("Marker", nullptr, true);
    auto* zone = CastObject<PartsActorD>(addPart("Zone", PartsActorD::StaticClass(), false));
    auto* group = CastObject<ShapePartActorB>(addPart("Group", ShapePartActorB::StaticClass(), false));
    ASSERT_NE(zone, nullptr) << k.name;
    ASSERT_NE(group, nullptr) << k.name;
    Controller* other = k.local ? nullptr : level.Spawn<Controller>();
    if (k.local) ASSERT_TRUE(control->Possess(c)) << k.name;
    else ASSERT_TRUE(other->Possess(c)) << k.name;
    TimerService* timers = GetWorldTimerService(c);
    ASSERT_NE(timers, nullptr);
    EXPECT_EQ(timers->TimerExists(zone->VisitorCheckTimer), k.zoneChecks) << k.name;
    EXPECT_EQ(group->RootPart->collisionEnabled, k.groupCollides) << k.name;
    CharacterMotionComponent* motion = c->GetCachedMotionComponent();
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->HasTag(PlayerCharacterMain::MotionPartTag()), k.motionTagged) << k.name;
    EXPECT_EQ(motion->PlayerSurfaceMode, k.local) << k.name << ": the player-controlled byte";
    control->Release();
    if (other) other->Destroy();
    c->Destroy();
    level.Tick(0.01f);
  }
}

// A main character the player takes over while it already stands in a prompt zone is the zone's
// visitor once the zone's check has run (no overlap begins for it).
TEST_F(CharacterLeavesPlayTest, APromptZoneFindsThePlayerAlreadyInsideAfterItsCheck) {
  auto* c = Spawn<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f));
  auto* zone = level.Spawn<PartsActorD>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
  level.Tick(0.01f);
  ASSERT_TRUE(control->Possess(c));
  EXPECT_FALSE(zone->Visitor) << "nobody entered";
  zone->StartVisitorCheck(0.1f);
  level.Tick(0.05f, 4);
  EXPECT_EQ(zone->Visitor.Get(), c);
}

// The hurt loop: a start blocks the holder (a pending target of nothing) and a stop frees it; the
// script hears of each only while an actor is held; a holder in a sequence refuses the start.
TEST_F(CharacterLeavesPlayTest, TheHurtLoopBlocksItsHolderAndTellsTheScriptWhileAnActorIsHeld) {
  auto* c = Spawn<PlayerCharacterPlain>();
  ASSERT_TRUE(control->Possess(c));
  auto* holder = CastObject<HeldObjectComponent>(c->HeldObjects);
  ASSERT_NE(holder, nullptr);
  auto* held = level.Spawn<HoldableActor>(Transform(Vector3(200.0f, 0.0f, 100.0f)));
  struct Case {
    const char* name;
    bool holding, holderBusy;
    bool starts;
    int32_t heard;
  } cases[] = {
      {"EmptyHand", false, false, true, 0},
      {"Holding", true, false, true, 2},
      {"HolderInASequence", false, true, false, 0},
  };
  for (const Case& k : cases) {
    if (k.holding) {
      holder->Take(held, false);
      holder->ShowStepMessages();
      ASSERT_EQ(holder->Held.Get(), held) << k.name;
    }
    if (k.holderBusy) holder->SetPendingTarget(held);
    const int32_t heardBefore = Heard("HurtLoopChanged", c);
    c->SetHurtLoopActive(1.0f);
    EXPECT_EQ(c->HurtLoop.hurtLoopActive != 0, k.starts) << k.name;
    EXPECT_TRUE(holder->HasPendingTarget) << k.name;
    EXPECT_EQ(holder->PendingTarget.Get(), k.starts ? nullptr : held) << k.name;
    c->SetHurtLoopActive(1.0f);  // held down: no second start
    c->SetHurtLoopActive(0.0f);
    EXPECT_EQ(c->HurtLoop.hurtLoopActive, 0) << k.name;
    EXPECT_EQ(holder->HasPendingTarget, !k.starts) << k.name << ": a stop frees the holder";
    EXPECT_EQ(Heard("HurtLoopChanged", c) - heardBefore, k.heard) << k.name;
    holder->ClearPendingTarget();
  }
  // The two answers the holding case raised: started, then stopped.
  std::string answers;
  for (const ScriptEventRecord& record : GetScriptEventLog(c).Entries())
    if (record.eventName == NameValue("HurtLoopChanged") && record.object.Get() == c && !record.parameters.empty())
      answers += record.parameters[0] ? '1' : '0';
  EXPECT_EQ(answers, "10");
}

// At the start of play the hand takes what the holder's start classes give.
TEST_F(CharacterLeavesPlayTest, TheHandStartsWithTheHoldersStartClass) {
  auto* c = level.Spawn<PlayerCharacterPlain>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
  auto* holder = CastObject<HeldObjectComponent>(c->HeldObjects);
  ASSERT_NE(holder, nullptr);
  holder->StartClasses = {HoldableActor::StaticClass()};
  hubWorld.BeginPlay();
  ASSERT_EQ(holder->Queue.Num(), 1);
  EXPECT_TRUE(CastObject<HoldableActor>(holder->Held.Get()));
}

// A helper's arrival raises the arrival event on the animation logic of each character, once for
// a character that is both; a character without the game's logic is passed by.
TEST_F(CharacterLeavesPlayTest, AHelpersArrivalReachesTheAnimationLogicOfBothCharacters) {
  auto* a = level.Spawn<MotionTestCharacter>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
  auto* b = level.Spawn<MotionTestCharacter>(Transform(Vector3(300.0f, 0.0f, 100.0f)));
  auto* plain = level.Spawn<MotionTestCharacter>(Transform(Vector3(600.0f, 0.0f, 100.0f)));
  CharacterAnimationLogic* logicA = a->UseAnimationLogic();
  CharacterAnimationLogic* logicB = b->UseAnimationLogic();
  ASSERT_NE(logicA, nullptr);
  ASSERT_NE(logicB, nullptr);
  const char* arrival = "RaiseAnimationLogicArrivalEvent";
  GameScriptLibrary::HandleHelperArrival(a, b);
  EXPECT_EQ(Heard(arrival, logicA), 1);
  EXPECT_EQ(Heard(arrival, logicB), 1);
  GameScriptLibrary::HandleHelperArrival(a, a);
  EXPECT_EQ(Heard(arrival, logicA), 2) << "the same character once";
  GameScriptLibrary::HandleHelperArrival(plain, nullptr);
  GameScriptLibrary::HandleHelperArrival(nullptr, b);
  EXPECT_EQ(Heard(arrival, logicA), 2);
  EXPECT_EQ(Heard(arrival, logicB), 2);
}

}  // namespace
