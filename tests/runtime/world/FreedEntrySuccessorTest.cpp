// The world's own lists keep plain addresses where a lookup per entry would cost too much: the
// tick groups, the collision scene's entries and overlap lists, and the timers' callables that
// call through a captured pointer. Each list must lose its entry on every way an object goes (the
// actor's destroy, a plain object destroy, a component destroyed alone or with its actor), or the
// next object made in the freed slot, usually at the same address, is taken for the old one: it
// would tick twice a frame, be fired by the old object's timer, or be reported as overlapping.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/engine/WorldContext.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/object/Objects.h"
#include "runtime/world/TimerCallable.h"
#include "runtime/world/TimerService.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/PhysicsTestLevel.h"

using namespace worldtest;

namespace {

// Under the address sanitizer freed object memory waits in a quarantine before it is handed out
// again, so there the successor takes the slot but lies elsewhere (the checks still run).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreedMemoryReusedAtOnce = false;
#else
constexpr bool kFreedMemoryReusedAtOnce = true;
#endif

// How the target leaves: each applies to the object the holder keeps.
enum class Way { ActorDestroy, ObjectDestroy, ComponentDestroy };

const char* WayName(Way way) {
  switch (way) {
    case Way::ActorDestroy: return "actor destroy";
    case Way::ObjectDestroy: return "object destroy";
    case Way::ComponentDestroy: return "component destroy";
  }
  return "?";
}

void Remove(ObjectBase* target, Way way) {
  switch (way) {
    case Way::ActorDestroy: CastObject<Actor>(target)->Destroy(); break;
    case Way::ObjectDestroy: Destroy(target); break;
    case Way::ComponentDestroy: CastObject<ActorComponent>(target)->DestroyComponent(); break;
  }
}

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kFrames = 3;
const Vector3 kInside(0, 0, 0);
const Vector3 kOutside(-500, 0, 0);

// One kind of list: make gives a fresh object that enters the list (the target inside the
// trigger, the successor outside it), and check, run on the successor made in the target's slot,
// fails when the list takes it for the old target.
struct ListCase {
  const char* name;
  std::vector<Way> ways;
  std::function<ObjectBase*(const Vector3& at)> make;
  std::function<void(ObjectBase* successor)> check;
};

TEST(FreedEntrySuccessorTest, AnObjectMadeInAFreedSlotIsNeverTakenForTheOldEntry) {
  PhysicsTestLevel level;
  level.BeginPlay();
  TimerService& timers = level.world().GetTimerService();
  TimerHandle timer;
  TestBoxActor* trigger = level.AddBox(kInside, {50, 50, 50}, "Trigger");
  // Components that go alone are made on this actor, so the successor is the next object made.
  auto* holder = level.Spawn<RecordingActor>(Transform(kOutside));

  // A ticking actor's root component ticks too: the actor cases cover a component that goes
  // with its actor.
  auto ticksOnce = [&](int& ticks) {
    const int before = ticks;
    level.Tick(kFrame, kFrames);
    EXPECT_EQ(ticks - before, kFrames) << "its own entry only, never the old one as well";
  };
  // The successor, made outside, is not listed (the trigger's events are checked for every case
  // below).
  auto notOverlapping = [&](ObjectBase* successor, Actor* actor) {
    EXPECT_FALSE(trigger->box->IsOverlappingActor(actor));
    std::vector<ShapeComponent*> overlapping;
    trigger->box->GetOverlappingComponents(overlapping);
    for (ShapeComponent* each : overlapping) EXPECT_NE(static_cast<ObjectBase*>(each), successor);
  };

  const ListCase cases[] = {
      {"actor tick",
       {Way::ActorDestroy, Way::ObjectDestroy},
       [&](const Vector3&) -> ObjectBase* { return level.Spawn<RecordingActor>(); },
       [&](ObjectBase* successor) {
         auto* actor = static_cast<RecordingActor*>(successor);
         ticksOnce(actor->ticks);
         EXPECT_EQ(actor->root->ticks, actor->ticks);
       }},
      {"component tick",
       {Way::ComponentDestroy, Way::ObjectDestroy},
       [&](const Vector3&) -> ObjectBase* {
         auto* component = holder->CreateComponent<RecordingComponent>(NameValue("Extra"));
         component->RegisterComponent();
         return component;
       },
       [&](ObjectBase* successor) { ticksOnce(static_cast<RecordingComponent*>(successor)->ticks); }},
      {"timer tied to its target",
       {Way::ActorDestroy, Way::ObjectDestroy},
       [&](const Vector3& at) -> ObjectBase* {
         auto* actor = level.Spawn<RecordingActor>();
         // Only the target has the timer; it calls through the captured pointer, as the game's
         // timers do.
         if (at == kInside)
           timers.StartTimer(timer, TimerCallable(actor, [actor] { actor->lastDelta = -1.0f; }), kFrame, true);
         return actor;
       },
       [&](ObjectBase* successor) {
         level.Tick(kFrame, kFrames);
         EXPECT_NE(static_cast<RecordingActor*>(successor)->lastDelta, -1.0f);
       }},
      {"overlap list, an actor's shape",
       {Way::ActorDestroy, Way::ObjectDestroy},
       [&](const Vector3& at) -> ObjectBase* { return level.AddSphere(at, 10, "OverlapAll"); },
       [&](ObjectBase* successor) { notOverlapping(successor, static_cast<Actor*>(successor)); }},
      {"overlap list, a shape alone",
       {Way::ComponentDestroy, Way::ObjectDestroy},
       [&](const Vector3& at) -> ObjectBase* {
         auto* sphere = holder->CreateComponent<SphereComponent>(NameValue("Probe"));
         sphere->SetSphereRadius(10);
         sphere->SetCollisionProfileName(NameValue("OverlapAll"));
         sphere->SetWorldLocation(at);
         sphere->RegisterComponent();
         return sphere;
       },
       [&](ObjectBase* successor) { notOverlapping(successor, holder); }},
  };

  for (const ListCase& c : cases) {
    for (Way way : c.ways) {
      SCOPED_TRACE(std::string(c.name) + ", " + WayName(way));
      ObjectBase* target = c.make(kInside);
      const int32_t slot = target->GetObjectTableIndex();
      const ClassRecord* cls = target->GetClass();
      Remove(target, way);
      level.Tick(kFrame);  // the end of the frame frees it
      EXPECT_FALSE(timers.TimerExists(timer)) << "a timer tied to the target ends with it";
      // The trigger heard the end of each overlap it began, the target's when it went.
      EXPECT_EQ(trigger->ends.size(), trigger->begins.size());
      const size_t eventsAtFree = trigger->begins.size() + trigger->ends.size();
      // Made in the same kind of call as the target, the successor takes the freed slot (last
      // freed, first reused) and, its class being the same, the same memory (the lowest free
      // cell of its size).
      ObjectBase* successor = c.make(kOutside);
      ASSERT_EQ(successor->GetClass(), cls);
      ASSERT_EQ(successor->GetObjectTableIndex(), slot);
      if (kFreedMemoryReusedAtOnce) {
        EXPECT_EQ(successor, target) << "made elsewhere, the successor shows less than it should";
      }
      c.check(successor);
      EXPECT_EQ(trigger->begins.size() + trigger->ends.size(), eventsAtFree) << "the successor heard of the old overlap";
      if (auto* actor = CastObject<Actor>(successor)) actor->Destroy();
      else CastObject<ActorComponent>(successor)->DestroyComponent();
      timers.StopTimer(timer);
      level.Tick(kFrame);
    }
  }
}

// The navigation services are found by their world's address: a world made in the slot of a
// freed one gets a service of its own, never the freed world's.
TEST(FreedEntrySuccessorTest, AWorldMadeInAFreedWorldsSlotGetsItsOwnNavigationService) {
  TestWorld test;  // for its engine
  World* first = CreateWorldInEngine(&test.engine(), NameValue("First"));
  ASSERT_NE(GetWorldNavigation(first), nullptr);
  const int32_t slot = first->GetObjectTableIndex();
  DestroyWorld(first);
  CollectDestroyedObjects();
  World* second = CreateWorldInEngine(&test.engine(), NameValue("Second"));
  ASSERT_EQ(second->GetObjectTableIndex(), slot);
  if (kFreedMemoryReusedAtOnce) {
    EXPECT_EQ(second, first) << "made elsewhere, the successor shows less than it should";
  }
  WorldNavigation* service = GetWorldNavigation(second);
  ASSERT_TRUE(IsObjectUsable(service));
  EXPECT_EQ(service->GetWorld(), second);
  DestroyWorld(second);
}

}  // namespace
