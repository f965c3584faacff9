/*
 * Puts game characters into a small physics level and follows them from construction through
 * changes of control, the movement stat and damage to death and the body coming to rest. A probe
 * subclass counts the hooks that are called, and passes on to the base where the real work must
 * still run. One fixture supplies the level, hub and save data; two derived ones add a floor with
 * dead bodies, or the game's own control for the local player. The tests write a character's
 * fields directly, then call a method or tick the level and read the result. The first spawn
 * through the fixture also begins play, so whatever must exist at that moment has to be set up
 * before it.
 */
#include "game/characters/GameCharacter.h"

#include "game/characters/LinkableCharacter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgramContext.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/GlobalNoticeList.h"
#include "game/central/RunRules.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterDamageTypes.h"
#include "game/characters/NpcControllerBase.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/ActorStateComponent.h"
#include "game/state/SaveFlagTable.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/ai/AiControl.h"
#include "runtime/audio/AudioComponent.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Counts the calls the tests look for.
class ProbeCharacter : public GameCharacter {
  GW_CLASS(ProbeCharacter, GameCharacter)
 public:
  // Counts and then runs the base step, so the character really ticks. TickHook below replaces its
  // base and only counts.
  void TickStep(float dt) override {
    ++tickSteps;
    GameCharacter::TickStep(dt);
  }
  void TickHook(float) override { ++tickHooks; }
  void OnGlobalNotice() override { ++notices; }
  void OnDefeated() override { ++defeats; }
  // This hook and the named-event one both note the component they were given, which lets a test
  // check who the sender was and not just the count.
  void OnStateComponentSignal(ObjectBase* component) override {
    ++signals;
    hookComponent = component;
  }
  void OnStateComponentNamedEvent(ObjectBase* component) override {
    ++namedEvents;
    hookComponent = component;
  }
  void EnterCaughtState() override { ++caughtStates; }
  void OnCatchPlacementDone() override {
    ++placementsDone;
    // The position is taken inside the callback, because later ticks could move the player before
    // the test looks.
    if (const Pawn* caught = GetWorld()->GetFirstLocalPlayerControl()->GetPawn()) placedAt = caught->GetLocation();
  }
  Vector3 placedAt;
  int notices = 0;
  int defeats = 0;
  int signals = 0;
  int namedEvents = 0;
  ObjectBase* hookComponent = nullptr;
  int caughtStates = 0;
  int placementsDone = 0;
  int tickSteps = 0;
  int tickHooks = 0;
  int runtimeHits = 0;

 protected:
  // Counts the hits that get as far as the runtime's intake. A count of zero therefore proves that
  // a hit was refused earlier, not merely reduced to nothing.
  float PassHitToRuntime(float damage, const DamageEvent& event, Actor* instigator, Actor* causer) override {
    ++runtimeHits;
    return GameCharacter::PassHitToRuntime(damage, event, instigator, causer);
  }
};

// Separates an exact class match from a match that includes subclasses. The damage scaling treats
// this type as ordinary, while the untargeted character treats it as lethal.
class DerivedLethalDamageType : public LethalDamageType {
  GW_CLASS(DerivedLethalDamageType, LethalDamageType)
};

class GameCharacterTest : public ::testing::Test {
 protected:
  // The class given here decides which control the local player gets in the hub's world.
  explicit GameCharacterTest(ClassRecord* controlClass = PlayerControl::StaticClass()) : hubWorld(controlClass) {}

  template <class T = ProbeCharacter>
  T* SpawnCharacter(const Vector3& at = Vector3(0.0f, 0.0f, 100.0f)) {
    auto* character = level.Spawn<T>(Transform(at));
    // Only the first character is spawned before play begins; later ones enter a running world. A
    // test that must prepare a character before its start of play has to spawn through the level
    // instead.
    if (!level.world().HasBegunPlay()) level.BeginPlay();
    return character;
  }

  // Save data reachable from the characters, with the given save flags set.
  GameSaveData& UseSaveData(std::initializer_list<uint8_t> flags = {}) {
    manager = GetGameStateManager(hubWorld.hub);
    // Flags are set here and none is cleared, so a table that calls this for each row should put
    // the rows with fewer flags first.
    for (uint8_t key : flags) AddSaveFlagValue(manager->GetSaveData()->Options.Flags, key, true);
    return *manager->GetSaveData();
  }

  // A mesh with the sockets, at heights relative to the mesh part (its origin is the capsule's
  // bottom).
  static void GiveMesh(GameCharacter& character, std::initializer_list<std::pair<const char*, Vector3>> sockets) {
    // The sockets are filled in before SetMesh, so the mesh component receives a complete asset.
    auto* asset = CreateObject<SkeletalMeshAsset>(&character);
    for (const auto& [name, at] : sockets) asset->sockets.emplace_back(NameValue(name), Transform(at));
    character.GetMesh()->SetMesh(asset);
  }

  // The hub gives the save data; the local player's control is a plain runtime one here.
  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  // Refers into hubWorld, so it must stay declared below it: members are initialised in
  // declaration order.
  PhysicsTestLevel& level = hubWorld.test;
  GameStateManager* manager = nullptr;
};

// A null type makes an ordinary hit without a damage type, which the tables below rely on.
DamageEvent OfType(ClassRecord* type) {
  DamageEvent event;
  event.damageTypeClass = type;
  return event;
}

TEST_F(GameCharacterTest, ConstructionGivesTheDefaultsAndTheNamedParts) {
  ProbeCharacter* c = SpawnCharacter();
  EXPECT_EQ(c->Health, 1000.0f);
  EXPECT_EQ(c->MaxHealth, 1000.0f);
  EXPECT_EQ(c->WalkSpeed, 510.0f);
  EXPECT_EQ(c->DefaultWalkSpeed, 510.0f);
  // No speed has been saved yet; the first possession by a player replaces the minus one.
  EXPECT_EQ(c->SavedMotionSpeed, -1.0f);
  EXPECT_EQ(c->MovementStatLimit, -1.0f);
  EXPECT_EQ(c->DamageMultiplier, 1.0f);
  EXPECT_EQ(c->RegenerationThreshold, 0.3f);
  EXPECT_EQ(c->MarkerCountdown, -1.0f);
  EXPECT_EQ(c->TuningFloatC, 100.0f);
  EXPECT_EQ(c->TurnRate, 45.0f);
  EXPECT_EQ(c->LookAtSpeed, 3.0f);
  EXPECT_TRUE(c->BodyFreezeOnRest && c->MovementStatActive && c->DeathTimerEnabled && c->ScriptFlagF);
  EXPECT_EQ(c->GetCapsuleComponent()->capsuleRadius, 42.0f);
  EXPECT_EQ(c->Tuning, CharacterTuningRecord{});
  EXPECT_EQ(c->Tuning.TuningD1, 5.0f);
  EXPECT_EQ(c->Tuning.TuningF3, 3.0f);
  ASSERT_NE(c->SensingComponent, nullptr);
  EXPECT_EQ(c->SensingComponent->SightRange, 1500.0f);
  EXPECT_EQ(c->SensingComponent->HearingRange, 500.0f);
  ASSERT_NE(c->ViewComponent, nullptr);
  EXPECT_EQ(c->ViewComponent->GetAttachParent(), c->GetCapsuleComponent());
  EXPECT_EQ(c->StateComponent->GetAttachParent(), c->GetRootComponent());
  // Without the mesh socket the socket-attached part hangs on the root, the view point is the
  // view component's.
  EXPECT_EQ(c->SocketAttachedComponent->GetAttachParent(), c->GetRootComponent());
  EXPECT_TRUE(c->GetViewPointLocation().Equals(c->ViewComponent->GetWorldLocation()));
  ASSERT_NE(c->DamageOverlay, nullptr);
  EXPECT_EQ(c->DamageOverlay->Level, 0.0f);
}

