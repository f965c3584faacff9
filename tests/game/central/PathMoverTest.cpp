/*
 * Ticks actors that carry a path mover and checks where a frame takes them. A frame aims at the
 * chase target if there is one, otherwise at the current waypoint, turns and slides forward, and
 * steps to the next waypoint once inside the arrival radius; velocity comes from the positions of
 * successive frames. The movement tests tick the actor itself, so the distances follow from the
 * delta given, while the last test loads a shipped level and ticks its world.
 */
#include "game/central/PathMover.h"

#include <gtest/gtest.h>

#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/state/GlobalAcceptFilter.h"

#include "game/central/OverlapHandlerActor.h"
#include "game/central/SingleRootActor.h"
#include "game/central/WaypointActor.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/World.h"
#include "tests/support/TestWorld.h"

namespace {

class RecordingMover : public OverlapHandlerActor {
  GW_CLASS(RecordingMover, OverlapHandlerActor)

 public:
  void OnWaypointReached(WaypointActor* reached) override { reachedCount += reached ? 1 : 0; }
  int reachedCount = 0;
};

}  // namespace

// Nothing is described here; the cast only keeps the parameter from being reported as unused.
GW_DESCRIBE_CLASS(RecordingMover, d) { (void)d; }

namespace {

TEST(PathMoverTest, TheTuningDefaults) {
  const PathMover mover;
  EXPECT_FLOAT_EQ(mover.TurnRate, 0.5f);
  EXPECT_FLOAT_EQ(mover.MoveSpeed, 100.0f);
  EXPECT_FLOAT_EQ(mover.ArrivalRadius, 100.0f);
  EXPECT_FLOAT_EQ(mover.MarkTraceLength, 400.0f);
  EXPECT_FLOAT_EQ(mover.MarkSpacing, 100.0f);
  EXPECT_FLOAT_EQ(mover.MoveHit.time, 1.0f);
  EXPECT_FALSE(mover.SweepMoves);
}

TEST(PathMoverTest, AWaypointCountsAsReachedOnlyStrictlyInsideTheRadius) {
  TestWorld test;
  test.BeginPlay();
  auto* mover = test.Spawn<RecordingMover>();
  auto* next = test.Spawn<WaypointActor>(Transform(Rotation(), Vector3(1000, 0, 0)));
  auto* at = test.Spawn<WaypointActor>(Transform(Rotation(), Vector3(100, 0, 0)));  // exactly the radius
  at->NextWaypoint = next;
  mover->Mover.CurrentWaypoint = at;
  // With no speed the distance stays at what the test sets, so the radius alone decides.
  mover->Mover.MoveSpeed = 0.0f;
  mover->Tick(0.1f);
  EXPECT_EQ(mover->reachedCount, 0);
  EXPECT_EQ(mover->Mover.CurrentWaypoint.Get(), at);
  at->SetLocation(Vector3(99.9f, 0, 0));
  mover->Tick(0.1f);
  EXPECT_EQ(mover->reachedCount, 1);
  EXPECT_EQ(mover->Mover.CurrentWaypoint.Get(), next);
}

TEST(PathMoverTest, TheMoverSlidesForwardAndItsVelocityComesFromTheFrames) {
  TestWorld test;
  test.BeginPlay();
  auto* mover = test.Spawn<OverlapHandlerActor>();
  auto* far = test.Spawn<WaypointActor>(Transform(Rotation(), Vector3(1000, 0, 0)));
  mover->Mover.CurrentWaypoint = far;
  mover->Tick(0.5f);  // the first frame: from the origin
  // Default speed 100 for 0.5 s gives 50.
  EXPECT_NEAR(mover->GetLocation().x, 50.0f, 1e-3f);
  mover->Tick(0.5f);
  EXPECT_NEAR(mover->GetLocation().x, 100.0f, 1e-3f);
  EXPECT_NEAR(mover->GetVelocity().x, 100.0f, 1e-2f);
  // No time passed, so there is no distance over time to compute; the value of 50 / 0.5 = 100 from
  // the frame before must stay.
  mover->Tick(0.0f);  // a frame with delta 0 keeps the last velocity
  EXPECT_NEAR(mover->GetVelocity().x, 100.0f, 1e-2f);

  // A chain that ends with no chase target: the mover stands still.
  mover->Mover.CurrentWaypoint = nullptr;
  const Vector3 before = mover->GetLocation();
  mover->Tick(0.5f);
  EXPECT_EQ(mover->GetLocation(), before);
  // A chase target is aimed at before the waypoint.
  auto* target = test.Spawn<WaypointActor>(Transform(Rotation(), Vector3(100, 1000, 0)));
  mover->Mover.ChaseTarget = target;
  mover->Mover.TurnRate = 100.0f;  // turns fully in one frame
  // The target lies straight along +y from x 100, so after a full turn the half second at speed
  // 100 shows up as 50 in y.
  mover->Tick(0.5f);
  EXPECT_NEAR(mover->GetLocation().y, 50.0f, 1e-2f);
}

// With SkipFilteredTargets the mover stands still while its chase target is filtered.
TEST(PathMoverTest, AFilteredChaseTargetHoldsTheMoverStill) {
  TestWorld test;
  test.BeginPlay();
  auto* mover = test.Spawn<OverlapHandlerActor>();
  auto* runner = test.SpawnAt<UntargetedPlayerCharacter>(Vector3(1000, 0, 100));
  mover->Mover.ChaseTarget = runner;
  mover->SkipFilteredTargets = true;
  runner->ScriptVisibleFlag = false;
  runner->ScriptFlagB = false;
  // Each call ticks half a second and really moves the mover if it is free to move; it reports
  // whether the location changed.
  auto moves = [&] {
    const Vector3 before = mover->GetLocation();
    mover->Tick(0.5f);
    return !(mover->GetLocation() == before);
  };
  // Both flags are clear, so the target is chased; below, either flag alone holds the mover.
  EXPECT_TRUE(moves());
  runner->ScriptVisibleFlag = true;
  EXPECT_FALSE(moves());
  runner->ScriptVisibleFlag = false;
  runner->ScriptFlagB = true;
  EXPECT_FALSE(moves());
  runner->ScriptFlagB = false;
  SetGlobalAcceptFilter([](const ObjectBase*) { return true; });
  EXPECT_FALSE(moves()) << "the global filter accepts it";
  mover->SkipFilteredTargets = false;
  EXPECT_TRUE(moves()) << "the switch off: chased whatever the filter says";
  // The filter is global and would otherwise stay set for the tests that run after this one.
  SetGlobalAcceptFilter(nullptr);
  EXPECT_FALSE(OverlapHandlerActor::IsFilteredTarget(test.Spawn<WaypointActor>())) << "no character";
}

TEST(PathMoverTest, ExtraVelocityDriftsASingleRootMoverEvenAtSpeedZero) {
  TestWorld test;
  test.BeginPlay();
  auto* mover = test.Spawn<SingleRootActor>();
  auto* far = test.Spawn<WaypointActor>(Transform(Rotation(), Vector3(1000, 0, 0)));
  mover->Mover.CurrentWaypoint = far;
  mover->Mover.MoveSpeed = 0.0f;
  mover->ExtraVelocity = Vector3(0, 0, 20);
  mover->Tick(0.5f);
  // 20 per second for 0.5 s lifts it 10, while x stays 0 because its own speed is zero.
  EXPECT_NEAR(mover->GetLocation().z, 10.0f, 1e-3f);
  EXPECT_NEAR(mover->GetLocation().x, 0.0f, 1e-3f);
}

TEST(PathMoverTest, AGroundTraceIsMadeOnlyAfterMovingMoreThanTheSpacing) {
  TestWorld test;
  test.BeginPlay();
  auto* mover = test.Spawn<SingleRootActor>();
  auto* effect = CreateObject<ObjectBase>(&test.world());
  mover->Mover.GroundMarkEffect = effect;
  mover->Mover.LastMarkLocation = Vector3(0, 0, 0);
  mover->SetLocation(Vector3(100, 0, 0));  // exactly the spacing: no trace
  mover->DropGroundMark();
  EXPECT_EQ(mover->Mover.LastMarkLocation, Vector3(0, 0, 0));
  mover->SetLocation(Vector3(100.5f, 0, 0));  // a trace with no hit still moves the mark
  mover->DropGroundMark();
  EXPECT_EQ(mover->Mover.LastMarkLocation, Vector3(100.5f, 0, 0));
  mover->Mover.GroundMarkEffect = nullptr;  // no effect: no traces
  // About 400 past the last mark, well over the spacing, so only the missing effect can stop the
  // trace.
  mover->SetLocation(Vector3(500, 0, 0));
  mover->DropGroundMark();
  EXPECT_EQ(mover->Mover.LastMarkLocation, Vector3(100.5f, 0, 0));
}

}  // namespace

