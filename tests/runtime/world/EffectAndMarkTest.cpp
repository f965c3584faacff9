#include <gtest/gtest.h>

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
  EXPECT_FLOAT_EQ(timed->GetFadeAlpha(), 1.0f);
  test.Tick(0.5f);
  EXPECT_NEAR(timed->GetFadeAlpha(), 0.5f, 1e-4f);
  test.Tick(0.5f);
  EXPECT_FALSE(timedRef.IsValid());
  // An explicit fade without removal keeps the mark at alpha 0.
  lasting->SetFadeOut(0.0f, 1.0f, false);
  test.Tick(2.0f);
  EXPECT_FLOAT_EQ(lasting->GetFadeAlpha(), 0.0f);
  EXPECT_NE(lasting->GetOwnerActor(), nullptr);
  EXPECT_FALSE(lasting->GetOwnerActor()->IsPendingKill());
}

}  // namespace
