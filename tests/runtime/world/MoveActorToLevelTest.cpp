// An actor moved into another level belongs to that level: it survives its old level going away.
#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/world/Level.h"
#include "runtime/world/LevelRemovedNotices.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/WorldQueries.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/TestWorld.h"

using namespace worldtest;

namespace {

// Both levels are written before each test. Yard holds no actors, so a crate found in the world
// can only have come from Shed.
class MoveActorToLevelTest : public testing::Test {
 protected:
  void SetUp() override {
    data_.Write("levels/Yard.json", R"({ "actors": [] })");
    data_.Write("levels/Shed.json", R"({ "actors": [ { "class": "PlainActor", "name": "Crate", "tags": ["Crate"] } ] })");
  }
  // Searches the whole world by tag and not one level, so the same call finds the crate before and
  // after a move. Gives null when nothing carries the tag, and the first match when several do.
  Actor* Crate(World& world) {
    std::vector<Actor*> found;
    CollectWorldActorsWithTag(&world, NameValue("Crate"), found);
    return found.empty() ? nullptr : found.front();
  }
  ScopedDataFolder data_;
};

TEST_F(MoveActorToLevelTest, AMovedActorOutlivesTheLevelItCameFrom) {
  TestWorld test(u"Yard");
  test.BeginPlay();
  World& world = test.world();
  StreamingLevel* shed = world.CreateLevelInstance(u"Shed", Transform());
  ASSERT_NE(shed, nullptr);
  Actor* crate = Crate(world);
  ASSERT_NE(crate, nullptr);
  Level* from = crate->GetLevel();
  Level* persistent = world.GetPersistentLevel();
  // The move must cross levels, or the checks below would pass without anything having moved.
  ASSERT_NE(from, persistent);

  ASSERT_TRUE(world.MoveActorToLevel(crate, persistent));
  EXPECT_EQ(crate->GetLevel(), persistent);
  EXPECT_EQ(crate->GetOwner(), persistent);
  EXPECT_EQ(FindObjectByName(crate->GetName(), persistent), crate) << "found under its new owner";
  EXPECT_EQ(FindObjectByName(crate->GetName(), from), nullptr);
  EXPECT_TRUE(world.MoveActorToLevel(crate, persistent)) << "already there";

  world.RemoveStreamingLevel(shed);
  // The crate is looked for only after a frame and a collection, so that the old level's removal
  // has had its chance to take the crate along.
  test.Tick(0.1f);
  CollectDestroyedObjects();
  ASSERT_EQ(Crate(world), crate) << "it stayed in the world";
  EXPECT_FALSE(crate->IsPendingKill());
  int32_t listed = 0;
  // Each comparison adds 0 or 1. A sum of 1 means the crate is neither missing from the list nor
  // entered twice by the repeated move above.
  for (Actor* actor : persistent->GetActorEntries()) listed += actor == crate;
  EXPECT_EQ(listed, 1);
}

TEST_F(MoveActorToLevelTest, NoCycleNoStrangerAndNoDestroyedActorMoves) {
  TestWorld test(u"Yard");
  test.BeginPlay();
  World& world = test.world();
  Actor* a = world.CreateActorAt(PlainActor::StaticClass(), Vector3(), Rotation());
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(ReownObject(a, a));
  EXPECT_FALSE(ReownObject(world.GetPersistentLevel(), a)) << "the level would be owned by its own actor";
  EXPECT_FALSE(ReownObject(nullptr, a));
  EXPECT_FALSE(world.MoveActorToLevel(a, nullptr));
  TestWorld other(u"Yard");
  EXPECT_FALSE(world.MoveActorToLevel(a, other.world().GetPersistentLevel())) << "a level of another world";
  a->Destroy();
  EXPECT_FALSE(world.MoveActorToLevel(a, world.GetPersistentLevel()));
}

}  // namespace

namespace {
// The list outlives a single test, so a test clears it before binding NoteRemovedLevel.
std::vector<std::pair<Level*, World*>> g_removedLevels;
void NoteRemovedLevel(Level* level, World* world) { g_removedLevels.emplace_back(level, world); }
}  // namespace

TEST_F(MoveActorToLevelTest, ALevelLeavingItsWorldIsToldOnceWithItsWorld) {
  TestWorld test(u"Yard");
  test.BeginPlay();
  World& world = test.world();
  StreamingLevel* shed = world.CreateLevelInstance(u"Shed", Transform());
  ASSERT_NE(shed, nullptr);
  ASSERT_NE(Crate(world), nullptr);
  // Read before the removal, because afterwards there is no crate left to ask for its level.
  Level* level = Crate(world)->GetLevel();
  g_removedLevels.clear();
  const BindingHandle handle = LevelRemovedNotices().AddFunction(&NoteRemovedLevel);
  world.RemoveStreamingLevel(shed);
  // Unbound ahead of the assertions: a failed ASSERT returns at once and would otherwise leave the
  // function bound for later tests.
  LevelRemovedNotices().Remove(handle);
  ASSERT_EQ(g_removedLevels.size(), 1u);
  EXPECT_EQ(g_removedLevels[0].first, level);
  EXPECT_EQ(g_removedLevels[0].second, &world);
  EXPECT_EQ(Crate(world), nullptr);
}
