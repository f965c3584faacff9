/*
 * Moves a sphere into and out of a trigger box, or sweeps it at a wall, and reads the begin, end
 * and hit lists that the test actors keep for themselves. The fixture gives each of its tests a
 * fresh level with the pair apart. Events are raised inside the call that changes the state, so
 * the lists are read straight after a move, a spawn or a switch, without a tick. Ticks appear only
 * after an actor has been destroyed. The last test needs no events and checks where a blocked
 * spawn ends up.
 */
#include <gtest/gtest.h>

#include "runtime/physics/PhysicsScene.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// A trigger box at the origin and a sphere that moves through it along X.
class OverlapEvents : public ::testing::Test {
 protected:
  OverlapEvents() {
    // The box ends at x = -50 and the ball reaches only to x = -290, so every list starts empty.
    trigger = level.AddBox({0, 0, 0}, {50, 50, 50}, "Trigger");
    ball = level.AddSphere({-300, 0, 0}, 10, "OverlapAll");
  }
  void MoveBallTo(float x, bool sweep = false) { ball->SetLocation({x, 0, 0}, sweep); }

  PhysicsTestLevel level;
  TestBoxActor* trigger = nullptr;
  TestSphereActor* ball = nullptr;
};

TEST_F(OverlapEvents, BeginAndEndFireOnceEachAsASpherePassesThrough) {
  // With radius 10 the ball touches the box from about x = -60 to 60, so many of these positions
  // lie inside. One begin in total shows that staying inside raises no further ones.
  for (float x = -300; x <= 300; x += 10) MoveBallTo(x);
  ASSERT_EQ(trigger->begins.size(), 1u);
  ASSERT_EQ(trigger->ends.size(), 1u);
  EXPECT_EQ(trigger->begins[0], ball);
  EXPECT_EQ(ball->begins.size(), 1u);
  EXPECT_EQ(ball->ends.size(), 1u);
  EXPECT_FALSE(trigger->box->IsOverlappingActor(ball));

  // Halfway back in, the overlap state says so.
  MoveBallTo(0);
  EXPECT_TRUE(trigger->box->IsOverlappingActor(ball));
  std::vector<Actor*> actors;
  trigger->box->GetOverlappingActors(actors, TestSphereActor::StaticClass());
  ASSERT_EQ(actors.size(), 1u);
  // The vector still holds the ball from the call before; it comes back empty because the query
  // replaces its contents.
  trigger->box->GetOverlappingActors(actors, TestBoxActor::StaticClass());
  EXPECT_TRUE(actors.empty());
}

TEST_F(OverlapEvents, SpawningAndTeleportingInsideRaiseBegin) {
  TestSphereActor* spawned = level.AddSphere({10, 0, 0}, 10, "OverlapAll");
  ASSERT_EQ(trigger->begins.size(), 1u);
  EXPECT_EQ(trigger->begins[0], spawned);
  // At y = 20 the ball is about 22 units from the spawned sphere, more than their two radii, so
  // only the trigger gains an overlap.
  ball->SetLocation({0, 20, 0}, false, nullptr, true);  // teleport
  EXPECT_EQ(trigger->begins.size(), 2u);
}

TEST_F(OverlapEvents, CollisionOffEndsTheOverlapAndOnFindsItAgain) {
  MoveBallTo(0);
  ASSERT_EQ(trigger->begins.size(), 1u);
  level.scene().SetActorCollisionEnabled(*ball, false);
  EXPECT_EQ(trigger->ends.size(), 1u);
  EXPECT_FALSE(level.scene().IsActorCollisionEnabled(*ball));
  HitResult hit;
  EXPECT_FALSE(level.scene().LineTraceSingle(hit, {0, 0, 100}, {0, 0, -100}, CollisionChannel_Dynamic,
                                             TraceQueryParams::Construct(NameValue(), trigger)));
  // Nobody moves here: switching collision on looks for overlaps in place and raises a second
  // begin.
  level.scene().SetActorCollisionEnabled(*ball, true);
  EXPECT_EQ(trigger->begins.size(), 2u);
  EXPECT_TRUE(trigger->box->IsOverlappingActor(ball));
}

TEST_F(OverlapEvents, PairsThatBlockBothWaysDoNotOverlap) {
  ball->sphere->SetCollisionProfileName(NameValue("BlockAllDynamic"));
  trigger->box->SetCollisionProfileName(NameValue("BlockAll"));
  // The move is not swept, so the ball really ends up inside the box, and the missing begin comes
  // from the profiles alone.
  MoveBallTo(0);
  EXPECT_TRUE(trigger->begins.empty());
}

