/*
 * Checks that paths answer by distance along their points, that collision shapes follow the world
 * scale and report size changes, and that damage passes through an actor's own intake. Each test
 * gets a fresh world in which play has already begun. Parts are attached to the actor's root, so
 * world results include the actor's place, turn and scale, while local ones leave them out.
 * ShapeCounter is plugged into the world to count reports, and ArmouredActor overrides the intake
 * to alter the damage.
 */
#include <gtest/gtest.h>

#include "runtime/world/BoxVolume.h"
#include "runtime/world/PathPart.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/WorldCollisionInterface.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/TestWorld.h"

using namespace worldtest;

namespace {

class ShapeAndPathTest : public testing::Test {
 protected:
  void SetUp() override { test.BeginPlay(); }
  TestWorld test;
};

TEST_F(ShapeAndPathTest, PathsGiveLengthLocationDirectionAndRotationByDistance) {
  RecordingActor* actor = test.SpawnAt<RecordingActor>({100, 0, 0}, Rotation(0, 90, 0));
  auto* path = actor->CreateComponent<PathPart>(NameValue("Path"));
  path->AttachTo(actor->root, AttachmentRules::SnapToTarget());
  // Two segments of 10 and 20, so the length is 30 and the path bends at distance 10.
  path->points = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}};
  path->RegisterComponent();
  EXPECT_FLOAT_EQ(path->GetLength(), 30.0f);
  struct Case {
    float distance;
    Vector3 local;
    Vector3 direction;
  };
  // Distances outside the path are clamped: -5 answers like 0, and 99 like 30. Exactly at the bend
  // the direction is already that of the next segment. At 20 the point lies 10 past the bend, so
  // it is (10, 10, 0).
  const Case cases[] = {
      {-5, {0, 0, 0}, {1, 0, 0}},   {0, {0, 0, 0}, {1, 0, 0}},    {5, {5, 0, 0}, {1, 0, 0}},
      {10, {10, 0, 0}, {0, 1, 0}},  {20, {10, 10, 0}, {0, 1, 0}}, {30, {10, 20, 0}, {0, 1, 0}},
      {99, {10, 20, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_TRUE(path->GetLocationAtDistance(c.distance, false).Equals(c.local));
    EXPECT_TRUE(path->GetDirectionAtDistance(c.distance, false).Equals(c.direction));
  }
  // In the world the path follows the actor (turned 90: local X is world Y).
  EXPECT_TRUE(path->GetLocationAtDistance(5).Equals({100, 5, 0}, 1e-3f));
  EXPECT_TRUE(path->GetDirectionAtDistance(5).Equals({0, 1, 0}, 1e-4f));
  EXPECT_NEAR(path->GetRotationAtDistance(5).yaw, 90, 1e-3f);
  // In local space the actor's turn does not count: 25 lies on the second segment, which itself
  // points along +Y.
  EXPECT_NEAR(path->GetRotationAtDistance(25, false).yaw, 90, 1e-3f);
  // The points change after registration and the path must follow: without points its length is 0
  // and each location falls back to the part's own place.
  path->points = {};
  EXPECT_FLOAT_EQ(path->GetLength(), 0.0f);
  EXPECT_TRUE(path->GetLocationAtDistance(3).Equals({100, 0, 0}, 1e-3f));
}

// Lets all spawns through and reports no sweep hits, so only the shape reports matter.
class ShapeCounter : public WorldCollisionInterface {
 public:
  bool FindSpawnPlacement(World&, Actor&, Transform&, bool) override { return true; }
  bool SweepComponent(PlacedComponent&, const Vector3&, const Vector3&, const Quaternion&, HitResult&) override { return false; }
  void OnComponentShapeChanged(PlacedComponent&) override { ++changes; }
  int changes = 0;
};

TEST_F(ShapeAndPathTest, ShapesScaleWithTheWorldAndReportSizeChanges) {
  // The uneven scale shows which axis each shape uses.
  RecordingActor* actor = test.Spawn<RecordingActor>(Transform(Rotation(), {}, {2, 2, 3}));
  auto* box = actor->CreateComponent<BoxVolume>(NameValue("Box"));
  auto* round = actor->CreateComponent<RoundVolume>(NameValue("Round"));
  auto* sphere = actor->CreateComponent<SphereComponent>(NameValue("Ball"));
  for (PlacedComponent* part : std::initializer_list<PlacedComponent*>{box, round, sphere}) {
    part->AttachTo(actor->root, AttachmentRules::SnapToTarget());
    part->RegisterComponent();
    EXPECT_TRUE(part->collisionEnabled);
  }
  ShapeCounter counter;
  // Installed after the parts are registered, so the count holds only the three size changes
  // below.
  test.world().SetCollisionInterface(&counter);
  box->SetBoxExtent({1, 2, 3});
  round->SetFloatPair(10, 5);  // the half height never drops below the radius
  sphere->SetSphereRadius(4);
  EXPECT_EQ(counter.changes, 3);
  // The counter is a local of this test while the world belongs to the fixture and outlives it, so
  // the pointer is taken out again.
  test.world().SetCollisionInterface(nullptr);
  EXPECT_TRUE(box->GetScaledBoxExtent().Equals({2, 4, 9}));
  EXPECT_FLOAT_EQ(round->capsuleHalfHeight, 10);
  EXPECT_FLOAT_EQ(round->GetScaledCapsuleRadius(), 20);
  // The radius takes the scale across, 10 * 2 = 20, and the half height the scale along Z, 10 * 3
  // = 30.
  EXPECT_FLOAT_EQ(round->GetScaledCapsuleHalfHeight(), 30);
  EXPECT_FLOAT_EQ(sphere->GetScaledSphereRadius(), 8);
  Vector3 origin, extent;
  actor->GetBounds(true, origin, extent);
  // The three shapes share one centre, so the bounds are the largest extent on each axis, here
  // those of the round volume.
  EXPECT_TRUE(extent.Equals({20, 20, 30}));
  std::vector<PlacedComponent*> shapes;
  actor->root->CollectChildrenOfClass(ShapeComponent::StaticClass(), shapes);
  EXPECT_EQ(shapes.size(), 3u);
}

class ArmouredActor : public RecordingActor {
  GW_CLASS(ArmouredActor, RecordingActor)
 public:
  float TakeDamage(float amount, const DamageEvent& event, Actor* instigator, Actor* causer) override {
    // Noted before the refusal, so a refused hit records its type as well.
    lastType = event.damageTypeClass;
    if (amount > 50) return 0;  // refused
    return Super::TakeDamage(amount * 0.5f, event, instigator, causer);
  }
  ClassRecord* lastType = nullptr;
};

TEST_F(ShapeAndPathTest, DamageReachesTheOverriddenIntakeAndRenderingFollowsHiding) {
  ArmouredActor* target = test.Spawn<ArmouredActor>();
  PlainActor* causer = test.Spawn<PlainActor>();
  // The override halves 10 to 5 before passing it on, and the result comes back through the
  // helper.
  EXPECT_FLOAT_EQ(ApplyDamageToActor(target, 10, nullptr, causer, PlainActor::StaticClass()), 5);
  EXPECT_EQ(target->lastType, PlainActor::StaticClass());
  EXPECT_FLOAT_EQ(ApplyDamageToActor(target, 80, nullptr, causer), 0);
  EXPECT_FLOAT_EQ(ApplyDamageToActor(nullptr, 10, nullptr, causer), 0);
  target->canBeDamaged = false;
  EXPECT_FLOAT_EQ(ApplyDamageToActor(target, 10, nullptr, causer), 0);
  EXPECT_TRUE(target->WasRecentlyRendered());
  target->SetHidden(true);
  EXPECT_FALSE(target->WasRecentlyRendered());
  EXPECT_TRUE(causer->WasRecentlyRendered());
}

}  // namespace
