/*
 * Checks three things placed in a world: effects that are released or kept, marks that fade over
 * time, and area actors that report their shape to a service. World ticks drive most of it: they
 * release effects, advance fades and run the service's queued commands, so a result often shows
 * only after the next Tick. The area actor doesn't change the service's records directly; setup,
 * shape changes and teardown each submit a command under its object table index.
 */
#include <gtest/gtest.h>

#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/DecalComponent.h"
#include "runtime/world/EffectComponent.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/TestWorld.h"

using namespace worldtest;

namespace {

class EffectAndMarkTest : public testing::Test {
 protected:
  void SetUp() override { test.BeginPlay(); }
  TestWorld test;
};

TEST_F(EffectAndMarkTest, EffectsAreRecordedWhereTheyPlayAndAutoReleasedOnesGo) {
  PlainActor* asset = test.Spawn<PlainActor>();  // any object stands for the effect asset
  EffectComponent* kept = SpawnEffectAtLocation(&test.world(), asset, {1, 2, 3}, Rotation(), false);
  EffectComponent* released = SpawnEffectAtLocation(&test.world(), asset, {4, 5, 6}, Rotation(0, 90, 0));
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(released, nullptr);
  EXPECT_EQ(kept->effectAsset, asset);
  EXPECT_TRUE(kept->IsActive());
  EXPECT_TRUE(released->GetWorldLocation().Equals({4, 5, 6}));
  // Taken before the ticks because the released effect goes during them; its plain pointer must
  // not be read after that.
  const WeakObjectRef keptRef(kept), releasedRef(released);
  test.Tick(0.5f, 3);
  EXPECT_TRUE(keptRef.IsValid());
  EXPECT_FALSE(releasedRef.IsValid());
  kept->Deactivate();
  EXPECT_FALSE(kept->IsActive());
  // On a component: follows it, and goes when deactivated.
  RecordingActor* holder = test.SpawnAt<RecordingActor>({10, 0, 0});
  EffectComponent* attached = SpawnEffectAttached(asset, holder->root, NameValue(), {0, 0, 5});
  ASSERT_NE(attached, nullptr);
  EXPECT_TRUE(attached->GetWorldLocation().Equals({10, 0, 5}));
  holder->AddOffset({1, 0, 0});
  EXPECT_TRUE(attached->GetWorldLocation().Equals({11, 0, 5}));
  // No tick follows: deactivating takes the effect off the holder at once. The holder is asked,
  // since the attached pointer may no longer be usable.
  attached->Deactivate();
  EXPECT_EQ(holder->FirstComponentOfClass<EffectComponent>(), nullptr);
  EXPECT_EQ(SpawnEffectAtLocation(nullptr, asset, {}, Rotation()), nullptr);
}

TEST_F(EffectAndMarkTest, MarksFadeAndAreGoneWhenTheFadeEnds) {
  PlainActor* kind = test.Spawn<PlainActor>();
  DecalComponent* lasting = PlaceMark(&test.world(), kind, {2, 8, 8}, {0, 0, 1}, Rotation(-90, 0, 0));
  DecalComponent* timed = PlaceMark(&test.world(), kind, {2, 8, 8}, {5, 0, 1}, Rotation(), 3.0f);
  ASSERT_NE(lasting, nullptr);
  ASSERT_NE(timed, nullptr);
  EXPECT_TRUE(lasting->size.Equals({2, 8, 8}));
  EXPECT_EQ(lasting->kind, kind);
  const WeakObjectRef timedRef(timed);
  test.Tick(1.0f, 2);
  // The fade takes up the last second of the 3 second life: alpha is 1 at 2.0 s and 0.5 at 2.5 s,
  // and the mark is gone at 3.0 s.
  EXPECT_FLOAT_EQ(timed->GetFadeAlpha(), 1.0f);
  test.Tick(0.5f);
  EXPECT_NEAR(timed->GetFadeAlpha(), 0.5f, 1e-4f);
  test.Tick(0.5f);
  EXPECT_FALSE(timedRef.IsValid());
  // An explicit fade without removal keeps the mark at alpha 0.
  lasting->SetFadeOut(0.0f, 1.0f, false);
  // Two seconds overshoot the one second fade, so alpha must stop at 0 and not run on to -1.
  test.Tick(2.0f);
  EXPECT_FLOAT_EQ(lasting->GetFadeAlpha(), 0.0f);
  EXPECT_NE(lasting->GetOwnerActor(), nullptr);
  EXPECT_FALSE(lasting->GetOwnerActor()->IsPendingKill());
}

}  // namespace

