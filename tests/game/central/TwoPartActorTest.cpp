/*
 * Runs an actor that registers itself with its world's area service, and asks it which component
 * points lie inside its box. Registration goes through a queue, so the tests run the queued
 * commands before they look up a record by the actor's object table index. The point tests set the
 * root's box extent and move a second actor or a character around it.
 */
#include "game/central/TwoPartActor.h"

#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldAreaService.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(TwoPartActorTest, SetUpAddsThenUpdatesAndTearDownAlwaysRemoves) {
  TestWorld test;
  test.BeginPlay();
  WorldAreaService& service = *GetWorldAreaService(&test.world());
  // Emptied before the spawn, so that the count of 1 checked below is the actor's add alone.
  service.RunQueuedCommands();
  auto* area = test.Spawn<TwoPartActor>();  // set up by the spawn: an add
  const int32_t index = area->GetObjectTableIndex();
  EXPECT_TRUE(area->Registered);
  EXPECT_EQ(service.NumQueued(), 1);
  service.RunQueuedCommands();
  ASSERT_TRUE(service.Contains(index));
  const auto* record = service.Find<AreaRegistrationRecord>(index);
  ASSERT_NE(record, nullptr);
  EXPECT_FLOAT_EQ(record->AreaValueA, 0.5f);
  EXPECT_FLOAT_EQ(record->AreaValueB, 2.0f);
  EXPECT_EQ(record->RootBody.Get(), area->RootPart);
  EXPECT_EQ(record->WorldIndex, test.world().GetObjectTableIndex());

  area->AreaCount = 7;
  area->AttachToWorldService();  // a second set-up: an update
  service.RunQueuedCommands();
  EXPECT_EQ(service.Find<AreaRegistrationRecord>(index)->AreaCount, 7);
  area->AreaCount = 9;
  // No attach call is made here: changing the root's box is enough to send an update, and that
  // update carries the AreaCount of 9 set just before.
  area->RootPart->SetBoxExtent(Vector3(10.0f));  // a change of the root: one more update
  service.RunQueuedCommands();
  EXPECT_EQ(service.Find<AreaRegistrationRecord>(index)->AreaCount, 9);

  area->DetachFromWorldService();
  EXPECT_FALSE(area->Registered);
  service.RunQueuedCommands();
  EXPECT_FALSE(service.Contains(index));
  // Never added since: tear-down still sends the remove (a record put there meanwhile goes).
  service.Add(index, AreaRegistrationRecord{});
  // Registered is already false at this point, yet the remove is still queued and takes out the
  // record added by hand.
  area->DetachFromWorldService();
  service.RunQueuedCommands();
  EXPECT_FALSE(service.Contains(index));
}

TEST(TwoPartActorTest, APointIsInsideOnlyAtDistanceExactlyZero) {
  TestWorld test;
  test.BeginPlay();
  auto* area = test.Spawn<TwoPartActor>();
  area->RootPart->SetBoxExtent(Vector3(50.0f));
  auto* probe = test.Spawn<TwoPartActor>(Transform(Rotation(), Vector3(0, 0, 0)));
  struct Case {
    Vector3 at;
    bool inside;
  };
  // With an extent of 50 the face at x = 50 has distance 0 and counts as inside, while 50.5 is
  // half a unit away and does not.
  for (const Case& c : {Case{Vector3(0, 0, 0), true}, Case{Vector3(50, 0, 0), true}, Case{Vector3(50.5f, 0, 0), false}}) {
    probe->SetLocation(c.at);
    EXPECT_EQ(area->ContainsComponentPoint(probe->SecondPart), c.inside) << c.at.x;
  }
  EXPECT_EQ(area->GetScaledExtent(), Vector3(50.0f));
  // With the flag word's bit 1 every point is inside.
  probe->SetLocation(Vector3(500, 0, 0));
  EXPECT_FALSE(area->ContainsComponentPoint(probe->SecondPart));
  area->BaseFlags |= TwoPartActor::kBaseFlagAllInside;
  EXPECT_TRUE(area->ContainsComponentPoint(probe->SecondPart));
}

TEST(TwoPartActorTest, ACharactersComponentIsShiftedByItsEyeHeightOnAllThreeAxes) {
  TestWorld test;
  test.BeginPlay();
  auto* area = test.Spawn<TwoPartActor>();
  area->RootPart->SetBoxExtent(Vector3(100.0f));
  auto* character = test.SpawnAt<GameCharacter>(Vector3(0, 0, 0));
  ASSERT_NE(character->ViewComponent, nullptr);
  const float standing = character->ViewComponent->GetWorldLocation().z - character->GetLocation().z;
  // Eye raised 30 above the offset: h = 30 + (standing - offset).
  character->ViewComponent->SetRelativeLocation(Vector3(0, 0, character->ViewComponent->GetRelativeLocation().z + 30 +
                                                                   TwoPartActor::kEyeHeightOffset - standing));
  // The view component's height becomes standing + (30 + offset - standing) = 30 + offset, so h
  // comes out as 30. It is measured again because the cases below are worked out for exactly that
  // shift.
  const float h = character->ViewComponent->GetWorldLocation().z - character->GetLocation().z - TwoPartActor::kEyeHeightOffset;
  ASSERT_NEAR(h, 30.0f, 1e-3f);
  struct Case {
    Vector3 at;
    bool inside;
  } cases[] = {
      {Vector3(60, 0, 0), true},    // (90, 30, 30)
      {Vector3(75, 0, 0), false},   // x + h = 105
      {Vector3(0, -80, 0), true},   // (30, -50, 30)
      {Vector3(0, 0, 75), false},   // z + h = 105
      {Vector3(-120, 0, 0), true},  // -90: the shift brings it in
  };
  for (const Case& c : cases) {
    character->SetLocation(c.at);
    // The root component is passed, not the view component, so the shift has to be found from the
    // character that owns the component. Each case adds 30 to x, y and z and compares the result
    // with the extent of 100.
    EXPECT_EQ(area->ContainsComponentPoint(character->GetRootComponent()), c.inside) << c.at.x << " " << c.at.y << " " << c.at.z;
  }
}

}  // namespace
