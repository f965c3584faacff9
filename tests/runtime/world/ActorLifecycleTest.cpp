/*
 * Follows actors in a test world from spawn to collection and checks hook order, refused spawns,
 * deferred destruction, life spans, searches, spawn handlers and components. Each test gets its
 * own TestWorld from the fixture, spawns the helper actors of WorldTestActors.h and reads back
 * either the recorded events or tick counts. The event list lives outside the fixture, so it is
 * cleared before each test and again before a stretch that is compared exactly. Destruction shows
 * in two steps: the object first drops out of lists and weak references, and is freed when the
 * frame ends.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "runtime/object/Objects.h"
#include "runtime/world/Level.h"
#include "runtime/world/WorldQueries.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/TestWorld.h"

using namespace worldtest;
using testing::ElementsAre;

namespace {

class ActorLifecycleTest : public testing::Test {
 protected:
  // Entries left by the test before would break the exact event comparisons.
  void SetUp() override { Events().clear(); }
  // A fixed name makes the expected events predictable, since the actor's events carry it as their
  // prefix, as in "Early:start".
  ActorSpawnParameters Named(const char* name) {
    ActorSpawnParameters params;
    params.name = NameValue(name);
    return params;
  }
  TestWorld test;
};

TEST_F(ActorLifecycleTest, HooksRunInOrderAndStartOfPlayOnce) {
  RecordingActor* early = test.Spawn<RecordingActor>(Transform(), Named("Early"));
  ASSERT_NE(early, nullptr);
  // Before play begins, a spawn registers the root and runs construction but starts nothing.
  EXPECT_THAT(Events(), ElementsAre("Root:register", "Early:construction"));
  EXPECT_FALSE(early->HasBegunPlay());
  Events().clear();
  test.BeginPlay();
  // The repeated call must add no events; the list below holds a single start for each object.
  test.BeginPlay();
  // The base starts the components first; the override's own work follows.
  EXPECT_THAT(Events(), ElementsAre("Root:start", "Early:start"));
  Events().clear();
  // A spawn during play starts play inside the spawn.
  RecordingActor* late = test.Spawn<RecordingActor>(Transform(), Named("Late"));
  EXPECT_TRUE(late->HasBegunPlay());
  // All four steps are done when Spawn returns, in the order the separate spawn and BeginPlay gave
  // above.
  EXPECT_THAT(Events(), ElementsAre("Root:register", "Late:construction", "Root:start", "Late:start"));
  Events().clear();
  // End of play: the override first, then the base ends the components.
  EXPECT_TRUE(early->Destroy());
  // The component is unregistered only after it has ended play, so its end hook still runs while
  // it is registered.
  EXPECT_THAT(Events(), ElementsAre("Early:end-destroyed", "Root:end-destroyed", "Root:unregister"));
  Events().clear();
  test.world().EndPlay(EndPlayReason::Quit);
  // Early is already gone, so only Late ends, and the second call adds nothing. No unregister is
  // expected: the end of play alone leaves components registered.
  test.world().EndPlay(EndPlayReason::Quit);
  EXPECT_THAT(Events(), ElementsAre("Late:end", "Root:end"));
}

// A refused spawn answers null rather than failing loudly, so callers have to check. The cases are
// a missing class, a class that is no actor, a name already taken and a world that is being
// destroyed.
TEST_F(ActorLifecycleTest, SpawnRefusesWhatIsNoConcreteActorClass) {
  World& world = test.world();
  EXPECT_EQ(world.CreateActorWithTransform(nullptr, Transform()), nullptr);
  EXPECT_EQ(world.CreateActorWithTransform(Level::StaticClass(), Transform()), nullptr);
  ASSERT_NE(test.Spawn<PlainActor>(Transform(), Named("Taken")), nullptr);
  EXPECT_EQ(test.Spawn<PlainActor>(Transform(), Named("Taken")), nullptr);
  // Only the first "Taken" was added; refused spawns leave nothing in the list.
  EXPECT_EQ(world.GetActorCount(), 1);
  // An actor that ends play by spawning into its dying world gets nothing.
  world.BeginPlay();
  RecordingActor* last = test.Spawn<RecordingActor>();
  Actor* spawnedAtTheEnd = nullptr;
  last->onEndPlay = [&](RecordingActor*) { spawnedAtTheEnd = test.Spawn<PlainActor>(); };
  // Destroying the world ends play for its actors, which runs the hook above while the world is
  // already going away.
  Destroy(&world);
  EXPECT_EQ(spawnedAtTheEnd, nullptr);
  // The destroyed world gets no further tick, so the collection that otherwise comes at the end of
  // a frame is run by hand.
  CollectDestroyedObjects();
}

TEST_F(ActorLifecycleTest, SpawnPlacesTheRootAndKeepsOwnerAndInstigator) {
  // This actor has no root, so it serves both as owner here and as the rootless case further down.
  PlainActor* owner = test.Spawn<PlainActor>();
  ActorSpawnParameters params;
  params.owner = owner;
  params.instigator = owner;
  params.objectFlags = ObjectFlag_Transient;
  RecordingActor* actor = static_cast<RecordingActor*>(
      test.world().CreateActorAt(RecordingActor::StaticClass(), {1, 2, 3}, Rotation(0, 400, 0), params));
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(actor->GetActorOwner(), owner);
  EXPECT_EQ(actor->GetInstigator(), owner);
  EXPECT_TRUE(actor->HasAnyObjectFlags(ObjectFlag_Transient));
  EXPECT_EQ(actor->GetLevel(), test.world().GetPersistentLevel());
  EXPECT_EQ(actor->GetWorld(), &test.world());
  EXPECT_TRUE(actor->GetLocation().Equals({1, 2, 3}));
  // The yaw of 400 is read back as 400 - 360 = 40.
  EXPECT_NEAR(actor->GetRotation().yaw, 40.0f, 1e-3f);
  // No root: the origin, no rotation, unit axes, and moves answer false.
  EXPECT_TRUE(owner->GetLocation().Equals(Vector3::Zero()));
  EXPECT_TRUE(owner->GetForwardVector().Equals(Vector3::Forward()));
  EXPECT_TRUE(owner->GetScale().Equals(Vector3::One()));
  EXPECT_FALSE(owner->SetLocation({1, 0, 0}));
}

TEST_F(ActorLifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  test.BeginPlay();
  RecordingActor* actor = test.Spawn<RecordingActor>();
  const WeakObjectRef weak(actor);
  EXPECT_TRUE(actor->Destroy());
  EXPECT_TRUE(actor->IsPendingKill());
  EXPECT_TRUE(actor->Destroy());  // again: still true, nothing more happens
  // Destroy has already taken the actor out of the world, so there is nothing left to remove.
  EXPECT_FALSE(test.world().RemoveActor(actor));
  // Still readable until the frame ends, but neither listed nor resolvable.
  EXPECT_TRUE(actor->GetLocation().Equals(Vector3::Zero()));
  EXPECT_EQ(weak.Get(), nullptr);
  // The two getters tell the stages apart: Get answers null from the moment of destruction,
  // GetEvenIfDestroying only once the object is freed.
  EXPECT_NE(weak.GetEvenIfDestroying(), nullptr);
  EXPECT_EQ(test.world().GetActorCount(), 0);
  // The end of this frame frees the actor, so from here on only the weak reference may be used.
  test.Tick(0.1f);
  EXPECT_EQ(weak.GetEvenIfDestroying(), nullptr);
}

// Destroy from the object layer has to clear the world's and the owner's lists just as the actor's
// and component's own calls do. An entry left behind would lead a later tick to a freed object.
TEST_F(ActorLifecycleTest, TheObjectLayersDestroyTakesActorsAndComponentsOutOfTheWorld) {
  test.BeginPlay();
  RecordingActor* actor = test.Spawn<RecordingActor>();
  RecordingActor* other = test.Spawn<RecordingActor>();
  auto* extra = other->CreateComponent<RecordingComponent>(NameValue("Extra"));
  extra->RegisterComponent();
  Events().clear();
  Destroy(actor);  // not through Actor::Destroy
  Destroy(extra);  // not through DestroyComponent
  EXPECT_EQ(test.world().GetActorCount(), 1);
  EXPECT_TRUE(actor->IsPendingKill());
  EXPECT_EQ(other->GetComponents().size(), 1u);
  EXPECT_FALSE(extra->IsRegistered());
  test.Tick(0.1f, 2);  // freed after the first frame; the lists hold nothing of them
  // Losing a neighbour and one of its own components did not cost this actor a tick in either
  // frame.
  EXPECT_EQ(other->ticks, 2);
  std::vector<Actor*> found;
  CollectWorldActorsOfClass(&test.world(), RecordingActor::StaticClass(), found);
  EXPECT_EQ(found, std::vector<Actor*>{other});
}

// An actor keeping a helper object of its own (not a component), and dropping it from inside one
// of its own members, as an actor's code does.
class HelperHoldingActor : public RecordingActor {
  GW_CLASS(HelperHoldingActor, RecordingActor)
 public:
  // Passing the actor makes it the new object's owner, which the test reads back through GetOwner.
  void MakeHelper() { helper = CreateObject<ObjectBase>(this); }
  // The pointer is not reset here, so it must not be followed after the frame ends until
  // MakeHelper has filled it again.
  void DropHelper() { Destroy(helper); }
  ObjectBase* helper = nullptr;  // owned
};

TEST_F(ActorLifecycleTest, DestroyingAnOwnedSubObjectLeavesItsOwnerAlive) {
  test.BeginPlay();
  for (const bool fromInside : {false, true}) {
    auto* owner = test.Spawn<HelperHoldingActor>();
    owner->MakeHelper();
    // Taken before the drop, because the raw pointer can't tell whether the object has been freed.
    const WeakObjectRef helper(owner->helper);
    if (fromInside)
      owner->DropHelper();
    else
      Destroy(owner->helper);
    EXPECT_EQ(helper.Get(), nullptr) << fromInside;
    EXPECT_FALSE(owner->IsPendingKill()) << fromInside;
    // Counted after the drop, so that the later check covers exactly the two frames that follow.
    const int ticks = owner->ticks;
    test.Tick(0.1f, 2);  // collected at the end of the first frame
    EXPECT_EQ(helper.GetEvenIfDestroying(), nullptr) << fromInside;
    // Has to stop the test on failure, since the lines below read members of the owner.
    ASSERT_TRUE(IsObjectUsable(owner)) << fromInside;
    EXPECT_EQ(owner->ticks, ticks + 2) << "the owner still ticks; from inside: " << fromInside;
    owner->MakeHelper();  // and can make another
    EXPECT_EQ(owner->helper->GetOwner(), owner);
    EXPECT_TRUE(owner->Destroy());
  }
}

TEST_F(ActorLifecycleTest, LifeSpanDestroysWhenItRunsOutAndZeroCancels) {
  // Set before start of play, it starts with it.
  PlainActor* early = test.Spawn<PlainActor>();
  early->SetLifeSpan(0.1f);
  const WeakObjectRef earlyRef(early);
  // Play has not begun, so these 0.2 seconds do not use up the span of 0.1.
  test.Tick(0.1f, 2);
  EXPECT_TRUE(earlyRef.IsValid());
  test.BeginPlay();
  RecordingActor* timed = test.Spawn<RecordingActor>();
  RecordingActor* cancelled = test.Spawn<RecordingActor>();
  const WeakObjectRef timedRef(timed), cancelledRef(cancelled);
  timed->SetLifeSpan(0.25f);
  cancelled->SetLifeSpan(0.25f);
  // A span of zero takes back the 0.25 seconds set just before.
  cancelled->SetLifeSpan(0.0f);
  EXPECT_FLOAT_EQ(timed->GetLifeSpan(), 0.25f);
  test.Tick(0.1f, 2);
  EXPECT_TRUE(timedRef.IsValid());
  // Two frames of 0.1 leave 0.25 - 0.2 = 0.05 seconds.
  EXPECT_NEAR(timed->GetLifeSpan(), 0.05f, 1e-4f);
  // The third frame brings the total to 0.3, past 0.25. The actors may be freed now, so only the
  // weak references are read below.
  test.Tick(0.1f);
  EXPECT_FALSE(timedRef.IsValid());
  EXPECT_TRUE(cancelledRef.IsValid());
  EXPECT_FALSE(earlyRef.IsValid());
}

TEST_F(ActorLifecycleTest, EnumerationByClassAndTagLeavesPendingKillOut) {
  test.BeginPlay();
  RecordingActor* base = test.Spawn<RecordingActor>();
  DerivedRecordingActor* derived = test.Spawn<DerivedRecordingActor>();
  PlainActor* plain = test.Spawn<PlainActor>();
  DerivedRecordingActor* doomed = test.Spawn<DerivedRecordingActor>();
  base->tags.Add(NameValue("Guard"));
  plain->tags.Add(NameValue("guard"));  // names compare ignoring case
  doomed->tags.Add(NameValue("Guard"));
  // It matches both by class and by tag, so only its destruction can keep it out of the results.
  doomed->Destroy();
  std::vector<Actor*> found;
  // Derived classes match too, and the results come in the order of spawning.
  CollectWorldActorsOfClass(&test.world(), RecordingActor::StaticClass(), found);
  EXPECT_THAT(found, ElementsAre(base, derived));
  CollectWorldActorsOfClass(base->root, DerivedRecordingActor::StaticClass(), found);  // any object in the world is a context
  EXPECT_THAT(found, ElementsAre(derived));
  CollectWorldActorsWithTag(&test.world(), NameValue("GUARD"), found);
  EXPECT_THAT(found, ElementsAre(base, plain));
  // Without a context there is no world to search, yet the result of the call before is still
  // cleared away.
  CollectWorldActorsOfClass(nullptr, RecordingActor::StaticClass(), found);
  EXPECT_TRUE(found.empty());
  const std::vector<WeakObjectRef> list = test.world().GetActorList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Get(), base);
  EXPECT_EQ(list[2].Get(), plain);
  test.Tick(0.1f);
  EXPECT_EQ(test.world().GetActorCount(), 3);
  EXPECT_EQ(test.world().GetPersistentLevel()->GetActorCount(), 3);
}

TEST_F(ActorLifecycleTest, SpawnHandlersSeeLaterSpawnsOnly) {
  test.BeginPlay();
  test.Spawn<PlainActor>();
  std::vector<Actor*> seen;
  // The handler runs inside Spawn, after the actor has begun play. Spawning only on the first call
  // keeps the handler from calling itself without end.
  const SpawnHandlerHandle handle = test.world().AddSpawnHandler([&](Actor* actor) {
    EXPECT_TRUE(actor->HasBegunPlay());
    seen.push_back(actor);
    // A spawn from inside a handler is seen too, after this one.
    if (seen.size() == 1) test.Spawn<PlainActor>();
  });
  PlainActor* first = test.Spawn<PlainActor>();
  // Both actors have been reported by the time the outer Spawn returns; the one spawned before the
  // handler was added is not among them.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], first);
  test.world().RemoveSpawnHandler(handle);
  test.Spawn<PlainActor>();
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ActorLifecycleTest, ComponentsAreFoundByClassAndTag) {
  test.BeginPlay();
  RecordingActor* actor = test.Spawn<RecordingActor>();
  // Neither new component is registered in this test; belonging to the actor is enough to be
  // found.
  auto* extra = actor->CreateComponent<RecordingComponent>(NameValue("Extra"));
  auto* plain = actor->CreateComponent<PlacedComponent>(NameValue("Plain"));
  extra->componentTags.Add(NameValue("Grip"));
  plain->componentTags.Add(NameValue("Grip"));
  EXPECT_EQ(actor->FirstComponentOfClass<RecordingComponent>(), actor->root);
  // The root is a recording component, which derives from PlacedComponent, so asking for the base
  // class finds it as well.
  EXPECT_EQ(actor->FirstComponentOfClass(PlacedComponent::StaticClass()), actor->root);
  std::vector<RecordingComponent*> recording;
  actor->CollectComponentsOfClass(recording);
  EXPECT_THAT(recording, ElementsAre(actor->root, extra));
  // Both components carry the tag; the one created first wins.
  EXPECT_EQ(actor->FindComponentWithTag(PlacedComponent::StaticClass(), NameValue("Grip")), extra);
  EXPECT_EQ(actor->FindComponentWithTag(nullptr, NameValue("None")), nullptr);
  std::vector<ActorComponent*> tagged;
  actor->GetComponentsByClassAndTag(PlacedComponent::StaticClass(), NameValue("Grip"), tagged);
  EXPECT_THAT(tagged, ElementsAre(extra, plain));
  EXPECT_EQ(actor->CreateComponent(Level::StaticClass()), nullptr);
  extra->DestroyComponent();
  recording.clear();
  actor->CollectComponentsOfClass(recording);
  EXPECT_THAT(recording, ElementsAre(actor->root));
}

TEST_F(ActorLifecycleTest, LateComponentTakesPartOnlyOnceRegistered) {
  test.BeginPlay();
  RecordingActor* actor = test.Spawn<RecordingActor>();
  auto* late = actor->CreateComponent<RecordingComponent>(NameValue("Late"));
  test.Tick(0.1f);
  EXPECT_EQ(late->ticks, 0);
  EXPECT_FALSE(late->HasBegunPlay());
  // The actor is already in play, so registering catches up: the component starts play and becomes
  // active within this call.
  late->RegisterComponent();
  EXPECT_TRUE(late->HasBegunPlay());
  EXPECT_TRUE(late->IsActive());
  test.Tick(0.1f);
  EXPECT_EQ(late->ticks, 1);
  // Three ways to stop the tick follow, each undone before the next is tried: deactivation, the
  // tick switch and unregistering. The count has to stay at 1 throughout.
  late->Deactivate();
  test.Tick(0.1f);
  EXPECT_EQ(late->ticks, 1);
  late->Activate();
  late->SetComponentTickEnabled(false);
  test.Tick(0.1f);
  EXPECT_EQ(late->ticks, 1);
  late->SetComponentTickEnabled(true);
  Events().clear();
  // Unregistering during play ends play for the component first, the same order as in a
  // destruction.
  late->UnregisterComponent();
  EXPECT_THAT(Events(), ElementsAre("Late:end", "Late:unregister"));
  test.Tick(0.1f);
  EXPECT_EQ(late->ticks, 1);
}

TEST_F(ActorLifecycleTest, HiddenPassesDownAndBoundsCoverTheParts) {
  test.BeginPlay();
  RecordingActor* actor = test.SpawnAt<RecordingActor>({100, 0, 0});
  auto* arm = actor->CreateComponent<RecordingComponent>(NameValue("Arm"));
  arm->AttachTo(actor->root, AttachmentRules::KeepRelative());
  arm->SetRelativeLocation({0, 10, 0});
  arm->RegisterComponent();
  actor->root->localBounds = Box::FromCenterAndExtent({}, {1, 1, 1});
  actor->root->collisionEnabled = true;
  arm->localBounds = Box::FromCenterAndExtent({}, {2, 2, 2});
  Vector3 origin, extent;
  // On y the root covers -1 to 1 and the arm 8 to 12; together -1 to 12, so the centre is 5.5 and
  // the extent 6.5. On x and z the larger arm decides.
  actor->GetBounds(false, origin, extent);
  EXPECT_TRUE(origin.Equals({100, 5.5f, 0}));
  EXPECT_TRUE(extent.Equals({2, 6.5f, 2}));
  // Asking for colliding parts only leaves just the root, whose collision was switched on above.
  actor->GetBounds(true, origin, extent);
  EXPECT_TRUE(origin.Equals({100, 0, 0}));
  EXPECT_TRUE(extent.Equals({1, 1, 1}));
  actor->SetHidden(true);
  EXPECT_TRUE(actor->IsHidden());
  EXPECT_TRUE(arm->IsHiddenInGame());
  // Switching the arm's visibility affects neither its parent nor the separate hidden state.
  arm->SetVisibility(false);
  EXPECT_FALSE(arm->IsVisible());
  EXPECT_TRUE(actor->root->IsVisible());
}

}  // namespace