TEST_F(GameCharacterTest, PointNamesAndTheMovementSwitchReachTheAnimationLogic) {
  ProbeCharacter* c = SpawnCharacter();
  const NameValue hand("Hand"), tail("Tail");
  EXPECT_FALSE(c->HasAnimationPointName(hand)) << "no animation logic yet";
  auto* asset = CreateObject<SkeletalMeshAsset>(c);
  asset->sockets.emplace_back(hand, Transform());
  // The logic class is named before SetMesh, since the test reads the logic object straight after
  // that call.
  asset->animationLogicClass = NameValue("CharacterAnimationLogic");
  c->GetMesh()->SetMesh(asset);
  auto* logic = CastObject<CharacterAnimationLogic>(c->GetMesh()->GetAnimationLogic());
  ASSERT_NE(logic, nullptr);
  DynamicArray<NameValue> names;
  names.Add(hand);
  names.Add(tail);
  // Only names that the mesh has as sockets are taken: Hand is, Tail is not. Passing false takes
  // the names out again.
  c->SetAnimationPointNames(names, true);
  EXPECT_TRUE(c->HasAnimationPointName(hand));
  EXPECT_FALSE(c->HasAnimationPointName(tail)) << "the mesh has no such point";
  c->SetAnimationPointNames(names, false);
  EXPECT_FALSE(c->HasAnimationPointName(hand));

  logic->UpdateLogic(0.1f);  // takes its owner
  for (bool suppressed : {true, false}) {
    c->ScriptFlagB = suppressed;
    // Moving 30 units in 0.1 seconds matches the velocity of 300 set next, so the logic sees the
    // same speed from either source. Only ScriptFlagB can then keep MoveSpeed at zero.
    c->SetLocation(c->GetLocation() + Vector3(30.0f, 0.0f, 0.0f));
    c->GetCharacterMovement()->velocity = Vector3(300.0f, 0.0f, 0.0f);
    logic->UpdateLogic(0.1f);
    EXPECT_EQ(logic->MoveSpeed > 0.0f, !suppressed) << suppressed;
  }
}

TEST_F(GameCharacterTest, FlagBitsCountFromOneModulo32AndTheTestReadsTheLowByte) {
  ProbeCharacter* c = SpawnCharacter();
  // Bit numbers start at one and wrap: (33 - 1) mod 32 is 0, so the lowest bit is set and the
  // field reads 1.
  c->SetCharacterFlagBit(33);
  EXPECT_EQ(c->CharacterFlagBits, 1u);
  c->SetCharacterFlagBit(0);  // (0 - 1) mod 32 = bit 31, without signed overflow
  EXPECT_EQ(c->CharacterFlagBits, 0x80000001u);
  c->ClearCharacterFlagBit(1);
  EXPECT_EQ(c->CharacterFlagBits, 0x80000000u);
  EXPECT_TRUE(c->HasCharacterFlagBits(0));
  // The upper 24 bits are all set, yet the test for 0 still passes and the one for the lowest bit
  // still fails.
  c->CharacterFlagBits = 0xFFFFFF00u;
  EXPECT_TRUE(c->HasCharacterFlagBits(0));
  EXPECT_FALSE(c->HasCharacterFlagBits(1));
  c->CharacterFlagBits = 0x06u;
  EXPECT_TRUE(c->HasCharacterFlagBits(0x06));
  // 0x07 asks for a bit that 0x06 lacks; having two of the three is not enough.
  EXPECT_FALSE(c->HasCharacterFlagBits(0x07));
}

TEST_F(GameCharacterTest, ExemptionAndMainPlayerTestsGoByClass) {
  struct Case {
    Actor* actor;
    bool disabled;
    bool notExempt, mainActive, untargeted;
  };
  // The same class as the first row, so only the tag can account for the different answer.
  auto* tagged = SpawnCharacter();
  tagged->tags.Add(ExemptTag());
  Case cases[] = {
      {SpawnCharacter(), false, true, false, false},
      {SpawnCharacter<PlayerCharacterMain>(), false, false, true, false},
      {SpawnCharacter<PlayerCharacterMain>(), true, true, false, false},  // a disabled main counts
      {SpawnCharacter<PlayerCharacterAlt>(), false, true, false, false},
      {SpawnCharacter<PlayerCharacterPlain>(), false, false, false, false},
      {SpawnCharacter<UntargetedPlayerCharacter>(), false, false, false, true},
      {tagged, false, false, false, false},
  };
  for (const Case& k : cases) {
    // The main player's exemption depends on this flag as well as on the class: once disabled it
    // is neither exempt nor the active main player.
    if (auto* c = CastObject<GameCharacter>(k.actor)) c->IsDisabled = k.disabled;
    const std::string name = k.actor->GetClass()->name.ToNarrowString();
    EXPECT_EQ(IsNotExemptCharacter(k.actor), k.notExempt) << name << " disabled " << k.disabled;
    EXPECT_EQ(IsPlayerMainActive(k.actor), k.mainActive) << name;
    EXPECT_EQ(IsUntargetedPlayerCharacter(k.actor), k.untargeted) << name;
  }
  // Null is accepted by both tests and counts as not exempt and not the main player, so callers
  // that need an actor must check for one themselves.
  EXPECT_TRUE(IsNotExemptCharacter(nullptr));
  EXPECT_FALSE(IsPlayerMainActive(nullptr));
}

TEST_F(GameCharacterTest, FindCharacterAheadTakesTheBestLiveTargetableAndKeepsTheEarlierOnATie) {
  level.AddFloor(0.0f);
  ProbeCharacter* seeker = SpawnCharacter(Vector3(0.0f, 0.0f, 100.0f));
  ProbeCharacter* near = SpawnCharacter(Vector3(300.0f, 0.0f, 100.0f));
  ProbeCharacter* far = SpawnCharacter(Vector3(600.0f, 0.0f, 100.0f));
  // Alive and targetable but 45 degrees off to the side. It makes the last expectation meaningful:
  // with near and far dead the answer is null, not this one.
  ProbeCharacter* aside = SpawnCharacter(Vector3(400.0f, 400.0f, 100.0f));
  level.Tick(1.0f / 60.0f);
  near->IsTargetable = far->IsTargetable = aside->IsTargetable = true;
  // near and far lie exactly ahead (the same score): the earlier hit stays.
  EXPECT_EQ(seeker->FindCharacterAhead(50.0f, 1000.0f, false), near);
  near->IsTargetable = false;
  EXPECT_EQ(seeker->FindCharacterAhead(50.0f, 1000.0f, false), far);
  // The last argument lets characters that are not targetable take part. It does not let dead ones
  // in, as the next check shows.
  EXPECT_EQ(seeker->FindCharacterAhead(50.0f, 1000.0f, true), near);
  near->Health = 0.0f;
  far->Health = 0.0f;
  EXPECT_EQ(seeker->FindCharacterAhead(50.0f, 1000.0f, true), nullptr);
}

TEST_F(GameCharacterTest, ADeadCharacterGetsNoTickAtAll) {
  ProbeCharacter* c = SpawnCharacter();
  level.Tick(0.1f);
  EXPECT_EQ(c->tickSteps, 1);
  EXPECT_EQ(c->tickHooks, 1);
  c->Health = 0.0f;
  // Three ticks of 0.1 would bring a running cooldown down to 0.7. Finding it still at 1 shows
  // that nothing of the character was ticked.
  c->ContactCooldown = 1.0f;
  level.Tick(0.1f, 3);
  EXPECT_EQ(c->tickSteps, 1);
  EXPECT_EQ(c->tickHooks, 1);
  EXPECT_EQ(c->ContactCooldown, 1.0f);
}

TEST_F(GameCharacterTest, RegenerationRunsOnlyAboveTheThresholdAndWithNothingAttached) {
  ProbeCharacter* c = SpawnCharacter();
  level.Tick(0.5f);
  // One second gives back 20 points. 995 stops at the maximum of 1000 instead of reaching 1015,
  // and 300, which is 0.3 of the maximum, gains nothing because health must be above the
  // threshold.
  struct Case {
    float health;
    bool attached;
    float expected;  // after one second
  } cases[] = {{500.0f, false, 520.0f}, {995.0f, false, 1000.0f}, {300.0f, false, 300.0f}, {500.0f, true, 500.0f}};
  for (const Case& k : cases) {
    c->Health = k.health;
    c->AttachedObjects.clear();
    // Any entry blocks regeneration, so the character itself serves as the attached object.
    if (k.attached) c->AttachedObjects.push_back(c);
    // Called directly rather than through a level tick, so exactly one second passes and nothing
    // else changes the health.
    c->TickAlive(1.0f);
    EXPECT_NEAR(c->Health, k.expected, 1e-3f) << k.health << " attached " << k.attached;
  }
  // Leaves no entry pointing at the character itself when the level is torn down.
  c->AttachedObjects.clear();
}

