/*
 * Checks which actors and components an engine tick reaches, in what order and with what delta.
 * Tests spawn recording actors, advance a TestWorld by fixed steps and compare tick counts with
 * hand-worked values. Many of them change the world from inside a tick, through onTick, to pin
 * down when such a change takes hold. The rest cover pause, time scale and several worlds in one
 * engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "runtime/world/WorldQueries.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/TestWorld.h"

using namespace worldtest;

namespace {

// The event list outlives a test, so it is emptied here, and play begins before a test spawns
// anything.
class WorldTickTest : public testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    test.BeginPlay();
  }
  TestWorld test;
};

TEST_F(WorldTickTest, SpawnAndDestroyDuringTicksNeitherSkipNorDoubleRun) {
  RecordingActor* spawner = test.Spawn<RecordingActor>();
  RecordingActor* victim = test.Spawn<RecordingActor>();
  RecordingActor* selfDestroyer = test.Spawn<RecordingActor>();
  RecordingActor* spawned = nullptr;
  // The spawner goes on ticking after the victim has been collected, when a raw pointer would
  // dangle; the weak reference then gives null.
  const WeakObjectRef victimRef(victim);
  spawner->onTick = [&](RecordingActor*) {
    if (!spawned) spawned = test.Spawn<RecordingActor>();
    if (auto* alive = victimRef.GetAs<RecordingActor>()) alive->Destroy();  // ticks later in the same list: must not run
  };
  selfDestroyer->onTick = [](RecordingActor* self) { self->Destroy(); };
  test.engine().Tick(0.1f, false);
  EXPECT_EQ(spawner->ticks, 1);
  EXPECT_EQ(victim->ticks, 0);
  EXPECT_EQ(selfDestroyer->ticks, 1);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->ticks, 0);  // from the next frame on
  // Three actors plus the spawned one, less the victim and the self-destroyer, leaves 2.
  EXPECT_EQ(test.world().GetActorCount(), 2);
  // The counts of the destroyed actors are read above, before this call can free them.
  CollectDestroyedObjects();
  test.Tick(0.1f, 3);
  EXPECT_EQ(spawner->ticks, 4);
  EXPECT_EQ(spawned->ticks, 3);
  EXPECT_EQ(spawned->root->ticks, 3);
}

class LateGroupActor : public RecordingActor {
  GW_CLASS(LateGroupActor, RecordingActor)
 public:
  LateGroupActor() { primaryTick.group = TickGroup::PostPhysics; }
};

TEST_F(WorldTickTest, GroupsRunInOrderAndTheActorBeforeItsComponents) {
  std::vector<std::string> order;
  // The late actor is spawned first, so running in spawn order would fail the test.
  LateGroupActor* late = test.Spawn<LateGroupActor>();
  RecordingActor* early = test.Spawn<RecordingActor>();
  late->onTick = [&](RecordingActor*) { order.push_back("late"); };
  early->onTick = [&](RecordingActor* a) { order.push_back("early:" + std::to_string(a->root->ticks)); };
  test.Tick(0.1f);
  // The early actor ran before its root component in that frame (root ticks still 0).
  EXPECT_THAT(order, testing::ElementsAre("early:0", "late"));
}

TEST_F(WorldTickTest, SwitchesAndIntervals) {
  RecordingActor* off = test.Spawn<RecordingActor>();
  RecordingActor* slow = test.Spawn<RecordingActor>();
  off->SetTickEnabled(false);
  // The frames add up to 0.1, 0.2 and 0.3, so the 0.25 interval is first passed on the third.
  // Three more frames cover it once again.
  slow->SetTickInterval(0.25f);
  test.Tick(0.1f, 2);
  EXPECT_EQ(off->ticks, 0);
  EXPECT_EQ(off->root->ticks, 2);  // the component has its own switch
  EXPECT_EQ(slow->ticks, 0);
  test.Tick(0.1f);
  EXPECT_EQ(slow->ticks, 1);
  EXPECT_NEAR(slow->lastDelta, 0.3f, 1e-5f);  // all the time since its last run
  test.Tick(0.1f, 3);
  EXPECT_EQ(slow->ticks, 2);
  off->SetTickEnabled(true);
  test.Tick(0.1f);
  EXPECT_EQ(off->ticks, 1);
}

// A tick that changes a later entry of the same list: the change holds from that entry's own
// turn in the same frame (the loop must not run from what it read before the frame began).
TEST_F(WorldTickTest, ATickThatChangesALaterEntryTakesEffectInTheSameFrame) {
  struct Case {
    const char* name;
    std::function<void(RecordingActor& later)> change;
    int laterTicks, laterRootTicks;
  };
  // The numbers are the later actor's ticks and its root's after one frame. Switching off or
  // slowing the actor leaves its root running, while a pause stops both. The 0.25 interval gives 0
  // because one frame brings only 0.1.
  const Case cases[] = {
      {"actor switched off", [](RecordingActor& a) { a.SetTickEnabled(false); }, 0, 1},
      {"component switched off", [](RecordingActor& a) { a.root->SetComponentTickEnabled(false); }, 1, 0},
      {"interval given", [](RecordingActor& a) { a.SetTickInterval(0.25f); }, 0, 1},
      {"game paused", [](RecordingActor& a) { SetGamePaused(&a, true); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingActor* first = test.Spawn<RecordingActor>();
    RecordingActor* later = test.Spawn<RecordingActor>();
    bool changed = false;
    first->onTick = [&](RecordingActor*) {
      if (!std::exchange(changed, true)) c.change(*later);
    };
    test.Tick(0.1f);
    EXPECT_EQ(first->ticks, 1);
    EXPECT_EQ(later->ticks, c.laterTicks);
    EXPECT_EQ(later->root->ticks, c.laterRootTicks);
    // The cases share one world, so a pause left on would stop the next case. It is lifted while
    // first still exists to lead to that world.
    SetGamePaused(first, false);
    first->Destroy();
    later->Destroy();
    CollectDestroyedObjects();
  }
}

class PausedTickActor : public RecordingActor {
  GW_CLASS(PausedTickActor, RecordingActor)
 public:
  PausedTickActor() { primaryTick.tickEvenWhenPaused = true; }
};

TEST_F(WorldTickTest, PauseStopsWorldTimeAndTicksButNotTheUnscaledClock) {
  RecordingActor* normal = test.Spawn<RecordingActor>();
  PausedTickActor* always = test.Spawn<PausedTickActor>();
  World& world = test.world();
  EXPECT_TRUE(SetGamePaused(normal, true));
  // Pausing again succeeds too, and pauses are not counted: the single SetGamePaused(normal,
  // false) below ends them.
  EXPECT_TRUE(SetGamePaused(normal, true));
  EXPECT_TRUE(IsGamePaused(normal->root));
  EXPECT_FALSE(SetGamePaused(nullptr, true));
  test.Tick(0.1f, 2);
  EXPECT_EQ(normal->ticks, 0);
  EXPECT_EQ(always->ticks, 2);
  // An actor that ticks through the pause gets the real 0.1 step, although the world's own delta
  // is 0.
  EXPECT_NEAR(always->lastDelta, 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(world.GetTimeSeconds(), 0.0f);
  EXPECT_DOUBLE_EQ(world.GetDeltaSeconds(), 0.0);
  EXPECT_NEAR(world.GetUnscaledTimeSeconds(), 0.2, 1e-6);
  SetGamePaused(normal, false);
  test.Tick(0.1f);
  EXPECT_EQ(normal->ticks, 1);
  EXPECT_NEAR(world.GetTimeSeconds(), 0.1f, 1e-6f);
}

TEST_F(WorldTickTest, TimeScaleScalesWorldTimeAndFreezesAtTheThreshold) {
  RecordingActor* actor = test.Spawn<RecordingActor>();
  World& world = test.world();
  SetWorldTimeScale(actor, 0.5f);
  EXPECT_FLOAT_EQ(GetWorldTimeScale(actor), 0.5f);
  test.Tick(0.2f);
  EXPECT_NEAR(world.GetTimeSeconds(), 0.1f, 1e-6f);
  EXPECT_NEAR(actor->lastDelta, 0.1f, 1e-6f);
  // The threshold itself already freezes, and a negative scale does not run time backwards. Unlike
  // in a pause, the actor is still ticked, as its delta changes from 0.1 to 0.
  for (float frozen : {World::kFrozenTimeScale, 0.0f, -1.0f}) {
    world.SetTimeScale(frozen);
    test.Tick(0.2f);
    EXPECT_NEAR(world.GetTimeSeconds(), 0.1f, 1e-6f) << frozen;
    EXPECT_FLOAT_EQ(actor->lastDelta, 0.0f);
  }
  world.SetTimeScale(2.0f);
  test.Tick(0.2f);
  // 0.1 from the half-speed tick plus 0.2 * 2 gives 0.5. The unscaled clock counts all five ticks
  // of 0.2, frozen ones included, hence 1.0.
  EXPECT_NEAR(world.GetTimeSeconds(), 0.5f, 1e-6f);
  EXPECT_NEAR(world.GetUnscaledTimeSeconds(), 1.0, 1e-6);
  EXPECT_NEAR(world.GetUnscaledDeltaSeconds(), 0.2, 1e-6);
}

TEST_F(WorldTickTest, EngineTicksEveryWorldAndAnEmptyContextIsHarmless) {
  World* second = CreateWorldInEngine(&test.engine(), NameValue("Second"));
  // A context without a world, which the engine's tick has to pass over.
  test.engine().GetWorldContexts().Add(WorldContext{});
  // The fixture began play only in its own world, so this one needs its own call.
  second->BeginPlay();
  auto* actor = second->CreateActor<RecordingActor>();
  test.Tick(0.1f);
  EXPECT_EQ(actor->ticks, 1);
  EXPECT_EQ(test.engine().GetWorldFromContext(actor), second);
  EXPECT_EQ(test.engine().GetWorldFromContext(nullptr), nullptr);
  EXPECT_EQ(test.engine().GetGameWorld(), &test.world());
  DestroyWorld(second);
  // There were three contexts: the fixture's, the second world's and the empty one. Destroying the
  // second world removes just its own, and the tick below must still run with the empty one in
  // place.
  EXPECT_EQ(test.engine().GetWorldContexts().Num(), 2);
  test.Tick(0.1f);
}

}  // namespace
