#include "game/central/TwoPartActor.h"

#include <gtest/gtest.h>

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
  area->RootPart->SetBoxExtent(Vector3(10.0f));  // a change of the root: one more update
  service.RunQueuedCommands();
  EXPECT_EQ(service.Find<AreaRegistrationRecord>(index)->AreaCount, 9);

  area->DetachFromWorldService();
  EXPECT_FALSE(area->Registered);
  service.RunQueuedCommands();
  EXPECT_FALSE(service.Contains(index));
  // Never added since: tear-down still sends the remove (a record put there meanwhile goes).
  service.Add(index, AreaRegistrationRecord{});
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
  for (const Case& c : {Case{Vector3(0, 0, 0), true}, Case{Vector3(50, 0, 0), true}, Case{Vector3(50.5f, 0, 0), false}}) {
    probe->SetLocation(c.at);
    EXPECT_EQ(area->ContainsComponentPoint(probe->SecondPart), c.inside) << c.at.x;
  }
  EXPECT_EQ(area->GetScaledExtent(), Vector3(50.0f));
}

}  // namespace