// The bonus widens the span: 30 out of 75 + 75 is 0.2, which leaves 0.8. An earlier control costs
// something too, since 5.5 out of 75 alone would leave about 0.93 and not 0.9. A stat past the
// span gives 0, a negative one gives 1, and a span of zero gives 0 instead of a division by zero.
TEST_F(GameCharacterTest, MovementStatRemainingFollowsTheFormulaAndItsClamps) {
  ProbeCharacter* c = SpawnCharacter();
  struct Case {
    int32_t controls;
    float stat, bonus, limit, expected;
  } cases[] = {
      {0, 0.0f, 0.0f, 75.0f, 1.0f},   {1, 5.5f, 0.0f, 75.0f, 0.9f},  {0, 30.0f, 75.0f, 75.0f, 0.8f},
      {0, 100.0f, 0.0f, 75.0f, 0.0f}, {0, -10.0f, 0.0f, 75.0f, 1.0f}, {3, 0.0f, 0.0f, 0.0f, 0.0f},  // zero span
  };
  for (const Case& k : cases) {
    c->ControlCount = k.controls;
    c->MovementStat = k.stat;
    c->MovementStatBonus = k.bonus;
    c->MovementStatLimit = k.limit;
    EXPECT_NEAR(c->GetMovementStatRemaining(), k.expected, 1e-6f) << k.controls << " " << k.stat << " " << k.limit;
  }
}

TEST_F(GameCharacterTest, MovementStatGrowsFasterTheLongerAPlayerCharacterStandsStill) {
  ProbeCharacter* c = SpawnCharacter();
  auto* control = level.Spawn<LocalPlayerControl>();
  ASSERT_TRUE(control->Possess(c));
  // High enough that the stat cannot run out during the test, which would bring other rules into
  // play.
  c->MovementStatLimit = 1000.0f;
  c->GetCharacterMovement()->velocity = Vector3::Zero();
  level.Tick(0.1f);
  const float early = c->MovementStat;
  EXPECT_NEAR(early, 0.1f, 1e-4f);  // rate 1 until StatIdleDelay
  level.Tick(0.5f, 8);              // idle past the delay: the rate becomes the cap
  // Only the growth over a single tick is compared, so the sum built up while the rate was still
  // rising drops out.
  const float before = c->MovementStat;
  level.Tick(0.5f);
  EXPECT_NEAR(c->MovementStat - before, 0.5f * CharacterTuning::StatIdleRateCap, 1e-3f);
  // With true the value replaces the stat, whatever it had grown to.
  c->AdjustMovementStat(4.0f, true);
  EXPECT_EQ(c->MovementStat, 4.0f);
  // The save data appears only now, so flag 17 cannot have affected the growth measured above.
  UseSaveData({17});
  c->AdjustMovementStat(1.0f, false);  // doubled under flag 17
  EXPECT_EQ(c->MovementStat, 2.0f);
}

TEST_F(GameCharacterTest, ControlByAPlayerCountsAndRestoresWalkSpeedAndTheSavedMotionSpeed) {
  ProbeCharacter* c = SpawnCharacter();
  auto* control = level.Spawn<LocalPlayerControl>();
  // Differs from the default of 510, which keeps the saved motion speed and the walk speed apart
  // in the checks below.
  c->GetCharacterMovement()->maxWalkSpeed = 333.0f;
  c->IgnoreDamage = true;
  ASSERT_TRUE(control->Possess(c));
  EXPECT_EQ(c->SavedMotionSpeed, 333.0f);
  EXPECT_EQ(c->ControlCount, 1);
  EXPECT_TRUE(c->IsLocallyControlled);
  EXPECT_FALSE(c->IgnoreDamage);
  control->Release();
  EXPECT_FALSE(c->IsLocallyControlled);
  c->WalkSpeed = 100.0f;
  // The second possession must bring back the 333 saved by the first. Had it saved again, the
  // speed would stay at 1. The walk speed returns to its own default of 510, and the count keeps
  // rising because a release does not reset it.
  c->GetCharacterMovement()->maxWalkSpeed = 1.0f;
  ASSERT_TRUE(control->Possess(c));
  EXPECT_EQ(c->ControlCount, 2);
  EXPECT_EQ(c->WalkSpeed, 510.0f);
  EXPECT_EQ(c->GetCharacterMovement()->maxWalkSpeed, 333.0f);
}

TEST_F(GameCharacterTest, TheAiControlTakesItsCharacterBackWhenThePlayerLetsALiveOneGo) {
  ProbeCharacter* c = SpawnCharacter();
  auto* ai = level.Spawn<AiControl>();
  auto* player = level.Spawn<LocalPlayerControl>();
  ASSERT_TRUE(ai->Possess(c));
  // The character remembers its AI control here even while a player holds it, and the release uses
  // that to hand the character back.
  EXPECT_EQ(c->AiController, ai);
  ASSERT_TRUE(player->Possess(c));
  player->Release();
  EXPECT_EQ(c->GetController(), ai);
  ASSERT_TRUE(player->Possess(c));
  // Death is set directly on the field, so the release alone decides. A dead character is left
  // without any controller.
  c->Health = 0.0f;
  player->Release();
  EXPECT_EQ(c->GetController(), nullptr);
}

// The AI control destroyed while a player holds its character: the player's release must not
// read it, nor take the next control made in its place for it.
TEST_F(GameCharacterTest, AnAiControlDestroyedMeanwhileIsNeverTakenForTheNextOneInItsPlace) {
  ProbeCharacter* c = SpawnCharacter();
  auto* ai = level.Spawn<AiControl>();
  auto* player = level.Spawn<LocalPlayerControl>();
  ASSERT_TRUE(ai->Possess(c));
  ASSERT_TRUE(player->Possess(c));
  level.world().RemoveActor(ai);
  // Frees the removed control's memory, so the next one can land at the same address. A plain
  // pointer would then compare equal to it, while the weak reference reads as gone.
  CollectDestroyedObjects();
  auto* next = level.Spawn<AiControl>();  // very likely at the freed address
  player->Release();
  EXPECT_NE(c->AiController.Get(), next);
  EXPECT_NE(c->GetController(), next);
  EXPECT_EQ(next->GetPawn(), nullptr);
}

// A look-at target that is gone turns the view toward nothing, not toward an actor made in its
// place elsewhere.
TEST_F(GameCharacterTest, TheLookAtTurnStopsWithItsTargetAndNeverFollowsAnActorMadeInItsPlace) {
  ProbeCharacter* c = SpawnCharacter();
  auto* control = level.Spawn<PlayerControl>();
  ASSERT_TRUE(control->Possess(c));
  // Gives the view a known yaw of zero, from which any turn can be measured.
  control->SetControlRotation(Rotation());
  auto* target = level.SpawnAt<TestBoxActor>({2000, 0, 100});
  c->LookAtTarget = target;
  level.world().RemoveActor(target);
  CollectDestroyedObjects();
  level.SpawnAt<TestBoxActor>({0, 2000, 100});  // off to the side, likely at the old address
  // One second of ticks is time enough to turn. A turn toward the actor on the side would take the
  // yaw toward 90 degrees.
  for (int i = 0; i < 30; ++i) level.Tick(1.0f / 30.0f);
  EXPECT_FALSE(c->LookAtTarget);
  EXPECT_NEAR(control->GetControlRotation().yaw, 0.0f, 1.0f);
}

TEST_F(GameCharacterTest, DeathLetsTheAiControlGoAndTheControlResetDestroysIt) {
  ProbeCharacter* c = SpawnCharacter();
  auto* ai = level.Spawn<AiControl>();
  ASSERT_TRUE(ai->Possess(c));
  c->CharacterTakeDamage(2000.0f, {}, nullptr, nullptr);
  EXPECT_EQ(c->GetController(), nullptr);
  // Death only lets go of the control and gives it a limited time to live, whereas
  // ResetControlOnDeath below destroys it at once. Either way the character ends up without a
  // controller.
  EXPECT_NEAR(ai->GetLifeSpan(), CharacterTuning::ControllerRetireTime, 1e-3f);

  ProbeCharacter* other = SpawnCharacter(Vector3(300.0f, 0.0f, 100.0f));
  auto* second = level.Spawn<AiControl>();
  ASSERT_TRUE(second->Possess(other));
  other->ResetControlOnDeath();
  EXPECT_TRUE(second->IsPendingKill());
  EXPECT_EQ(other->GetController(), nullptr);
}