namespace {

// Walks the whole list without stopping, so with a repeated name the last actor wins; null means
// none matched.
Actor* FindActor(const World& world, const char* name) {
  Actor* found = nullptr;
  world.ForEachActor([&](Actor* actor) {
    if (actor->GetName() == NameValue(name)) found = actor;
  });
  return found;
}

TEST(PathMoverLevelTest, TheShippedMoverYardLinksItsWaypointsAndItsMoversGoRound) {
  TestWorld test(u"MoverYard");
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(test.problems.empty()) << test.problems.front();
  test.BeginPlay();
  auto* north = CastObject<WaypointActor>(FindActor(test.world(), "WayNorth"));
  auto* round = CastObject<OverlapHandlerActor>(FindActor(test.world(), "RoundMover"));
  auto* drift = CastObject<SingleRootActor>(FindActor(test.world(), "DriftMover"));
  ASSERT_TRUE(north && round && drift);
  EXPECT_EQ(north->NextWaypoint.Get(), FindActor(test.world(), "WayEast"));
  EXPECT_EQ(round->Mover.CurrentWaypoint.Get(), north);
  EXPECT_FLOAT_EQ(round->Mover.MoveSpeed, 150.0f);
  const Vector3 start = round->GetLocation();
  // Ten seconds at 150 is up to 1500 of path, but on a round the mover may come back towards its
  // start, so the check asks only for more than 100.
  test.Tick(0.1f, 100);
  EXPECT_GT(Vector3::Distance(round->GetLocation(), start), 100.0f);
  EXPECT_NE(drift->Mover.CurrentWaypoint.Get(), nullptr);
  EXPECT_GT(drift->GetVelocity().Length(), 50.0f);
  // Both movers leave the level's mark on the tagged floor as they go (each auto-released after a
  // second, so only the recent ones stand).
  ObjectBase* mark = round->Mover.GroundMarkEffect.Get();
  // Must hold before counting: a null mark could not tell the level's effect from one without an
  // asset.
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(drift->Mover.GroundMarkEffect.Get(), mark);
  int marks = 0;
  test.world().ForEachActor([&](Actor* actor) {
    if (auto* effect = CastObject<EffectActor>(actor); effect && effect->GetEffect()->effectAsset == mark) ++marks;
  });
  EXPECT_GE(marks, 2);
}

}  // namespace
