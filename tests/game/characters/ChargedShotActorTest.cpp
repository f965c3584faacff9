/*
 * Takes a charged shot through its life: spawned on a holder's hand it fills its gauge frame by
 * frame, then Start or Launch sends it off. The gauge decides the stage, is passed on to the
 * holder and its animation logic, and scales the range in Start. The holder needs a mesh with
 * animation logic before the first spawn, since a shot without it ends at once. The expected
 * numbers follow from defaults of 3 s to charge, speed 250 and range 1500.
 */
#include <gtest/gtest.h>

#include <bit>

#include "game/characters/AiControlledCharacter.h"
#include "game/characters/AttachedGaugeActor.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/ChargedShotActor.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

class ChargedShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    holder = Spawn<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f));
    auto* asset = CreateObject<SkeletalMeshAsset>(holder);
    asset->animationLogicClass = NameValue("CharacterAnimationLogic");
    holder->GetMesh()->SetMesh(asset);
    level.BeginPlay();
  }
  template <class T>
  T* Spawn(const Vector3& at) {
    auto* c = level.Spawn<T>(Transform(at));
    c->autoPossessAi = 0;
    return c;
  }
  CharacterAnimationLogic* Logic() const { return GetAnimationLogic(holder); }
  ChargedShotActor* Spawned(float a = 1.0f, float b = 1.0f, float c = 1.0f) {
    // The third factor travels as an int32_t carrying the float's bits. Converting 1.0f to an
    // integer would pass 1, which read back as a float is almost 0 and would leave next to no
    // range.
    return SpawnChargedShotActor(holder, nullptr, a, b, std::bit_cast<int32_t>(c), NameValue());
  }

  PhysicsTestLevel level;
  PlayerCharacterMain* holder = nullptr;
};

}  // namespace

TEST_F(ChargedShotTest, TheGaugeGivesFiveStagesAndIsCappedAtOne) {
  ChargedShotActor* shot = Spawned();
  ASSERT_NE(shot, nullptr);
  // A bound belongs to the stage it opens: 0.2 is still stage 1 and 0.25 already stage 2. At 1.0
  // the last stage begins, and 7.0 is stored as 1.0.
  const struct {
    float value;
    uint8_t stage;
    float stored;
  } cases[] = {{0.0f, 1, 0.0f},  {0.2f, 1, 0.2f}, {0.25f, 2, 0.25f}, {0.5f, 3, 0.5f},
               {0.8f, 4, 0.8f}, {1.0f, 5, 1.0f}, {7.0f, 5, 1.0f}};
  for (const auto& c : cases) {
    shot->SetShotGauge(c.value);
    EXPECT_EQ(shot->GetStage(), c.stage) << c.value;
    EXPECT_EQ(shot->Gauge, c.stored) << c.value;
    EXPECT_EQ(Logic()->GaugeValue, c.stored) << c.value;
    EXPECT_EQ(holder->ShotStage, c.stage) << c.value;
  }
  EXPECT_EQ(Logic()->Mode, 5);
}

TEST_F(ChargedShotTest, TheSpawnScalesTheDefaultsAndTheValueSpawnTakesThemAsGiven) {
  // The factors are for charge time, speed and range: 3 s times 2 is 6, 250 times 0.5 is 125, 1500
  // times 2 is 3000.
  ChargedShotActor* scaled = Spawned(2.0f, 0.5f, 2.0f);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->ChargeTime, 6.0f);
  EXPECT_EQ(scaled->Speed, 125.0f);
  EXPECT_EQ(scaled->Range, 3000.0f);
  // Plain values this time, and in another order: the gauge, then speed, charge time and range. A
  // gauge of 0.6 lies in stage 3.
  ChargedShotActor* given = SpawnChargedShotActorWithValue(holder, 0.6f, nullptr, 400.0f, 1.0f, 800.0f, NameValue());
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->Speed, 400.0f);
  EXPECT_EQ(given->ChargeTime, 1.0f);
  EXPECT_EQ(given->Range, 800.0f);
  EXPECT_EQ(given->GetStage(), 3);
  // The characters' status operation spawns a shot where their gauge class names one, with its
  // three numbers 1.0 (the third as a float's bits).
  holder->GaugeClass = ChargedShotActor::StaticClass();
  ASSERT_TRUE(holder->StartNumberedStatus(1));
  auto* fromStatus = CastObject<ChargedShotActor>(holder->GaugeActor.Get());
  ASSERT_NE(fromStatus, nullptr);
  EXPECT_EQ(fromStatus->Range, 1500.0f);
  EXPECT_EQ(fromStatus->Speed, 250.0f);
}