// SetClampedLevel keeps three things in step: the stored level, the Active mark and the entry in
// the view component's list of screen materials. 2 becomes 1 and lists the material; -0.5 becomes
// 0 and takes it off again.
TEST_F(GameCharacterTest, ClampedLevelStoresZeroForNegativesAndListsTheMaterialWhileAboveEpsilon) {
  ProbeCharacter* c = SpawnCharacter();
  auto* source = CreateObject<MaterialVariant>(c);
  TimedCharacterHandle* handle = c->CreateTimedCharacterHandle(source, c->ViewComponent, 0.0f);
  ASSERT_NE(handle->Material, nullptr);
  GameCharacter::SetClampedLevel(handle, 2.0f);
  EXPECT_EQ(handle->Level, 1.0f);
  EXPECT_TRUE(handle->Active);
  ASSERT_NE(c->ViewComponent->FindScreenMaterial(handle->Material), nullptr);
  EXPECT_EQ(GetMaterialScalar(handle->Material, NameValue("OverlayLevel")), 1.0f);
  GameCharacter::SetClampedLevel(handle, -0.5f);
  EXPECT_EQ(handle->Level, 0.0f);
  EXPECT_FALSE(handle->Active);
  EXPECT_EQ(c->ViewComponent->FindScreenMaterial(handle->Material), nullptr);
  // Without a source there is no material to list, so the level is stored but the handle stays
  // inactive. Active therefore tells about the material, not about the level.
  TimedCharacterHandle* bare = c->CreateTimedCharacterHandle(nullptr, c->ViewComponent, 0.0f);
  GameCharacter::SetClampedLevel(bare, 0.7f);
  EXPECT_EQ(bare->Level, 0.7f);
  EXPECT_FALSE(bare->Active);
}

// Values that are not finite must be stopped before the subtraction. A health that is not a number
// would compare false with everything, so the character could no longer be found dead.
TEST_F(GameCharacterTest, RefusedHitsReturnZeroChangeNothingAndSkipTheRuntimeIntake) {
  ProbeCharacter* c = SpawnCharacter();
  struct Case {
    const char* name;
    float damage;
    ClassRecord* type;
    bool ignore;
    float health;
  } cases[] = {
      {"ignoring damage", 100.0f, nullptr, true, 1000.0f},
      {"already dead", 100.0f, nullptr, false, 0.0f},
      {"immune type", 100.0f, ImmuneClassDamageType::StaticClass(), false, 1000.0f},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), nullptr, false, 1000.0f},
      {"infinite", std::numeric_limits<float>::infinity(), nullptr, false, 1000.0f},
      {"minus infinite", -std::numeric_limits<float>::infinity(), nullptr, false, 1000.0f},
  };
  for (const Case& k : cases) {
    c->IgnoreDamage = k.ignore;
    c->Health = k.health;
    // Reset in each row so that a count left by one hit cannot be blamed on the next.
    c->runtimeHits = 0;
    EXPECT_EQ(c->CharacterTakeDamage(k.damage, OfType(k.type), nullptr, nullptr), 0.0f) << k.name;
    EXPECT_EQ(c->Health, k.health) << k.name;
    EXPECT_EQ(c->runtimeHits, 0) << k.name;
  }
}

// 999 x 0.5 gives 499.5, but a hit of 1000 reaches the maximum health and passes whole. The lethal
// type turns a hit of 1 into the full 1000. Its subclass is scaled like any other type, 100 to 50,
// because the exact class is compared.
TEST_F(GameCharacterTest, ScalingSparesLethalTypeAndHitsOfMaxHealthButNotDerivedTypes) {
  ProbeCharacter* c = SpawnCharacter();
  struct Case {
    float damage;
    ClassRecord* type;
    float applied;
  } cases[] = {
      {999.0f, nullptr, 499.5f},
      {1000.0f, nullptr, 1000.0f},
      {5000.0f, nullptr, 5000.0f},
      {1.0f, LethalDamageType::StaticClass(), 1000.0f},
      {100.0f, DerivedLethalDamageType::StaticClass(), 50.0f},
  };
  for (const Case& k : cases) {
    c->Health = 100000.0f;  // stays alive: only the applied amount is compared
    // Set apart from the health above: the limit for scaling goes by the maximum health, not by
    // what is left.
    c->MaxHealth = 1000.0f;
    c->DamageMultiplier = 0.5f;
    EXPECT_EQ(c->CharacterTakeDamage(k.damage, OfType(k.type), nullptr, nullptr), k.applied) << k.damage;
    EXPECT_EQ(c->Health, 100000.0f - k.applied);
  }
}

TEST_F(GameCharacterTest, ASoleDamagerTurnsOtherHitsToZeroExceptTheLethalType) {
  ProbeCharacter* c = SpawnCharacter();
  ProbeCharacter* holder = SpawnCharacter(Vector3(300.0f, 0.0f, 100.0f));
  ProbeCharacter* other = SpawnCharacter(Vector3(600.0f, 0.0f, 100.0f));
  c->SoleDamager = holder;
  // The foreign hit is turned to zero rather than added up, so the health stays at 1000 for the
  // hits that follow.
  EXPECT_EQ(c->CharacterTakeDamage(200.0f, {}, nullptr, other), 0.0f);
  EXPECT_EQ(c->Health, 1000.0f);
  EXPECT_EQ(c->CharacterTakeDamage(200.0f, {}, nullptr, holder), 200.0f);
  // The holder's hit left 800. The lethal type raises 1 to the maximum health of 1000 even for
  // another causer, and that takes the character below zero.
  EXPECT_EQ(c->CharacterTakeDamage(1.0f, OfType(LethalDamageType::StaticClass()), nullptr, other), 1000.0f);
  EXPECT_LE(c->Health, 0.0f);
}

// A holder that is gone holds nothing: the next character made in its place is no sole damager.
TEST_F(GameCharacterTest, ASoleDamagerThatIsGoneIsNeverTakenForTheNextObjectInItsPlace) {
  ProbeCharacter* c = SpawnCharacter();
  ProbeCharacter* holder = SpawnCharacter(Vector3(300.0f, 0.0f, 100.0f));
  ProbeCharacter* other = SpawnCharacter(Vector3(600.0f, 0.0f, 100.0f));
  c->SoleDamager = holder;
  level.world().RemoveActor(holder);
  CollectDestroyedObjects();
  ProbeCharacter* next = SpawnCharacter(Vector3(900.0f, 0.0f, 100.0f));  // likely at the freed address
  EXPECT_EQ(c->CharacterTakeDamage(100.0f, {}, nullptr, other), 100.0f) << "no holder: every causer counts";
  // The weak reference must not match the new character even if it sits at the old address. A
  // match would have turned the hit above to zero.
  EXPECT_FALSE(c->SoleDamager == next);
}

TEST_F(GameCharacterTest, AHitPlaysTheHurtSoundOnlyWhenNoneIsPlaying) {
  ProbeCharacter* c = SpawnCharacter();
  auto* sound = CreateObject<SoundAsset>(c);
  // The length decides when the sound is over: the two ticks of 0.6 seconds below add up to 1.2
  // and outlast it.
  sound->duration = 1.0f;
  c->HurtSound = sound;
  c->CharacterTakeDamage(0.0f, {}, nullptr, nullptr);
  EXPECT_EQ(c->HurtSoundPlayer, nullptr);  // nothing dealt, nothing heard
  c->CharacterTakeDamage(10.0f, {}, nullptr, nullptr);
  AudioComponent* first = c->HurtSoundPlayer;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsPlaying());
  c->CharacterTakeDamage(10.0f, {}, nullptr, nullptr);
  // A hit during the sound keeps the same player, so quick hits do not stack. Once it has ended,
  // the next hit makes a new one.
  EXPECT_EQ(c->HurtSoundPlayer, first);
  level.Tick(0.6f, 2);
  c->CharacterTakeDamage(10.0f, {}, nullptr, nullptr);
  EXPECT_NE(c->HurtSoundPlayer, first);
  EXPECT_TRUE(c->HurtSoundPlayer->IsPlaying());
}

