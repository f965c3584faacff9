/*
 * Spawns the host, engine, shape and label objects in a small physics level and checks what they
 * do once play has begun. Settings that play start reads have to be made between Spawn and
 * BeginPlay, and motion or input shows only after a Tick. The engine object also needs a
 * possessing player before input counts.
 */
#include "game/characters/HostAndAuxObjects.h"

#include <gtest/gtest.h>

#include "runtime/world/PlayerControl.h"
#include "runtime/world/SphereComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

TEST(HostAndAuxObjects, TheHostMakesItsHelperWithOneEntryWhoseCallablesReachTheHost) {
  LocalControlWorldIn<PhysicsTestLevel> world(PlayerControl::StaticClass());
  auto* host = world.test.Spawn<HelperHostObject>();
  auto* quiet = world.test.Spawn<HelperHostObject>();
  // Cleared after spawning but before BeginPlay, which is still early enough to keep the helper
  // from being made.
  quiet->CreatesHelper = false;
  world.test.BeginPlay();
  EXPECT_EQ(quiet->Helper, nullptr);
  ASSERT_NE(host->Helper, nullptr);
  EXPECT_EQ(host->Helper->StartedAs, HelperHostObject::HelperStartName());
  ASSERT_EQ(host->Helper->Entries.Num(), 1);
  const HostedHelperObject::Entry& entry = host->Helper->Entries[0];
  EXPECT_EQ(entry.Name, HelperHostObject::HelperEntryName());
  EXPECT_EQ(entry.Value, 1);
  entry.Callables[0]();
  EXPECT_EQ(host->HelperArrivals, 1);
}

TEST(HostAndAuxObjects, TheEngineObjectTurnsByTheGatheredInputOnlyUnderAPlayer) {
  LocalControlWorldIn<PhysicsTestLevel> world(PlayerControl::StaticClass());
  world.test.AddFloor();
  auto* engine = world.test.Spawn<AuxEngineObject>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
  world.test.BeginPlay();
  // Sent before possession, so it has to be lost: if it were kept, the later 10 would add up to 20
  // times the scale in the first tick.
  engine->AddYawInput(10.0f);
  EXPECT_EQ(engine->PendingRotation.yaw, 0.0f) << "no player: nothing gathered";
  auto* control = CastObject<PlayerControl>(world.test.world().GetFirstLocalPlayerControl());
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(control->Possess(engine));
  engine->AddYawInput(10.0f);
  engine->AddPitchInput(-4.0f);
  world.test.Tick(0.1f);
  EXPECT_NEAR(engine->GetRotation().yaw, 10.0f * control->inputYawScale, 1e-3f);
  EXPECT_EQ(engine->PendingRotation.yaw, 0.0f) << "applied once";
  world.test.Tick(0.1f);
  EXPECT_NEAR(engine->GetRotation().yaw, 10.0f * control->inputYawScale, 1e-3f);
}

TEST(HostAndAuxObjects, TheShapeAndTheLabelCarryTheirFixedValues) {
  LocalControlWorldIn<PhysicsTestLevel> world(PlayerControl::StaticClass());
  auto* shape = world.test.Spawn<MovingShapeActor>();
  EXPECT_EQ(shape->Sphere->sphereRadius, HostTuning::ShapeRadius);
  EXPECT_EQ(shape->GetRootComponent(), shape->Sphere);
  world.test.BeginPlay();
  EXPECT_GT(shape->GetLifeSpan(), 0.0f);
  LabelledAuxObject& label = *CreateObject<LabelledAuxObject>();
  EXPECT_EQ(label.Label.View(), u"AuxNote");
}

TEST(HostAndAuxObjects, ALaunchedShapeMovesAtItsSpeedFacingItsWayAndStopsAtAWall) {
  LocalControlWorldIn<PhysicsTestLevel> world(PlayerControl::StaticClass());
  auto* shape = world.test.Spawn<MovingShapeActor>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
  world.test.AddBox(Vector3(20.0f, 0.0f, 100.0f), Vector3(1.0f, 50.0f, 50.0f));
  world.test.BeginPlay();
  ASSERT_NE(shape->Motion, nullptr);
  world.test.Tick(0.5f);
  EXPECT_TRUE(shape->GetLocation().Equals(Vector3(0.0f, 0.0f, 100.0f))) << "still until launched";
  // The argument gives a direction only: its length is 10, yet one second of travel covers
  // ShapeSpeed along y.
  shape->Motion->Launch(Vector3(0.0f, 10.0f, 0.0f));
  world.test.Tick(1.0f);
  EXPECT_NEAR(shape->GetLocation().y, HostTuning::ShapeSpeed, 1e-3f) << "the launch speed, not the direction's length";
  EXPECT_NEAR(shape->GetRotation().yaw, 90.0f, 1e-2f);
  // The box is centred at x = 20 with a half extent of 1, so its near face is at 19 and the
  // sphere's centre must stay a radius short of it. Without the wall, ten one-second ticks at 100
  // would end at x = 1000.
  shape->Motion->Velocity = Vector3(100.0f, 0.0f, 0.0f);
  for (int i = 0; i < 10; ++i) world.test.Tick(1.0f);
  EXPECT_LT(shape->GetLocation().x, 19.0f - HostTuning::ShapeRadius + 0.5f) << "stopped at the wall";
  EXPECT_EQ(shape->Motion->Velocity, Vector3::Zero());
}
