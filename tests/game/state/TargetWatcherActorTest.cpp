// The watcher and its ring: the ring it builds, the target tests and their figures, the hits
// and the body handed on, the slots, and a ring member destroyed under it.
#include "game/state/TargetWatcherActor.h"

#include <gtest/gtest.h>

#include "game/characters/FallenBodyKeeper.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/library/WanderingActor.h"
#include "game/state/GlobalAcceptFilter.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/TestWorld.h"

namespace {

// Sets up a world with a physics scene, a watcher and a target. The scene goes in before the
// actors are spawned, and play begins before the target is assigned. The target stands 3000 units
// from the watcher, far beyond the ranges of 500 and 800, so that a test decides which wanderers
// are near by placing them.
struct WatcherFixture {
  TestWorld test;
  TargetWatcherActor* watcher = nullptr;
  GameCharacter* target = nullptr;
  WatcherFixture() {
    PhysicsScene::Install(test.world());
    watcher = test.SpawnAt<TargetWatcherActor>(Vector3(0, 0, 100));
    target = test.SpawnAt<GameCharacter>(Vector3(3000, 0, 100));
    test.BeginPlay();
    watcher->Target = target;
    // A blocked target counts as unusable, so the flag is cleared here and a test that wants it
    // sets it again.
    watcher->Blocked = 0;
  }
  // Looks the wanderer up anew on each call. Callers use the result without a check, so the index
  // must name a ring member that still exists.
  WanderingActor* W(int i) { return CastObject<WanderingActor>(watcher->Watched[i].Get()); }
  // The offset is along x only, so distance is the exact gap between the two actors.
  void PlaceNear(int i, float distance) { W(i)->SetLocation(target->GetLocation() + Vector3(distance, 0, 0)); }
};

TEST(TargetWatcherActor, BuildsARingOfFiveWanderersThatItOwns) {
  WatcherFixture f;
  ASSERT_EQ(f.watcher->Watched.Num(), 5);
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(f.W(i), nullptr);
    EXPECT_EQ(f.W(i)->GetWatcherOwner(), f.watcher);
    EXPECT_TRUE(f.W(i)->IsHelperStateName(WanderingActor::WanderState()));
  }
  EXPECT_EQ(f.watcher->RequiredCount, 3);
  EXPECT_EQ(f.watcher->AttackRange, 500.0f);
  EXPECT_EQ(f.watcher->WatchRange, 800.0f);
}

TEST(TargetWatcherActor, RangesAndCountsFollowTheirFigures) {
  WatcherFixture f;
  f.PlaceNear(0, 500.0f);
  EXPECT_FALSE(f.watcher->IsWithinAttackRange(f.W(0))) << "exactly 500 is not within";
  f.PlaceNear(0, 499.0f);
  EXPECT_TRUE(f.watcher->IsWithinAttackRange(f.W(0)));
  // Two near, one out of play: 2 >= 3 - 1.
  f.PlaceNear(1, 700.0f);
  f.W(2)->OutOfPlay = 1;
  EXPECT_EQ(f.watcher->CountNearTarget(), 2);
  EXPECT_TRUE(f.watcher->HasEnoughWatched());
  f.W(2)->OutOfPlay = 0;
  EXPECT_FALSE(f.watcher->HasEnoughWatched());
  f.watcher->Blocked = 1;
  // Puts the counts back to the passing case, so the false result can only come from Blocked.
  f.W(2)->OutOfPlay = 1;
  EXPECT_FALSE(f.watcher->HasEnoughWatched()) << "a blocked target is not usable";
}

TEST(TargetWatcherActor, AnUntargetedCharacterIsNeverUsable) {
  WatcherFixture f;
  auto* untargeted = f.test.SpawnAt<UntargetedPlayerCharacter>(Vector3(500, 0, 100));
  f.watcher->Target = untargeted;
  EXPECT_FALSE(f.watcher->HasUsableTarget());
  EXPECT_EQ(f.watcher->ClaimSlot(f.W(0)), NameValue());
}

TEST(TargetWatcherActor, HitsDealFiftyOrOneAndAKillingHitHandsTheBodyOn) {
  struct Case {
    bool accepted;
    float dealt;
  };
  for (const Case c : {Case{false, 50.0f}, Case{true, 1.0f}}) {
    WatcherFixture f;
    // The plus sign turns the lambda into a plain function pointer, which gives both branches of
    // the conditional a common type. The filter is global, so it is cleared at the end of each
    // round before the next case or test runs.
    SetGlobalAcceptFilter(c.accepted ? +[](const ObjectBase*) { return true; } : nullptr);
    const float before = f.target->Health;
    f.watcher->HitTarget(f.W(0));
    EXPECT_FLOAT_EQ(before - f.target->Health, c.dealt) << "accepted " << c.accepted;
    SetGlobalAcceptFilter(nullptr);
  }
  WatcherFixture f;
  // 40 is less than the 50 dealt when no filter is set, so a single hit kills and the target
  // becomes the victim.
  f.target->Health = 40.0f;
  f.watcher->HitTarget(f.W(0));
  EXPECT_EQ(f.watcher->Victim.Get(), f.target);
  FallenBodyKeeper* keeper = FallenBodyKeeper::ForWorld(&f.test.world());
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->GetKeptCount(), 1u);
  f.W(1)->OutOfPlay = 1;
  const float health = f.target->Health;
  f.watcher->HitTarget(f.W(1));
  EXPECT_EQ(f.target->Health, health) << "out of play, and the target is dead";
}