// The sign of the speed does not matter, and 900 lies below the threshold of 1000. A character
// that follows an actor takes nothing from the same landing.
TEST_F(GameCharacterTest, FallDamageGrowsWithTheSpeedAboveTheThreshold) {
  ProbeCharacter* c = SpawnCharacter();
  struct Case {
    float speed;
    bool followed;
    float health;
  } cases[] = {{-900.0f, false, 1000.0f}, {-1200.0f, false, 600.0f}, {1200.0f, false, 600.0f}, {-1200.0f, true, 1000.0f}};
  for (const Case& k : cases) {
    c->Health = 1000.0f;
    // Only whether an actor is set matters here, so the character itself will do. It is cleared
    // after the loop.
    c->FollowedActor = k.followed ? c : nullptr;
    c->OnLanded(HitResult{}, k.speed);  // ((1200 - 1000) x 0.1)^2 = 400
    EXPECT_NEAR(c->Health, k.health, 1e-3f) << k.speed << " followed " << k.followed;
  }
  c->FollowedActor = nullptr;
  // The creature lands from its leaps unhurt, however fast.
  auto* creature = SpawnCharacter<AiControlledCharacter>(Vector3(600.0f, 0.0f, 100.0f));
  const float full = creature->Health;
  // By the formula above this landing would cost (2000 x 0.1)^2 = 40000 and kill it many times
  // over.
  creature->OnLanded(HitResult{}, -3000.0f);
  EXPECT_EQ(creature->Health, full);
}

// Outside the menus a character hears its own state component: the activation reaches the named
// hook and the release the signal hook, once each, with the component. In the menus it hears
// neither.
TEST_F(GameCharacterTest, TheStateComponentsActivationAndReleaseReachTheHooksOutsideTheMenus) {
  SpawnCharacter();  // the world plays
  for (const bool menus : {false, true}) {
    SCOPED_TRACE(menus ? "in the menus" : "in play");
    // Set before the spawn: the world already plays, so the character's start of play must find
    // the flag in place.
    hubWorld.hub->LevelScriptFlag = menus;
    ProbeCharacter* c = SpawnCharacter(Vector3(menus ? 900.0f : 600.0f, 0.0f, 100.0f));
    auto* state = CastObject<ActorStateComponent>(c->StateComponent);
    ASSERT_NE(state, nullptr);
    state->UsableState = true;
    state->Activate();
    // Makes sure that the activation took place, so a count of zero in the menus means that it was
    // not heard.
    ASSERT_TRUE(state->Activated);
    EXPECT_EQ(c->namedEvents, menus ? 0 : 1);
    EXPECT_EQ(c->signals, 0);
    state->Release();
    EXPECT_EQ(c->namedEvents, menus ? 0 : 1);
    EXPECT_EQ(c->signals, menus ? 0 : 1);
    EXPECT_EQ(c->hookComponent, menus ? nullptr : state);
  }
  hubWorld.hub->LevelScriptFlag = false;
}

TEST_F(GameCharacterTest, DamageReductionComesFromTheSaveFlags) {
  ProbeCharacter* c = SpawnCharacter();
  c->SetDamageReductionFromSave(true);
  // Asked before UseSaveData is called, so the missing data itself is tested: there is no
  // reduction and no failure.
  EXPECT_EQ(c->DamageMultiplier, 1.0f);  // no save data at all
  struct Case {
    std::initializer_list<uint8_t> flags;
    bool enabled, disabled;
    float multiplier;
  } cases[] = {{{}, true, false, 1.0f},
               {{3}, true, false, 0.5f},
               {{3, 4}, true, false, 1.0f - CharacterTuning::SaveReductionA},
               {{3}, false, false, 1.0f},
               {{3}, true, true, 1.0f}};
  for (const Case& k : cases) {
    UseSaveData(k.flags);
    c->IsDisabled = k.disabled;
    // No row expects 0.1, so a call that returned without writing the multiplier would be caught.
    // Even the rows without a reduction must put it back to 1.
    c->DamageMultiplier = 0.1f;
    c->SetDamageReductionFromSave(k.enabled);
    EXPECT_EQ(c->DamageMultiplier, k.multiplier);
  }
}

TEST_F(GameCharacterTest, AKillByThePlayerIsCountedInTheLevelsSaveData) {
  GameSaveData& data = UseSaveData();
  ProbeCharacter* c = SpawnCharacter();
  ProbeCharacter* exempt = SpawnCharacter(Vector3(300.0f, 0.0f, 100.0f));
  exempt->tags.Add(ExemptTag());
  auto* player = level.Spawn<LocalPlayerControl>();
  // The full 2000 is returned although only 1000 health was left: the result is the damage
  // applied, not the health lost.
  EXPECT_EQ(c->CharacterTakeDamage(2000.0f, {}, player, player), 2000.0f);
  EXPECT_EQ(exempt->CharacterTakeDamage(2000.0f, {}, player, player), 2000.0f);
  ProbeCharacter* unseen = SpawnCharacter(Vector3(600.0f, 0.0f, 100.0f));
  unseen->CharacterTakeDamage(2000.0f, {}, nullptr, nullptr);  // no player involved: not counted
  // The counters are kept per level, so the entry is looked up under the name of the level the
  // character is in.
  KeyedProgressEntry& entry = FindOrAddKeyedProgress(data, WideText(GetCurrentLevelName(c, true)));
  EXPECT_EQ(KeyedProgressDeathCounter(entry, KeyedProgressDeath::Ordinary, 0), 1);
  EXPECT_EQ(KeyedProgressDeathCounter(entry, KeyedProgressDeath::Exempt, 0), 1);
  EXPECT_EQ(KeyedProgressDeathCounter(entry, KeyedProgressDeath::Ordinary, 1), 0);
  // A linkable character has its own column.
  auto* linkable = level.Spawn<LinkableCharacter>(Transform(Vector3(900.0f, 0.0f, 100.0f)));
  linkable->CharacterTakeDamage(2000.0f, {}, player, player);
  // The kill goes into this column alone; the ordinary one must still read 1.
  EXPECT_EQ(KeyedProgressDeathCounter(entry, KeyedProgressDeath::Linkable, 0), 1);
  EXPECT_EQ(KeyedProgressDeathCounter(entry, KeyedProgressDeath::Ordinary, 0), 1);
}

TEST_F(GameCharacterTest, TheUntargetedCharacterTakesNoDamageAndALethalHitSpendsItsMarkers) {
  auto* c = SpawnCharacter<UntargetedPlayerCharacter>();
  // Even 5000 points of ordinary damage leave both the health and the marker budget alone. Only a
  // lethal type reaches the budget.
  EXPECT_EQ(ApplyDamageToActor(c, 5000.0f, nullptr, nullptr), 0.0f);
  EXPECT_EQ(c->Health, 1000.0f);
  EXPECT_EQ(c->MarkerBudget, 100.0f);
  DamageEvent derived = OfType(DerivedLethalDamageType::StaticClass());
  // With the markers switched off a lethal hit spends nothing.
  c->MarkersEnabled = 0;
  EXPECT_EQ(c->TakeDamage(10.0f, derived, nullptr, nullptr), 0.0f);
  EXPECT_EQ(c->MarkerBudget, 100.0f);
  c->MarkersEnabled = 1;
  // Here a subclass of the lethal type counts as lethal, unlike in the damage scaling, where only
  // the exact class does.
  EXPECT_EQ(c->TakeDamage(10.0f, derived, nullptr, nullptr), 0.0f);
  EXPECT_EQ(c->MarkerBudget, 0.0f);
  EXPECT_EQ(c->Health, 1000.0f);
  c->SetOrAddMarkerBudget(30.0f, true);
  EXPECT_EQ(c->MarkerBudget, 30.0f);
}

TEST_F(GameCharacterTest, GlobalNoticesReachEveryCharacterInPlayAndNoneThatIsGone) {
  ProbeCharacter* kept = SpawnCharacter();
  ProbeCharacter* gone = SpawnCharacter(Vector3(300.0f, 0.0f, 100.0f));
  RaiseGlobalNotice();
  EXPECT_EQ(kept->notices, 1);
  EXPECT_EQ(gone->notices, 1);
  gone->Destroy();
  // Gives the world a step to finish the removal before the second notice goes out.
  level.Tick(0.01f);
  RaiseGlobalNotice();  // under AddressSanitizer a call into the freed character would show
  EXPECT_EQ(kept->notices, 2);
}