TEST_F(ChargedShotTest, WithoutAnAnimationLogicTheShotEnds) {
  auto* bare = Spawn<PlayerCharacterMain>(Vector3(500.0f, 0.0f, 100.0f));
  ChargedShotActor* shot = SpawnChargedShotActor(bare, nullptr, 1.0f, 1.0f, std::bit_cast<int32_t>(1.0f), NameValue());
  ASSERT_NE(shot, nullptr);
  // The spawn still hands back the object, so a result that is not null may already be ended;
  // callers have to ask IsPendingKill.
  EXPECT_TRUE(shot->IsPendingKill());
  // Its effect is told its end, let go of and left to release itself.
  Vector3 end;
  EXPECT_TRUE(shot->Effect->GetVectorParameter(ChargedShotActor::kEffectEndName(), end));
  EXPECT_TRUE(shot->Effect->autoRelease);
  EXPECT_EQ(shot->Effect->GetAttachParent(), nullptr);
}

TEST_F(ChargedShotTest, HeldItChargesWithTheValueFromBeforeEachFrame) {
  ChargedShotActor* shot = Spawned();
  const float dt = 1.0f / 60.0f;
  level.Tick(dt);
  EXPECT_EQ(shot->Gauge, 0.0f) << "the first frame uses the value before its increase";
  // With 3 s to charge, 180 frames fill it. Each frame stores the value from before its own step,
  // so after 180 ticks the gauge is 179/180, about 0.994.
  for (int i = 0; i < 179; ++i) level.Tick(dt);
  EXPECT_LT(shot->Gauge, 1.0f);
  EXPECT_NEAR(shot->Gauge, 179.0f / 180.0f, 1e-3f);
  // The first of these should store the full value; the second absorbs rounding in the summed
  // steps, and the cap then gives exactly 1.
  level.Tick(dt);
  level.Tick(dt);
  EXPECT_EQ(shot->Gauge, 1.0f);
  EXPECT_EQ(shot->GetStage(), 5);
}

TEST_F(ChargedShotTest, StartedItFliesForRangeTimesGaugeOverSpeedAndAStartWhileMovingChangesNothing) {
  ChargedShotActor* shot = Spawned();
  shot->SetShotGauge(0.5f);
  shot->Start();
  EXPECT_TRUE(shot->IsMoving());
  EXPECT_EQ(shot->Range, 750.0f);
  // Start multiplies the range by the gauge, 1500 times 0.5. Done twice it would be 375, halving
  // the flight.
  shot->Start();
  EXPECT_EQ(shot->Range, 750.0f) << "a second start changes nothing";
  const float startX = shot->GetLocation().x;
  level.Tick(1.0f);
  EXPECT_NEAR(shot->GetLocation().x - startX, 250.0f, 1.0f);
  // Held weakly because the shot is destroyed inside the loop. A range of 750 at speed 250 lasts 3
  // s, and the ticks add up to 5.
  WeakObjectPtr<ChargedShotActor> weak(shot);
  for (int i = 0; i < 4; ++i) level.Tick(1.0f);
  EXPECT_FALSE(weak) << "the flight of 3 s is over";
}

TEST_F(ChargedShotTest, EachCharacterInItsWayIsHitOnceAndTheHolderNever) {
  auto* target = Spawn<AiControlledCharacter>(Vector3(300.0f, 0.0f, 100.0f));
  ChargedShotActor* shot = Spawned();
  shot->SetShotGauge(1.0f);
  shot->Launch(Vector3(1.0f, 0.0f, 0.0f));
  const float before = target->Health;
  const float holderBefore = holder->Health;
  static int heard;
  heard = 0;
  auto* shape = CastObject<ShapeComponent>(target->GetRootComponent());
  ASSERT_NE(shape, nullptr);
  shape->onHit.AddStateless([](ShapeComponent*, Actor* other, ShapeComponent*, const Vector3&, const HitResult&) {
    if (CastObject<ChargedShotActor>(other)) ++heard;
  });
  // 30 steps of 0.05 s at speed 250 cover 375 units, past the target at 300, while the range of
  // 1500 is far from used up. Damage on a second step would break the bound of one and a half
  // hits.
  for (int i = 0; i < 30 && shot && !shot->IsPendingKill(); ++i) level.Tick(0.05f);
  // Hit once, not once per frame (the character's regeneration gives a little back meanwhile).
  EXPECT_LT(target->Health, before - ChargedShotActor::kHitDamage * 0.5f);
  EXPECT_GT(target->Health, before - ChargedShotActor::kHitDamage * 1.5f);
  EXPECT_TRUE(shot->WasHit(target));
  EXPECT_EQ(heard, 1) << "the target's hit handlers hear of the hit once";
  EXPECT_EQ(holder->Health, holderBefore);
}

