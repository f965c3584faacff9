/*
 * Checks that registering the component leaves its target empty, and that starting play then
 * points it at the actor it was created on.
 */
#include "game/screens/OwnerLinkComponent.h"

#include <gtest/gtest.h>

#include "runtime/world/Actor.h"
#include "tests/support/TestWorld.h"

TEST(OwnerLinkComponentTest, PointsAtItsOwnerOnlyOncePlayStarts) {
  TestWorld test;
  Actor* actor = test.Spawn<Actor>();
  ASSERT_NE(actor, nullptr);
  auto* link = actor->CreateComponent<OwnerLinkComponent>();
  ASSERT_NE(link, nullptr);
  link->RegisterComponent();
  EXPECT_FALSE(link->Target);
  test.BeginPlay();
  EXPECT_EQ(link->Target.Get(), actor);
}