TEST_F(GameCharacterTest, ACreatureKilledByThePlayerFillsTheKillMeter) {
  UseSaveData();
  KeyedMeterStore* meters = GetKeyedMeterStore(hubWorld.hub);
  ASSERT_NE(meters, nullptr);
  meters->RegisterMeter(GameCharacter::CreatureKillMeterName(), 10.0f);
  auto* player = level.Spawn<PlayerControl>();
  // Only this kill counts: the next victim is not a creature, and the last creature falls without
  // a player involved. The meter therefore ends at 1, not 2 or 3.
  SpawnCharacter<AiControlledCharacter>()->CharacterTakeDamage(5000.0f, {}, player, player);
  SpawnCharacter(Vector3(300.0f, 0.0f, 100.0f))->CharacterTakeDamage(5000.0f, {}, player, player);
  SpawnCharacter<AiControlledCharacter>(Vector3(600.0f, 0.0f, 100.0f))->CharacterTakeDamage(5000.0f, {}, nullptr, nullptr);
  EXPECT_EQ(meters->GetValue(GameCharacter::CreatureKillMeterName()), 1.0f);
}

TEST_F(GameCharacterTest, DeathTimerChangesTheProfileAndACharacterDestroyedMeanwhileGetsNoCallback) {
  ProbeCharacter* c = SpawnCharacter();
  c->CharacterTakeDamage(2000.0f, {}, nullptr, nullptr);
  EXPECT_TRUE(level.world().GetTimerService().TimerExists(c->DeathTimer));
  EXPECT_FALSE(c->GetCharacterMovement()->IsActive());
  // Just past the timer's delay, so its callback has run and the mesh carries the profile for the
  // dead.
  level.Tick(CharacterTuning::DeathTimerRate + 0.1f);
  EXPECT_EQ(c->GetMesh()->collisionProfile, GameCharacter::DeathProfileSet());

  level.AddFloor(0.0f);
  ProbeCharacter* doomed = SpawnCharacter(Vector3(300.0f, 0.0f, 100.0f));
  // 500 units is far above the height at which a body counts as resting, so the check has to arm
  // its timer again. That gives the destruction below a pending timer to clear.
  GiveMesh(*doomed, {{"BodyPoint1", Vector3(0.0f, 0.0f, 500.0f)}});
  doomed->CharacterTakeDamage(2000.0f, {}, nullptr, nullptr);
  doomed->CheckBodyRestingOnGround();  // re-arms: the point is high above the ground
  ASSERT_TRUE(level.world().GetTimerService().TimerExists(doomed->BodyCheckTimer));
  // Counted after both death timers are running and before the destruction, so the difference
  // shows exactly which timers went with the character.
  const int32_t before = level.world().GetTimerService().GetTimerCount();
  doomed->Destroy();
  level.Tick(0.1f);
  // Its two death timers and its state component's first flag refresh end with it.
  EXPECT_EQ(level.world().GetTimerService().GetTimerCount(), before - 3);
  level.Tick(2.0f, 3);  // under AddressSanitizer a callback into the freed character would show
}

class BodyRestTest : public GameCharacterTest {
 protected:
  void SetUp() override { level.AddFloor(0.0f); }
  // A dead character standing on the floor (mesh origin at height 0) with the sockets given.
  GameCharacter* DeadWith(std::initializer_list<std::pair<const char*, Vector3>> sockets, bool mainPlayer = false) {
    const Vector3 at(0.0f, 0.0f, CharacterTuning::CapsuleHeightA + 1.0f);
    GameCharacter* c = mainPlayer ? static_cast<GameCharacter*>(SpawnCharacter<PlayerCharacterMain>(at))
                                  : SpawnCharacter(at);
    GiveMesh(*c, sockets);
    // Written directly, so no damage is taken and no death sequence starts by itself. The tests
    // run the single steps by hand.
    c->Health = 0.0f;
    return c;
  }
  // A live check timer means that the last check found the body not yet at rest; no timer means
  // that the check is finished.
  bool Rearmed(const GameCharacter* c) { return level.world().GetTimerService().TimerExists(c->BodyCheckTimer); }
};

// A point at 100 rests for an ordinary character, whose limit is 120, but not for the active main
// player, whose limit is 70. At 60 the main player rests, and at 130 an ordinary character does
// not.
TEST_F(BodyRestTest, RestHeightIs70ForTheActiveMainPlayerAnd120Otherwise) {
  struct Case {
    float pointHeight;
    bool mainPlayer;
    bool rests;
  } cases[] = {{100.0f, false, true}, {100.0f, true, false}, {60.0f, true, true}, {130.0f, false, false}};
  for (const Case& k : cases) {
    GameCharacter* c = DeadWith({{"BodyPoint3", Vector3(0.0f, 0.0f, k.pointHeight)}}, k.mainPlayer);
    c->CheckBodyRestingOnGround();
    EXPECT_EQ(!Rearmed(c), k.rests) << k.pointHeight << " main " << k.mainPlayer;
    // Each row spawns at the same spot, so the old body has to be gone before the next one
    // arrives.
    c->Destroy();
    level.Tick(0.01f);
  }
}

TEST_F(BodyRestTest, APointOverAGapNeverBlocksAndNoPointsRestAtOnce) {
  // The first point lies far beyond the floor and has no ground below it, so it cannot hold the
  // body up. The other socket would be much too high, but its name is not one of the body points
  // and it is not looked at.
  GameCharacter* gap = DeadWith({{"BodyPoint1", Vector3(5000.0f, 0.0f, 300.0f)}, {"Unrelated", Vector3(0, 0, 900)}});
  gap->CheckBodyRestingOnGround();
  EXPECT_FALSE(Rearmed(gap));
  GameCharacter* none = DeadWith({});
  // This and the velocity are set so that the rest step has something to clear.
  none->BodyPhysicsOn = true;
  none->GetCharacterMovement()->velocity = Vector3(5.0f, 0.0f, 0.0f);
  none->CheckBodyRestingOnGround();
  EXPECT_FALSE(Rearmed(none));
  EXPECT_EQ(none->Health, 0.0f);
  EXPECT_FALSE(none->BodyPhysicsOn);
  EXPECT_FALSE(none->MovementStatActive);
  EXPECT_EQ(none->GetCharacterMovement()->velocity, Vector3::Zero());
  EXPECT_FALSE(none->IsTickEnabled());  // frozen: BodyFreezeOnRest
}

TEST_F(BodyRestTest, AtRestTheNpcControllerIsSwitchedOff) {
  GameCharacter* c = DeadWith({});
  auto* npc = level.Spawn<NpcControllerBase>();
  ASSERT_TRUE(npc->Possess(c));
  // Checked first, so that the switched-off logic below can only come from the check.
  ASSERT_TRUE(npc->IsLogicActive());
  c->CheckBodyRestingOnGround();
  EXPECT_FALSE(npc->IsLogicActive());
  EXPECT_FALSE(npc->IsTickEnabled());
}

TEST_F(BodyRestTest, PhysicsOnAndRestRunTheMeshOperationsInTheirFixedOrder) {
  using Ops = std::vector<std::string>;
  const Ops physicsOn = {"Activate", "RefreshPhysicsState", "SetSimulatePhysics(true)", "SetAllBodiesSimulate(true)",
                         "SetPhysicsNotifications(true)", "SetCollisionProfileName(Ragdoll)", "WakeAllBodies"};
  const Ops restTail = {"PutAllBodiesToSleep",          "SetSimulatePhysics(false)",
                        "SetPhysicsBlend(0, 2)",        "SetPhysicsNotifications(false)",
                        "RefreshBones",                 "SetPhysicsLinearVelocity(0, 0, 0)",
                        "SetPhysicsAngularVelocity(0, 0, 0)"};
  for (bool freeze : {true, false}) {
    GameCharacter* c = DeadWith({{"BodyPoint2", Vector3(0.0f, 0.0f, 40.0f)}});
    c->BodyFreezeOnRest = freeze;
    // The mesh starts out inactive, to match the expected list, which begins by activating it.
    c->GetMesh()->Deactivate();
    // The log keeps growing over the mesh's life, so each comparison takes only the part added
    // since a noted size.
    const size_t start = c->GetMesh()->GetBodyOperations().size();
    c->EnableMeshPhysicsOnDeath();
    const Ops& all = c->GetMesh()->GetBodyOperations();
    EXPECT_EQ(Ops(all.begin() + static_cast<ptrdiff_t>(start), all.end()), physicsOn);
    // The log is held by reference and grows with the next call, so its size must be noted before
    // the rest check runs.
    const size_t restStart = all.size();
    c->CheckBodyRestingOnGround();
    // Freezing puts two operations in front of the common ones. Without it the body still stops
    // simulating, but the mesh is not deactivated and the character keeps ticking.
    Ops expected = freeze ? Ops{"SetAllBodiesSimulate(false)", "Deactivate"} : Ops{};
    expected.insert(expected.end(), restTail.begin(), restTail.end());
    EXPECT_EQ(Ops(all.begin() + static_cast<ptrdiff_t>(restStart), all.end()), expected) << "freeze " << freeze;
    EXPECT_EQ(c->IsTickEnabled(), !freeze);
    EXPECT_EQ(c->GetMesh()->GetRelativeLocation(), Vector3::Zero());
    c->Destroy();
    level.Tick(0.01f);
  }
}