TEST(TargetWatcherActor, TheVictimsBodyIsSwitchedToPhysicsOnceAndOnlyWithAVictim) {
  WatcherFixture f;
  f.watcher->StartVictimPhysics();
  EXPECT_FALSE(f.target->GetMesh()->IsSimulatingPhysics()) << "no victim yet";
  f.watcher->Victim = f.target;
  f.watcher->CheckVictimAtRest();  // not simulating: no rest check
  EXPECT_FALSE(f.target->BodyPhysicsOn);
  f.watcher->StartVictimPhysics();
  EXPECT_TRUE(f.target->GetMesh()->IsSimulatingPhysics());
  EXPECT_TRUE(f.target->BodyPhysicsOn);
  f.watcher->CheckVictimAtRest();
  // The tick after Destroy lets the world finish removing the target before the watcher is called
  // again. The two calls that follow have no expectations: the test passes if they return
  // normally.
  f.target->Destroy();
  f.test.Tick(0.01f);
  f.watcher->StartVictimPhysics();  // a victim that is gone is not read
  f.watcher->CheckVictimAtRest();
}

TEST(TargetWatcherActor, AWandererReactsOnlyNearAndFacingTheTarget) {
  struct Case {
    float distance;
    float yaw;  // 180 faces the target from +x
    bool strikes;
  };
  // One case strikes and the other two each break one condition: the first wanderer is near and
  // facing, the second is as near but turned away, the third faces the target from 150. The reach
  // therefore ends somewhere from 50 up to 150.
  for (const Case c : {Case{50.0f, 180.0f, true}, Case{50.0f, 0.0f, false}, Case{150.0f, 180.0f, false}}) {
    WatcherFixture f;
    f.PlaceNear(0, c.distance);
    f.W(0)->SetRotation(Rotation(0.0f, c.yaw, 0.0f));
    const float before = f.target->Health;
    f.W(0)->ReactIfFacing(3.0f);
    EXPECT_EQ(f.target->Health < before, c.strikes) << c.distance << " " << c.yaw;
    // DamageKind takes the argument of ReactIfFacing only when the blow lands, so it must agree
    // with the loss of health.
    EXPECT_EQ(f.W(0)->DamageKind == 3.0f, c.strikes);
  }
}

TEST(TargetWatcherActor, SlotsAreHandedOutOnlyAfterAVictimAndAtMostThree) {
  WatcherFixture f;
  EXPECT_EQ(f.watcher->ClaimSlot(f.W(0)), NameValue()) << "no victim yet";
  // Setting the victim directly opens the slots without needing a killing hit first.
  f.watcher->Victim = f.target;
  NameValue taken[3];
  for (int i = 0; i < 3; ++i) {
    taken[i] = f.watcher->ClaimSlot(f.W(i));
    EXPECT_FALSE(taken[i].IsNone());
  }
  EXPECT_NE(taken[0], taken[1]);
  EXPECT_EQ(f.watcher->ClaimSlot(f.W(3)), NameValue()) << "three taken: none, though three are free";
  // Giving one back lowers the number taken from three to two, so the wanderer just turned away
  // can now claim.
  f.watcher->ReleaseSlot(f.W(1));
  EXPECT_FALSE(f.watcher->ClaimSlot(f.W(3)).IsNone());
}

TEST(TargetWatcherActor, AWandererDestroyedUnderItIsNeverReadAgain) {
  WatcherFixture f;
  f.watcher->Victim = f.target;
  // The two wanderers cover different lists: the first holds a slot, the second stands near the
  // target. Both are destroyed, so each count below must drop to zero for its own reason.
  ASSERT_FALSE(f.watcher->ClaimSlot(f.W(0)).IsNone());
  f.PlaceNear(1, 100.0f);
  f.W(0)->Destroy();
  f.W(1)->Destroy();
  f.test.Tick(0.1f, 2);
  EXPECT_EQ(f.watcher->CountTakenSlots(), 0) << "a gone holder frees its slot";
  EXPECT_EQ(f.watcher->CountNearTarget(), 0);
  // Five less the two destroyed. The list itself shrinks, so an index used before the ticks may
  // name another wanderer afterwards.
  EXPECT_EQ(f.watcher->GetWatched().Num(), 3);
  f.watcher->CheckWatchedDistances();
  EXPECT_FALSE(f.watcher->AnyWatchedPasses());
}

}  // namespace