namespace {

struct AreaRecord {
  Vector3 extent;
  int32_t sends = 0;
};

// An area actor as the game makes them: registers with the area service when set up, sends an
// update whenever its root shape changes, and leaves when torn down.
class AreaTestActor : public Actor {
  GW_CLASS(AreaTestActor, Actor)
 public:
  AreaTestActor() {
    box = CreateDefaultSubobject<BoxVolume>(NameValue("Box"));
    AssignRootComponent(box);
  }
  void OnRootChanged() { Send(); }
  BoxVolume* box = nullptr;
  int sends = 0;

 protected:
  void SetUpInWorld() override {
    Super::SetUpInWorld();
    // Bound before the first Send, which enters the area in the service; later sends come through
    // this binding.
    AddWeakMember(box->onShapeChanged, this, &AreaTestActor::OnRootChanged);
    Send();
  }
  void TearDownInWorld() override {
    // Read into a local so that the command captures a number and not the actor, which may be gone
    // by the time the queue runs.
    const int32_t key = GetObjectTableIndex();
    GetWorldAreaService(GetWorld())->SubmitServiceCommand([key](WorldAreaService& s) { s.Remove(key); });
    Super::TearDownInWorld();
  }

 private:
  void Send() {
    // Counts up before the copy, so the first record carries 1. The command holds the record by
    // value and so shows the box as it was when sent.
    AreaRecord record{box->GetScaledBoxExtent(), ++sends};
    const int32_t key = GetObjectTableIndex();
    GetWorldAreaService(GetWorld())->SubmitServiceCommand([key, record](WorldAreaService& s) { s.Update(key, record); });
  }
};

TEST(WorldAreaServiceTest, AreaActorsRegisterUpdateAndLeaveThroughTheQueue) {
  TestWorld test;
  test.BeginPlay();
  WorldAreaService* service = GetWorldAreaService(&test.world());
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(GetWorldAreaService(nullptr), nullptr);
  AreaTestActor* area = test.SpawnAt<AreaTestActor>({0, 0, 0});
  const int32_t key = area->GetObjectTableIndex();
  EXPECT_FALSE(service->Contains(key));  // queued, not run yet
  test.Tick(0.1f);
  ASSERT_NE(service->Find<AreaRecord>(key), nullptr);
  area->box->SetBoxExtent({5, 5, 5});
  test.Tick(0.1f);
  EXPECT_TRUE(service->Find<AreaRecord>(key)->extent.Equals({5, 5, 5}));
  EXPECT_EQ(service->Find<int>(key), nullptr);  // another type reads nothing
  // The point query: inside the colliding parts' box.
  RecordingActor* probe = test.SpawnAt<RecordingActor>({1, 1, 1});
  // With an extent of 5 around the origin, (1, 1, 1) is inside and x = 10 is outside.
  EXPECT_TRUE(area->ContainsComponentPoint(probe->root));
  probe->SetLocation({10, 0, 0});
  EXPECT_FALSE(area->ContainsComponentPoint(probe->root));
  EXPECT_FALSE(area->ContainsComponentPoint(nullptr));
  area->Destroy();
  test.Tick(0.1f);
  EXPECT_FALSE(service->Contains(key));
  EXPECT_EQ(service->Num(), 0);
}

}  // namespace