TEST_F(BodyRestTest, TheFallenBodySettlesAndFreezes) {
  // The first point at 150 is above the limit of 120, so one check is not enough although the
  // other point is already low. All points must come down before the body rests.
  GameCharacter* c = DeadWith({{"BodyPoint1", Vector3(0.0f, 0.0f, 150.0f)}, {"BodyPoint8", Vector3(0.0f, 0.0f, 60.0f)}});
  c->EnableMeshPhysicsOnDeath();
  // A copy, because the log goes on growing while the body falls.
  const std::vector<std::string> firstOps(c->GetMesh()->GetBodyOperations().begin(),
                                          c->GetMesh()->GetBodyOperations().end());
  EXPECT_TRUE(c->BodyPhysicsOn);
  EXPECT_TRUE(c->GetMesh()->IsSimulatingPhysics());
  ASSERT_FALSE(firstOps.empty());
  EXPECT_EQ(firstOps.back(), "WakeAllBodies");
  c->CheckBodyRestingOnGround();
  EXPECT_TRUE(Rearmed(c));
  level.Tick(0.1f, 30);  // the points fall onto the floor; the check re-arms until then
  EXPECT_FALSE(Rearmed(c));
  EXPECT_FALSE(c->BodyPhysicsOn);
  EXPECT_FALSE(c->GetMesh()->IsSimulatingPhysics());
}

// The game's own control of the local player is in the world.
class ControlledByTheLocalPlayerTest : public GameCharacterTest {
 protected:
  // Puts the game's control class in the place of the plain one, so hits, deaths and ticks can
  // reach its bookkeeping.
  ControlledByTheLocalPlayerTest() : GameCharacterTest(LocalPlayerControl::StaticClass()) {}
  // The check stands here because a fatal assertion returns from its function, which a constructor
  // does not allow.
  void SetUp() override { ASSERT_NE(control, nullptr); }
  // The base fixture is built first, so its world and control already exist when this is
  // initialised.
  LocalPlayerControl* control = hubWorld.control;
  WorldHub* hub = hubWorld.hub;
};

// The movement stat of a character a second player holds runs out while the local player's
// character is an untargeted one: it is caught once, pulled in and placed in front of the catcher.
TEST_F(ControlledByTheLocalPlayerTest, ARunOutStatCatchesTheUntargetedPlayerOnceAndPlacesItInFront) {
  struct Case {
    int32_t option11;
    bool caught;
  };
  for (const Case k : {Case{0, true}, Case{1, false}}) {
    hubWorld.session->SetOption11(k.option11);
    auto* player = SpawnCharacter<UntargetedPlayerCharacter>(Vector3(400.0f, 300.0f, 100.0f));
    control->Possess(player);
    ProbeCharacter* c = SpawnCharacter(Vector3(0.0f, 0.0f, 100.0f));
    auto* second = level.Spawn<PlayerControl>();
    // The stat grows only while someone controls the character. A second control does that here,
    // since the local player's is busy holding the other character.
    ASSERT_TRUE(second->Possess(c));
    // One tick of 0.05 at a rate of 1 already reaches this limit. The remaining frames then show
    // that the catch does not repeat.
    c->MovementStatLimit = 0.05f;
    for (int frame = 0; frame < 3; ++frame) level.Tick(0.05f);
    EXPECT_EQ(c->IsCaught, k.caught) << k.option11;
    // The catch takes this mark away from the player, which keeps it from being caught again. With
    // the option set the mark stays.
    EXPECT_EQ(player->Catchable, !k.caught) << k.option11;
    if (k.caught) {
      EXPECT_EQ(c->defeats, 1) << "caught once, not every frame";
      EXPECT_EQ(c->caughtStates, 1);
      EXPECT_NEAR(c->CatchScaledValue, 0.5f * CharacterTuning::CatchFactorA, 1e-6f);
      level.Tick(0.05f, 12);  // the placement runs its time
      EXPECT_EQ(c->placementsDone, 1);
      // The player stood at (400, 300), 500 units away, and dividing by that gives (0.8, 0.6). The
      // same direction is used for the final position and for the way the player ends up looking.
      const Vector3 d(0.8f, 0.6f, 0.0f);  // toward where the player stood
      const Vector3 goal = c->GetLocation() - d * CharacterTuning::CatchPullDistance;
      EXPECT_NEAR(c->placedAt.x, goal.x, 1.0f);
      EXPECT_NEAR(c->placedAt.y, goal.y, 1.0f);
      EXPECT_NEAR(control->GetControlRotation().yaw, Rotation::FromDirection(d).yaw, 1.0f);
    } else {
      EXPECT_EQ(c->caughtStates, 0) << "option 11 set: pulled, not caught";
      // The stat starts again from zero, so the character can run out once more.
      EXPECT_EQ(c->MovementStat, 0.0f);
    }
    // Both controls let go before the characters are destroyed, so the next row starts with free
    // controls and no leftovers at the same places.
    control->Release();
    second->Release();
    c->Destroy();
    player->Destroy();
    level.Tick(0.01f);
  }
}

TEST_F(ControlledByTheLocalPlayerTest, StartOfPlayTakesTheRunLevelAndTheProgramsOptions) {
  // Set before the first spawn, which begins play.
  hubWorld.session->SetFloatOption5(1.0f);
  hubWorld.session->SetFloatOption1(2.0f, true);
  ProbeCharacter* c = SpawnCharacter();
  EXPECT_FALSE(c->InRunLevel);
  EXPECT_EQ(c->ProgramSession.Get(), hubWorld.session);
  c->SpeedScale = 1.5f;
  // The session's option of 2 times the character's own scale of 1.5.
  EXPECT_FLOAT_EQ(c->GetSpeedScaled(), 3.0f);
  EXPECT_FLOAT_EQ(c->GetViewAngle(), 1.0f * CharacterTuning::ViewAngleOptionScale -
                                         CharacterTuning::ViewAngleOptionOffset + c->BaseViewAngle);

  // The rules go in after the first character has started, and that one is outside a run.
  // InRunLevel is settled at the start of play, so only the next character gets it.
  level.world().SetRulesObject(level.Spawn<RunRules>());
  ProbeCharacter* runner = SpawnCharacter(Vector3(300.0f, 0.0f, 100.0f));
  EXPECT_TRUE(runner->InRunLevel);
  control->Possess(runner);
  runner->MovementStatLimit = 1000.0f;
  level.Tick(0.1f);
  // Standing still for 0.1 seconds would otherwise have brought the stat to about 0.1.
  EXPECT_EQ(runner->MovementStat, 0.0f) << "no movement stat in a run level";
}

TEST_F(ControlledByTheLocalPlayerTest, ActivePlayerPoseLockAndTheCachedMotionComponentsClass) {
  ProbeCharacter* c = SpawnCharacter();
  EXPECT_FALSE(c->IsControlledByActivePlayer());
  control->Possess(c);
  EXPECT_TRUE(c->IsControlledByActivePlayer());
  EXPECT_FALSE(c->IsPoseLocked());
  c->PoseLocked = true;
  EXPECT_TRUE(c->IsPoseLocked());
  EXPECT_NE(c->GetCachedMotionComponent(), nullptr) << "a character's motion part is a CharacterMotionComponent";
}

