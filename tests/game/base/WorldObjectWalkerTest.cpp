/*
 * Exercises a walker that visits a world's actors of one class. BeginOfClass collects the matching
 * actors that already exist and stands on the first, Advance moves on until reachedEnd is set, and
 * matching actors spawned in between are visited after the collected ones. The walker hears of
 * spawns until End or its destructor detaches it. ExcludedClass is static and so shared by all
 * walkers, which is why the tests that set it put it back to null.
 */
#include "game/base/WorldObjectWalker.h"

#include <vector>

#include <gtest/gtest.h>

#include "runtime/reflect/Describe.h"
#include "runtime/world/StreamingLevel.h"
#include "tests/support/TestWorld.h"

namespace {

class WalkedActor : public Actor {
  GW_CLASS(WalkedActor, Actor)
};
// Derived from the walked class, so a walk of WalkedActor has to find it as well.
class WalkedActorChild : public WalkedActor {
  GW_CLASS(WalkedActorChild, WalkedActor)
};
// A sibling of the walked class, there to be left out.
class UnwalkedActor : public Actor {
  GW_CLASS(UnwalkedActor, Actor)
};

// Drives a walker that has already begun, and leaves calling End to the caller so that the
// walker's state can still be inspected. The callback runs before Advance, so whatever it spawns
// or destroys happens in the middle of the walk.
std::vector<ObjectBase*> Walk(WorldObjectWalker& walker, const std::function<void(ObjectBase*)>& onEach = {}) {
  std::vector<ObjectBase*> visited;
  for (; !walker.reachedEnd; walker.Advance()) {
    visited.push_back(walker.current.Get());
    if (onEach) onEach(walker.current.Get());
  }
  return visited;
}

TEST(WorldObjectWalkerTest, CollectedObjectsFirstThenThoseSpawnedDuringTheWalk) {
  TestWorld test;
  auto* a = test.Spawn<WalkedActor>();
  test.Spawn<UnwalkedActor>();
  auto* b = test.Spawn<WalkedActorChild>();
  std::vector<Actor*> spawned;
  WorldObjectWalker walker;
  walker.BeginOfClass<Actor>(&test.world(), WalkedActor::StaticClass());
  const std::vector<ObjectBase*> visited = Walk(walker, [&](ObjectBase*) {
    // The limit of two is what lets the walk end, since a matching spawn on each visit would
    // always add one more to visit. Two collected actors and two spawns make the four visits
    // expected below.
    if (spawned.size() < 2) spawned.push_back(test.Spawn<WalkedActor>());
    test.Spawn<UnwalkedActor>();
  });
  walker.End();
  ASSERT_EQ(visited.size(), 4u);
  // The collected ones in the object table's order, then the spawns in spawn order.
  EXPECT_TRUE((visited[0] == a && visited[1] == b) || (visited[0] == b && visited[1] == a));
  EXPECT_EQ(visited[2], spawned[0]);
  EXPECT_EQ(visited[3], spawned[1]);
  EXPECT_EQ(walker.current, nullptr);
  // Ended: spawns no longer reach the walker.
  test.Spawn<WalkedActor>();
  EXPECT_TRUE(walker.spawned.IsEmpty());
}

TEST(WorldObjectWalkerTest, ObjectsDestroyedBeforeTheirTurnAreSkipped) {
  TestWorld test;
  auto* a = test.Spawn<WalkedActor>();
  auto* b = test.Spawn<WalkedActor>();
  auto* c = test.Spawn<WalkedActor>();
  WorldObjectWalker walker;
  walker.BeginOfClass<Actor>(&test.world(), WalkedActor::StaticClass());
  // The first object visited destroys the others; the collected order is the object table's.
  ObjectBase* first = walker.current.Get();
  // Which actor comes first is not fixed, so the test asks the walker and destroys the other two.
  for (Actor* actor : {a, b, c}) {
    if (actor != first) actor->Destroy();
  }
  EXPECT_EQ(Walk(walker), (std::vector<ObjectBase*>{first}));
  // Destroyed actors still count as considered, though they are not visited.
  EXPECT_EQ(walker.considered, 3);
}

// An actor collected at the start, destroyed and freed during the walk, with an actor of a class
// the walk does not visit made in its table slot: the newcomer is never visited in its place.
TEST(WorldObjectWalkerTest, AnActorMadeInTheSlotOfAFreedCollectedOneIsNeverVisited) {
  TestWorld test;
  auto* first = test.Spawn<WalkedActor>();
  auto* second = test.Spawn<WalkedActor>();
  WorldObjectWalker walker;
  walker.BeginOfClass<Actor>(&test.world(), WalkedActor::StaticClass());
  ASSERT_EQ(walker.collected.Num(), 2);
  ObjectBase* visitedFirst = walker.current.Get();
  Actor* gone = visitedFirst == first ? second : first;
  // The slot is read while the actor is still alive; after the collection below, the pointer must
  // not be used.
  const int32_t slot = gone->GetObjectTableIndex();
  gone->Destroy();
  CollectDestroyedObjects();
  auto* successor = test.Spawn<UnwalkedActor>();
  // Makes sure the newcomer really took over the slot; otherwise the check below would prove
  // nothing.
  ASSERT_EQ(successor->GetObjectTableIndex(), slot);
  EXPECT_EQ(Walk(walker), (std::vector<ObjectBase*>{visitedFirst}));
}

TEST(WorldObjectWalkerTest, ClassDefaultObjectsAreNeverCollected) {
  TestWorld test;
  // Asking for the default object makes sure there is one that a walk could wrongly pick up.
  ASSERT_NE(GetDefault<WalkedActor>(), nullptr);  // carries object flag 0x10
  auto* placed = test.Spawn<WalkedActor>();
  WorldObjectWalker walker;
  walker.BeginOfClass<Actor>(&test.world(), WalkedActor::StaticClass());
  EXPECT_EQ(walker.collected.Num(), 1);
  EXPECT_EQ(Walk(walker), (std::vector<ObjectBase*>{placed}));
}

TEST(WorldObjectWalkerTest, NonActorClassesAndClassesOutsideTheBaseWalkNothing) {
  TestWorld test;
  test.Spawn<WalkedActor>();
  WorldObjectWalker walker;
  walker.BeginOfClass<ObjectBase>(&test.world(), ObjectBase::StaticClass());  // not an actor class
  EXPECT_TRUE(walker.reachedEnd);
  EXPECT_EQ(walker.walkedClass, nullptr);
  // End is called after a walk that found nothing too, and the same walker then begins again.
  walker.End();
  walker.BeginOfClass<UnwalkedActor>(&test.world(), WalkedActor::StaticClass());  // not derived from the base
  EXPECT_TRUE(walker.reachedEnd);
  walker.End();
}

TEST(WorldObjectWalkerTest, OnlyTheWalkedWorldsActorsAndTheExcludedClassInThePersistentLevel) {
  TestWorld test;
  World* other = CreateWorldInEngine(&test.engine(), NameValue("OtherWorld"));
  // The same class as the walk asks for, but in another world, so it must not turn up.
  other->CreateActor<WalkedActor>();
  auto* mine = test.Spawn<WalkedActorChild>();
  // The excluded class is the very class of the actor in the persistent level, which is still
  // visited: the exclusion bears on streamed levels only, as the next test shows.
  WorldObjectWalker::ExcludedClass = WalkedActorChild::StaticClass();
  {
    WorldObjectWalker walker;  // ended by its destructor
    walker.BeginOfClass<Actor>(&test.world(), WalkedActor::StaticClass());
    EXPECT_EQ(Walk(walker), (std::vector<ObjectBase*>{mine}));
  }
  WorldObjectWalker::ExcludedClass = nullptr;
  // A walker still registered after its scope would be reached by this spawn.
  test.Spawn<WalkedActor>();  // no walker is left registered
  DestroyWorld(other);
}

TEST(WorldObjectWalkerTest, StreamedLevelsAreWalkedWhenShownAndNeverForTheExcludedClass) {
  TestWorld test;
  Actor* persistent = test.Spawn<Actor>();
  StreamingLevel* shown = test.world().CreateLevelInstance(u"Start", Transform(), NameValue("ShownStart"));
  ASSERT_NE(shown, nullptr);
  // Both copies come from the same level and differ in the show flag, so that flag alone decides
  // which actors are walked.
  shown->flags |= kStreamingFlagShow;
  StreamingLevel* hidden = test.world().CreateLevelInstance(u"Start", Transform(), NameValue("HiddenStart"));
  ASSERT_NE(hidden, nullptr);
  hidden->flags &= ~kStreamingFlagShow;
  const int32_t shownActors = shown->GetLoadedLevel()->GetActorCount();
  // An empty level would make the counts below meaningless.
  ASSERT_GT(shownActors, 0);

  // Each call uses a fresh walker, so it collects under the ExcludedClass set at that moment.
  auto walkActors = [&] {
    WorldObjectWalker walker;
    walker.BeginOfClass<Actor>(&test.world(), Actor::StaticClass());
    std::vector<ObjectBase*> visited = Walk(walker);
    walker.End();
    return visited;
  };
  const std::vector<ObjectBase*> all = walkActors();
  // The 1 is the actor spawned into the persistent level.
  EXPECT_EQ(static_cast<int32_t>(all.size()), 1 + shownActors);  // the hidden level's actors are skipped
  for (ObjectBase* object : all) {
    EXPECT_NE(static_cast<Actor*>(object)->GetLevel(), hidden->GetLoadedLevel());
  }

  // Now the shown level's actors drop out as well, and only the persistent one is left.
  WorldObjectWalker::ExcludedClass = Actor::StaticClass();
  EXPECT_EQ(walkActors(), (std::vector<ObjectBase*>{persistent}));
  WorldObjectWalker::ExcludedClass = nullptr;
}

}  // namespace

// These classes have nothing to describe; the cast only marks the parameter as used.
GW_DESCRIBE_CLASS(WalkedActor, d) { (void)d; }
GW_DESCRIBE_CLASS(WalkedActorChild, d) { (void)d; }
GW_DESCRIBE_CLASS(UnwalkedActor, d) { (void)d; }