TEST_F(OverlapEvents, DestroyingTheActorInItsOwnHandlerIsSafe) {
  // The trigger destroys itself on the begin: the ball still hears the begin, then the end.
  trigger->destroyOnBegin = true;
  MoveBallTo(0);
  EXPECT_TRUE(trigger->IsPendingKill());
  EXPECT_EQ(ball->begins.size(), 1u);
  EXPECT_EQ(ball->ends.size(), 1u);
  level.Tick(1.0f / 60.0f, 2);
  // The ball leaves first, since the new sphere would otherwise overlap it at the origin and hear
  // a begin that has nothing to do with the destroyed trigger.
  MoveBallTo(-300);
  TestSphereActor* other = level.AddSphere({0, 0, 0}, 10, "OverlapAll");
  EXPECT_TRUE(other->begins.empty());

  // A mover that destroys itself on the begin: no event reaches it afterwards.
  TestBoxActor* second = level.AddBox({1000, 0, 0}, {50, 50, 50}, "Trigger");
  ball->destroyOnBegin = true;
  ball->SetLocation({1000, 0, 0});
  EXPECT_TRUE(ball->IsPendingKill());
  // One begin is left from the first half, so two means the ball heard this one as well.
  EXPECT_EQ(ball->begins.size(), 2u);
  EXPECT_EQ(second->ends.size(), 1u);
  level.Tick(1.0f / 60.0f, 2);
}

TEST_F(OverlapEvents, HitsFireOnBothShapesAndTheirHandlersMayDestroy) {
  TestBoxActor* wall = level.AddBox({200, 0, 0}, {10, 100, 100});
  ball->sphere->SetCollisionProfileName(NameValue("BlockAllDynamic"));
  ball->SetLocation({-300, 0, 0});
  HitResult hit;
  // The sweep passes through the trigger at the origin and stops at the wall. False means the full
  // move was not made, although the ball did advance: the wall's face at 190 less the radius of 10
  // gives 180.
  EXPECT_FALSE(ball->SetLocation({500, 0, 0}, true, &hit));
  EXPECT_TRUE(hit.blockingHit);
  EXPECT_NEAR(ball->GetLocation().x, 180.0f, 0.5f);
  EXPECT_LT(ball->GetLocation().x, 180.0f);  // stopped short of touching
  ASSERT_EQ(ball->hits.size(), 1u);
  EXPECT_EQ(ball->hits[0], wall);
  ASSERT_EQ(wall->hits.size(), 1u);
  EXPECT_EQ(wall->hits[0], ball);

  ball->destroyOnHit = true;
  wall->destroyOnHit = true;
  // From x = 100 the ball touches neither trigger nor wall, so the next sweep meets the wall
  // afresh. Both actors end up destroyed, so the first handler's destruction does not keep the hit
  // from the other.
  ball->SetLocation({100, 0, 0});
  ball->SetLocation({500, 0, 0}, true);
  EXPECT_TRUE(ball->IsPendingKill());
  EXPECT_TRUE(wall->IsPendingKill());
  level.Tick(1.0f / 60.0f);
}

TEST(SpawnPlacement, ABlockedSpawnIsMovedToAFreeSpotOrRefused) {
  PhysicsTestLevel level;
  level.AddBox({0, 0, 0}, {50, 50, 50});
  ActorSpawnParameters params;

  params.collisionHandling = SpawnCollisionHandling::AdjustIfPossibleButDontSpawnIfColliding;
  // The box top is at 50 and the centre asked for is at 40, so a sphere of radius 32 has to rise
  // by at least 42.
  auto* moved = level.world().CreateActor<TestSphereActor>(Transform(Vector3(0, 0, 40)), params);
  ASSERT_NE(moved, nullptr);
  EXPECT_GE(moved->GetLocation().z, 50.0f + 32.0f);  // the default sphere radius sits on top
  EXPECT_LE((moved->GetLocation() - Vector3(0, 0, 40)).Length(), PhysicsScene::kSpawnAdjustDistance);
  // The probe is slightly smaller than the sphere, so resting against the box does not count as
  // blocked, and the sphere itself is left out.
  EXPECT_FALSE(level.scene().OverlapBlocking(moved->GetLocation(), Quaternion::Identity(), CollisionChannel_Dynamic,
                                             CollisionShape::MakeSphere(31.9f),
                                             TraceQueryParams::Construct(NameValue(), moved)));

  params.collisionHandling = SpawnCollisionHandling::DontSpawnIfColliding;
  EXPECT_EQ(level.world().CreateActor<TestSphereActor>(Transform(Vector3(0, 0, 40)), params), nullptr);
  EXPECT_NE(level.world().CreateActor<TestSphereActor>(Transform(Vector3(0, 500, 0)), params), nullptr);

  // Walled in on every side beyond the adjust distance: refused, or spawned in place.
  level.AddBox({0, 0, 0}, {1000, 1000, 1000});
  params.collisionHandling = SpawnCollisionHandling::AdjustIfPossibleButDontSpawnIfColliding;
  EXPECT_EQ(level.world().CreateActor<TestSphereActor>(Transform(Vector3(0, 0, 40)), params), nullptr);
  // The two adjusting modes part only when no free spot is found: one returns null, the other
  // spawns exactly where it was asked to.
  params.collisionHandling = SpawnCollisionHandling::AdjustIfPossibleButAlwaysSpawn;
  auto* kept = level.world().CreateActor<TestSphereActor>(Transform(Vector3(0, 0, 40)), params);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetLocation(), Vector3(0, 0, 40));
}

}  // namespace
