// The tagged-overlap box: a tagged shape that touches it takes its owner and the box away; an
// untagged one leaves both; the flagged actor removes itself only once its flag is set.
#include <gtest/gtest.h>

#include "game/library/TaggedOverlapActor.h"
#include "runtime/object/Objects.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/SphereComponent.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

Actor* SpawnBall(PhysicsTestLevel& test, const Vector3& at, bool tagged) {
  auto* ball = test.SpawnAt<TestCharacter>(at);
  if (tagged) ball->GetRootComponent()->componentTags.Add(NameValue(TaggedOverlapActor::kRemoveTag));
  return ball;
}

TEST(TaggedOverlapActor, ATaggedShapeThatTouchesRemovesItsOwnerAndTheBox) {
  PhysicsTestLevel test;
  auto* box = test.SpawnAt<TaggedOverlapActor>(Vector3{});
  const WeakObjectPtr<Actor> plain(SpawnBall(test, Vector3{1000, 0, 0}, false));
  const WeakObjectPtr<Actor> tagged(SpawnBall(test, Vector3{-1000, 0, 0}, true));
  const WeakObjectPtr<TaggedOverlapActor> watched(box);
  test.BeginPlay();
  plain->SetLocation(Vector3{}, false, nullptr, true);
  test.Tick(0.1f, 2);
  EXPECT_TRUE(watched) << "an untagged shape removes nothing";
  EXPECT_TRUE(plain);
  EXPECT_TRUE(box->TaggedOverlapDestroy(nullptr));
  tagged->SetLocation(Vector3{}, false, nullptr, true);
  test.Tick(0.1f, 2);
  EXPECT_FALSE(tagged);
  EXPECT_FALSE(watched);
  EXPECT_TRUE(plain);
}

TEST(TaggedOverlapActor, TheFlaggedActorGoesOnlyOnceItsFlagIsSet) {
  PhysicsTestLevel test;
  auto* actor = test.SpawnAt<TaggedOverlapActor>(Vector3{});
  const WeakObjectPtr<TaggedOverlapActor> watched(actor);
  test.BeginPlay();
  actor->SelfDestroyIfFlagged();
  EXPECT_TRUE(watched);
  actor->RemoveFlag = 1u << 4;
  actor->SelfDestroyIfFlagged();
  test.Tick(0.1f);
  EXPECT_FALSE(watched);
}

}  // namespace
