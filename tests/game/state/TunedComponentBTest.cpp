// The floating body: one component is its own leader, the surface band bobs, a body under the
// band rises and one above it sinks, and without a surface the constant surface stays.
#include "game/state/TunedComponentB.h"

#include <gtest/gtest.h>

#include "runtime/world/BoxVolume.h"
#include "runtime/world/SphereComponent.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

struct Floater {
  TestSphereActor* body = nullptr;
  TunedComponentB* floating = nullptr;
};

// A sphere body at the height with a floating component, and (withWater) a water box whose top
// is at height 0 (centre -50, half height 50).
Floater MakeFloater(PhysicsTestLevel& level, float height, bool withWater) {
  Floater f;
  f.body = level.SpawnAt<TestSphereActor>({0, 0, height});
  f.body->sphere->SetSphereRadius(30.0f);
  if (withWater) {
    auto* water = f.body->CreateComponent<BoxVolume>(NameValue("Water"));
    water->SetBoxExtent({500, 500, 50});
    water->SetCollisionEnabled(false);
    water->AttachTo(f.body->sphere, AttachmentRules::KeepRelative());
    water->RegisterComponent();
    water->SetWorldLocation({0, 0, -50});
  }
  f.floating = f.body->CreateComponent<TunedComponentB>(NameValue("Float"));
  f.floating->AttachTo(f.body->sphere, AttachmentRules::KeepRelative());
  f.floating->RegisterComponent();
  return f;
}

}  // namespace

TEST(TunedComponentBTest, OneComponentIsItsOwnLeaderAndTheDefaultsStand) {
  PhysicsTestLevel level;
  Floater f = MakeFloater(level, 0.0f, true);
  level.BeginPlay();
  EXPECT_EQ(f.floating->LeaderFlag, 1);
  EXPECT_EQ(f.floating->Leader.Get(), f.floating);
  EXPECT_EQ(f.floating->GroupCount, 1);
  EXPECT_EQ(f.floating->Gravity, 980.0f);
  EXPECT_EQ(f.floating->PhysicsPart.Get(), f.body->sphere);
}

TEST(TunedComponentBTest, UnderTheBandItRisesAboveItSinksAndInItItBobs) {
  struct Case {
    float height;
    int direction;  // +1 rises, -1 sinks, 0 in the band
  };
  const Case cases[] = {{-400.0f, 1}, {300.0f, -1}, {-25.0f, 0}, {-60.0f, 0}};
  for (const Case& c : cases) {
    PhysicsTestLevel level;
    Floater f = MakeFloater(level, c.height, true);
    level.BeginPlay();
    level.Tick(1.0f / 60.0f, 61);  // the first refresh makes it float
    ASSERT_TRUE(f.body->sphere->IsSimulatingPhysics()) << c.height;
    EXPECT_FALSE(f.body->sphere->enableGravity);
    EXPECT_EQ(f.floating->HalfHeight, 50.0f);
    const float depth = f.floating->GetDepth();
    level.Tick(1.0f / 60.0f, 3);
    const float vz = f.body->sphere->GetLinearVelocity().z;
    if (c.direction > 0) {
      EXPECT_GT(vz, 0.0f) << c.height << " depth " << depth;
    }
    if (c.direction < 0) {
      EXPECT_LT(vz, 0.0f) << c.height << " depth " << depth;
    }
    if (c.direction == 0) {
      EXPECT_NE(f.floating->BobOffset.z, 0.0f) << c.height << " depth " << depth;
    }
  }
}

TEST(TunedComponentBTest, WithoutASurfaceTheConstantSurfaceStays) {
  PhysicsTestLevel level;
  Floater f = MakeFloater(level, 500.0f, false);
  level.BeginPlay();
  level.Tick(1.0f / 60.0f, 61);
  EXPECT_EQ(f.floating->SurfaceLocation, Vector3::Zero());
  EXPECT_EQ(f.floating->HalfHeight, 100.0f);
}
