// The decal scatter: bursts at even spacing when the delays are equal, sizes in their range,
// nothing without materials or a surface, the fade, and the stop that cancels pending bursts.
#include "game/state/TwoPartTunedActor.h"

#include <gtest/gtest.h>

#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/DecalComponent.h"
#include "tests/support/PhysicsTestLevel.h"
#include "tests/support/ScopedRandomSeeds.h"

namespace {

struct TwoPartTunedActorTest : testing::Test {
  // The delays, offsets and sizes are drawn: the same draws whatever ran before.
  const ScopedRandomSeeds seeds{1, 0};
  PhysicsTestLevel test;
  TwoPartTunedActor* scatter = nullptr;
  void SetUp() override {
    test.AddFloor(0.0f);
    test.BeginPlay();
    scatter = test.SpawnAt<TwoPartTunedActor>({0, 0, 100});
    scatter->MinimumDelay = scatter->MaximumDelay = 0.5f;
  }
  std::vector<DecalComponent*> Decals() {
    std::vector<DecalComponent*> out;
    test.world().ForEachActor([&](Actor* a) {
      if (auto* d = CastObject<DecalActor>(a)) out.push_back(d->GetDecal());
    });
    return out;
  }
};

}  // namespace

TEST_F(TwoPartTunedActorTest, EqualDelaysSpaceTheBurstsEvenlyWithSizesInTheirRange) {
  scatter->DecalMaterials.Add(WeakObjectPtr<ObjectBase>(scatter));
  ScriptEventLog& events = GetScriptEventLog(scatter);
  events.Clear();
  scatter->StartScatter();
  EXPECT_EQ(events.Count(TwoPartTunedActor::OnActiveChanged.Name(), scatter), 1);
  test.Tick(0.05f, 41);  // 2.05 s: bursts at 0.5, 1.0, 1.5 and 2.0
  const std::vector<DecalComponent*> decals = Decals();
  EXPECT_EQ(decals.size(), 4u);
  for (const DecalComponent* d : decals) {
    EXPECT_GE(d->size.y, 10.0f);
    EXPECT_LE(d->size.y, 40.0f);
    EXPECT_EQ(d->kind.Get(), scatter);
    EXPECT_NEAR(d->GetOwnerActor()->GetLocation().z, 1.0f, 0.01f) << "on the floor, lifted by the offset";
  }
  scatter->StartScatter();  // while active: no second event, one more burst
  EXPECT_EQ(events.Count(TwoPartTunedActor::OnActiveChanged.Name(), scatter), 1);
  scatter->StopScatter();
  EXPECT_EQ(scatter->Active, 0);
  test.Tick(0.05f, 40);
  EXPECT_EQ(Decals().size(), 4u) << "the stop cancels the pending bursts";
  test.Tick(0.5f, 20);  // past the 3 s delay and the 8 s fade
  EXPECT_TRUE(Decals().empty()) << "the decals fade and go";
}

TEST_F(TwoPartTunedActorTest, NoMaterialsOrNoSurfaceLeaveNoDecal) {
  scatter->StartScatter();
  test.Tick(0.05f, 30);
  EXPECT_TRUE(Decals().empty()) << "no materials";
  scatter->StopScatter();
  auto* high = test.SpawnAt<TwoPartTunedActor>({3000, 0, 2000});  // its trace ends far above the floor
  high->MinimumDelay = high->MaximumDelay = 0.5f;
  high->DecalMaterials.Add(WeakObjectPtr<ObjectBase>(high));
  high->StartScatter();
  test.Tick(0.05f, 30);
  EXPECT_TRUE(Decals().empty()) << "the trace hits nothing";
}
