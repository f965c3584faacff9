#include <gtest/gtest.h>

#include "tests/support/PhysicsTestLevel.h"

namespace {

constexpr float kStep = ShapeComponent::kBodyStepSeconds;

TEST(Bodies, FallUnderGravityInFixedStepsAndStopOnTheFloor) {
  PhysicsTestLevel level;
  level.AddFloor(0.0f);
  TestSphereActor* ball = level.AddSphere({0, 0, 1000}, 10);
  ball->sphere->linearDamping = 0.0f;
  ball->sphere->SetSimulatePhysics(true);
  level.BeginPlay();

  // Ten steps: v = -980 * 10 / 60, and the semi-implicit position sum.
  level.Tick(kStep, 10);
  EXPECT_NEAR(ball->sphere->GetLinearVelocity().z, -980.0f * 10 * kStep, 1e-2f);
  EXPECT_NEAR(ball->GetLocation().z, 1000.0f - 980.0f * kStep * kStep * (10 * 11 / 2), 1e-2f);

  level.Tick(kStep, 120);
  EXPECT_NEAR(ball->GetLocation().z, 10.0f, 0.5f);
  EXPECT_GT(ball->GetLocation().z, 10.0f);
  EXPECT_NEAR(ball->sphere->GetLinearVelocity().z, 0.0f, 20.0f);
  EXPECT_FALSE(ball->hits.empty());
}

TEST(Bodies, ForcesAndImpulsesAreRecordedAndMoveOnlySimulatingBodies) {
  PhysicsTestLevel level;
  TestSphereActor* ball = level.AddSphere({0, 0, 0}, 10);
  ShapeComponent& body = *ball->sphere;
  body.SetMass(2.0f);
  body.enableGravity = false;
  body.linearDamping = 0.0f;
  level.BeginPlay();

  // Not simulating: recorded, nothing moves.
  body.AddForce({10, 0, 0});
  body.AddImpulse({4, 0, 0});
  EXPECT_EQ(body.GetPendingForce(), Vector3(10, 0, 0));
  EXPECT_EQ(body.GetImpulseTotal(), Vector3(4, 0, 0));
  level.Tick(kStep, 5);
  EXPECT_EQ(ball->GetLocation(), Vector3(0, 0, 0));
  EXPECT_EQ(body.GetLinearVelocity(), Vector3(0, 0, 0));

  // Simulating: a force acts for one step and is then used up; impulses change velocity at once.
  body.SetSimulatePhysics(true);
  body.AddImpulse({4, 0, 0});
  EXPECT_EQ(body.GetLinearVelocity(), Vector3(2, 0, 0));
  body.AddImpulse({0, 3, 0}, true);
  EXPECT_EQ(body.GetLinearVelocity(), Vector3(2, 3, 0));
  EXPECT_EQ(body.GetImpulseTotal(), Vector3(8, 6, 0));
  level.Tick(kStep);
  EXPECT_EQ(body.GetLastStepForce(), Vector3(10, 0, 0));
  EXPECT_EQ(body.GetPendingForce(), Vector3(0, 0, 0));
  EXPECT_NEAR(body.GetLinearVelocity().x, 2.0f + 5.0f * kStep, 1e-5f);

  // Radial: along the way out from the origin, weaker with distance, nothing beyond the radius.
  const Vector3 before = body.GetImpulseTotal();
  body.AddRadialImpulse(ball->GetLocation() - Vector3(50, 0, 0), 100, 10, true);
  EXPECT_NEAR(body.GetImpulseTotal().x - before.x, 5.0f, 1e-2f);
  body.AddRadialImpulse(ball->GetLocation() - Vector3(150, 0, 0), 100, 10, true);
  EXPECT_NEAR(body.GetImpulseTotal().x - before.x, 5.0f, 1e-2f);

  // Broken values are refused.
  body.SetMass(0.0f);
  body.SetMass(-1.0f);
  EXPECT_EQ(body.GetMass(), 2.0f);
}

}  // namespace