TEST_F(ControlledByTheLocalPlayerTest, AnAnimatedLevelRunsThroughTheEntryListAndIsClamped) {
  ProbeCharacter* c = SpawnCharacter();
  TimedCharacterHandle* handle = c->CreateTimedCharacterHandle(nullptr, c->ViewComponent, 0.0f);
  // Runs from 0.5 to 1.5 in one second, so a quarter of a second gives 0.75. Four more ticks reach
  // the end at 1.5, which is stored as 1. The second run ends at -1 and is stored as 0.
  handle->AnimateLevel(0.5f, 1.5f, 1.0f);
  level.Tick(0.25f);
  EXPECT_NEAR(handle->Level, 0.75f, 0.02f) << "linear";
  level.Tick(0.25f, 4);
  EXPECT_EQ(handle->Level, 1.0f) << "clamped to the top";
  handle->AnimateLevel(1.0f, -1.0f, 0.5f);
  level.Tick(0.25f, 3);
  EXPECT_EQ(handle->Level, 0.0f);
}

TEST_F(ControlledByTheLocalPlayerTest, TheDebugSwitchOfTheControlRefusesEveryHitOnItsCharacter) {
  ProbeCharacter* c = SpawnCharacter();
  control->Possess(c);
  control->DebugNoDamage = 1;
  // The lethal type gets past a sole damager and the scaling, but not past this switch. The hit is
  // refused before the runtime's intake, as the count below shows.
  EXPECT_EQ(c->CharacterTakeDamage(500.0f, OfType(LethalDamageType::StaticClass()), nullptr, nullptr), 0.0f);
  EXPECT_EQ(c->Health, 1000.0f);
  EXPECT_EQ(c->runtimeHits, 0);
  control->DebugNoDamage = 0;
  EXPECT_EQ(c->CharacterTakeDamage(500.0f, {}, nullptr, nullptr), 500.0f);
}

TEST_F(ControlledByTheLocalPlayerTest, TheDebugHoldKeepsTheMovementStatAtZero) {
  ProbeCharacter* c = SpawnCharacter();
  control->Possess(c);
  c->MovementStatLimit = 1000.0f;
  level.Tick(0.1f);
  EXPECT_GT(c->MovementStat, 0.0f);
  control->DebugHoldMovementStat = 1;
  // A value other than zero tells holding apart from merely not growing: the stat must be pushed
  // back to zero.
  c->MovementStat = 5.0f;
  level.Tick(0.1f);
  EXPECT_EQ(c->MovementStat, 0.0f);
}

TEST_F(ControlledByTheLocalPlayerTest, TheControlNotesEveryDeathAndTheHubWhereThePlayerFell) {
  TestBoxActor* floor = level.AddFloor(0.0f);
  ProbeCharacter* other = SpawnCharacter(Vector3(300.0f, 0.0f, 100.0f));
  // Nobody caused this death, and the control notes it all the same.
  other->CharacterTakeDamage(2000.0f, {}, nullptr, nullptr);
  ASSERT_EQ(control->DeadCharacters.Num(), 1);
  EXPECT_EQ(control->DeadCharacters[0], other);
  EXPECT_TRUE(hub->LastDeathSurfaceName.IsNone());  // not the player's: no fall recorded

  ProbeCharacter* c = SpawnCharacter();
  control->Possess(c);
  // The state component is on the control's list when its owner dies. Death must take it off the
  // list and also clear the character's own pointer to it.
  control->ReadyEntryList.Add(c->StateComponent);
  c->CharacterTakeDamage(2000.0f, {}, nullptr, nullptr);
  EXPECT_EQ(control->DeadCharacters.Num(), 2);
  EXPECT_EQ(control->ReadyEntryList.Num(), 0);
  EXPECT_EQ(hub->LastDeathSurfaceName, floor->GetName());
  // The place recorded is the floor below the character, at height 0, not its own position at 100.
  EXPECT_NEAR(hub->LastDeathLocation.z, 0.0f, 0.01f);
  EXPECT_EQ(c->StateComponent, nullptr);

  // Over nothing the surface is forgotten and the place is kept.
  ProbeCharacter* high = SpawnCharacter(Vector3(5000.0f, 0.0f, 100.0f));
  control->Possess(high);
  high->CharacterTakeDamage(2000.0f, {}, nullptr, nullptr);
  EXPECT_TRUE(hub->LastDeathSurfaceName.IsNone());
  // Still the height from the death before. Only the name is cleared when nothing lies below.
  EXPECT_NEAR(hub->LastDeathLocation.z, 0.0f, 0.01f);
}

TEST_F(ControlledByTheLocalPlayerTest, UnderRunRulesAKillCountsAsARunEventAndNotInTheSaveData) {
  GameSaveData& data = UseSaveData();
  auto* rules = level.Spawn<RunRules>();
  // With these rules in the world the kill goes to the run's counter instead of the save data, so
  // both columns read at the end must be zero.
  level.world().SetRulesObject(rules);
  auto* player = level.Spawn<PlayerControl>();
  ProbeCharacter* c = SpawnCharacter();
  c->CharacterTakeDamage(2000.0f, {}, player, player);
  EXPECT_EQ(rules->GetLevelEventCountA(), 1);
  auto* plain = SpawnCharacter<PlayerCharacterPlain>(Vector3(600.0f, 0.0f, 100.0f));
  plain->CharacterTakeDamage(2000.0f, {}, player, player);
  EXPECT_EQ(rules->GetLevelEventCountA(), 1);  // an exempt character is no run event
  KeyedProgressEntry& entry = FindOrAddKeyedProgress(data, WideText(GetCurrentLevelName(c, true)));
  EXPECT_EQ(KeyedProgressDeathCounter(entry, KeyedProgressDeath::Ordinary, 0), 0);
  EXPECT_EQ(KeyedProgressDeathCounter(entry, KeyedProgressDeath::Exempt, 0), 0);
}

TEST_F(ControlledByTheLocalPlayerTest, AFeedbackHitPlaysTheControlsKeyedEventOnlyForItsOwnCharacter) {
  auto* asset = CreateObject<SoundAsset>(control);
  control->KeyedEventMap.Add(GameCharacter::FeedbackEventName(), asset);
  ProbeCharacter* other = SpawnCharacter(Vector3(300.0f, 0.0f, 100.0f));
  // The two hits that must stay silent come first, as the field they are checked by would
  // otherwise already hold the asset. One has the right type but the wrong character, the other
  // the right character but no type.
  other->CharacterTakeDamage(10.0f, OfType(FeedbackDamageType::StaticClass()), nullptr, nullptr);
  EXPECT_EQ(control->LastKeyedAsset, nullptr);
  ProbeCharacter* c = SpawnCharacter();
  control->Possess(c);
  c->CharacterTakeDamage(10.0f, {}, nullptr, nullptr);
  EXPECT_EQ(control->LastKeyedAsset, nullptr);
  c->CharacterTakeDamage(10.0f, OfType(FeedbackDamageType::StaticClass()), nullptr, nullptr);
  EXPECT_EQ(control->LastKeyedAsset, asset);
}

TEST_F(ControlledByTheLocalPlayerTest, ACharacterTheControlRecordedRemovesItselfAtStartOfPlayWhenFlagged) {
  struct Case {
    const char* name;
    bool scriptFlagA, playerSide, recorded, removed;
  } cases[] = {
      {"FlagA", true, false, true, true},    {"PlayerSide", false, true, true, true},
      {"Unflagged", false, false, true, false}, {"NotRecorded", true, true, false, false},
  };
  // Weak references, because some of these characters are expected to be destroyed before the
  // check and a plain pointer could not be tested then.
  std::vector<WeakObjectRef> refs;
  for (const Case& k : cases) {
    ActorSpawnParameters params;
    params.name = NameValue(k.name);
    // Spawned through the level and not the fixture's helper, which would begin play before the
    // flags and the record are in place.
    auto* c = level.Spawn<ProbeCharacter>(Transform(Vector3(0.0f, 0.0f, 100.0f)), params);
    ASSERT_NE(c, nullptr);
    c->ScriptFlagA = k.scriptFlagA;
    c->PlayerSideFlag = k.playerSide;
    // The record goes by the character's name, which is why each row is spawned under a name of
    // its own. The row left out has both flags and still stays.
    if (k.recorded) control->MetCharacterNames.Add(LocalPlayerControl::CharacterNameText(c));
    refs.emplace_back(c);
  }
  level.BeginPlay();
  // Gives the removals a step to complete before the references are read.
  level.Tick(0.01f);
  for (size_t i = 0; i < refs.size(); ++i) EXPECT_EQ(refs[i].Get() == nullptr, cases[i].removed) << cases[i].name;
}

}  // namespace