TEST_F(ChargedShotTest, ALaunchedShotLeavesTheHandAndFliesOnWhereverItsHolderGoes) {
  ChargedShotActor* shot = Spawned();
  ASSERT_EQ(shot->GetAttachParentActor(), holder) << "held on the hand";
  shot->Launch(Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(shot->GetAttachParentActor(), nullptr);
  const Vector3 at = shot->GetLocation();
  // A shot still tied to the hand would be dragged 800 sideways and 60 down with the holder; let
  // go, it makes just its own 25 units along x in 0.1 s.
  holder->SetLocation(holder->GetLocation() + Vector3(0.0f, 800.0f, -60.0f), false, nullptr, true);
  level.Tick(0.1f);
  EXPECT_NEAR(shot->GetLocation().x - at.x, 25.0f, 0.5f);
  EXPECT_NEAR(shot->GetLocation().y, at.y, 1e-3f);
  EXPECT_NEAR(shot->GetLocation().z, at.z, 1e-3f);
}

TEST_F(ChargedShotTest, AWallAheadOfAHeldShotEndsItAndAClearWayKeepsIt) {
  ChargedShotActor* shot = Spawned();
  shot->Direction = Vector3(1.0f, 0.0f, 0.0f);
  EXPECT_TRUE(shot->HasClearPath());
  // The box is centred 20 ahead and reaches 10 to each side, so the wall begins 10 units in front
  // of the shot.
  level.AddBox(shot->GetLocation() + Vector3(20.0f, 0.0f, 0.0f), Vector3(10.0f, 500.0f, 500.0f));
  EXPECT_FALSE(shot->HasClearPath());
}

TEST_F(ChargedShotTest, AHitFarBelowACharactersMiddleHurtsButIsNotAnnounced) {
  // Two characters ahead of the shot, at its own height: one with its middle there, and a tall
  // one with its middle far above, so the shot meets it beyond the blocked height.
  const struct {
    float halfHeight;
    float middleAbove;  // the character's middle above the shot
    bool announced;
  } cases[] = {{Character::kCapsuleHalfHeight, 0.0f, true},
               {ChargedShotActor::kBlockedHeight + 140.0f, ChargedShotActor::kBlockedHeight + 50.0f, false}};
  // The tall target's middle is 50 beyond the blocked height, yet its lower end is 140 - 50 = 90
  // below the shot, so the two still meet.
  float y = -300.0f;
  for (const auto& c : cases) {
    y = -y;  // each case on its own side, out of the other's way
    ChargedShotActor* shot = Spawned();
    // Let go of the hand and set off at the holder's middle, clear of the floor.
    shot->DetachFromActor();
    shot->SetLocation(Vector3(60.0f, 0.0f, 100.0f), false, nullptr, true);
    const float shotHeight = shot->GetLocation().z;
    auto* target = Spawn<AiControlledCharacter>(Vector3(300.0f, y, shotHeight + c.middleAbove));
    target->GetCapsuleComponent()->SetCapsuleSize(Character::kCapsuleRadius, c.halfHeight);
    target->GetCharacterMovement()->SetMovementMode(MovementMode::Flying);  // it stays where it is put
    shot->SetShotGauge(1.0f);
    // The aim is taken from the origin but the shot leaves from x = 60, so its line passes about
    // 42 units beside the target's axis, which the two widths together have to cover.
    shot->Launch(Vector3(300.0f, y, 0.0f).GetSafeNormal());
    ScriptEventLog& events = GetScriptEventLog(shot);
    events.Clear();
    const float before = target->Health;
    WeakObjectPtr<ChargedShotActor> weak(shot);
    // 40 steps reach 500 units, enough for the roughly 384 to the target. The weak pointer guards
    // against a shot that ends during a tick.
    for (int i = 0; i < 40 && weak && !weak->WasHit(target); ++i) level.Tick(0.05f);
    ASSERT_TRUE(weak && weak->WasHit(target)) << c.halfHeight;
    EXPECT_EQ(events.Count(ChargedShotActor::ShotHit.Name(), shot), c.announced ? 1 : 0) << c.halfHeight;
    EXPECT_LT(target->Health, before) << "the damage lands either way";
    target->Destroy();
  }
}
