// The spawners and counter pieces: when a spawner wakes, what it makes and replaces, and how
// pieces placed next to each other merge at start of play.
#include <gtest/gtest.h>

#include "game/central/RunRules.h"
#include "game/characters/GameCharacter.h"
#include "game/library/BaseForCounterPartActor.h"
#include "game/library/CounterActorBase.h"
#include "game/library/PartsActorC.h"
#include "game/library/TimedPartActor.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ViewingObject.h"
#include "tests/support/TestWorld.h"

namespace {

// Creates an actor of class T and lets the caller set its fields through the prepare hook, before
// the actor is returned and before the test starts play. The cast in the hook holds because the
// actor is created from T's own class. The setter is captured by value, so the hook does not
// depend on this function's parameter.
template <class T>
T* SpawnWith(TestWorld& test, const Vector3& at, std::function<void(T&)> set, const Rotation& rotation = Rotation()) {
  ActorSpawnParameters params;
  params.prepare = [set](Actor& actor) { set(static_cast<T&>(actor)); };
  return static_cast<T*>(test.world().CreateActorAt(T::StaticClass(), at, rotation, params));
}

TEST(CounterSpawner, WakesOnlyWithADelayOrAnUpdateFlag) {
  struct Case {
    float startValue;
    uint8_t keepUpdating;
    uint8_t watch;
    bool ticks;
  };
  // Each of the three fields is enough by itself to keep the spawner ticking; with all of them
  // zero it sleeps. A new world per case keeps the spawners apart.
  const Case cases[] = {{0.0f, 0, 0, false}, {1.0f, 0, 0, true}, {0.0f, 1, 0, true}, {0.0f, 0, 1, true}};
  for (const Case& c : cases) {
    TestWorld test;
    auto* spawner = SpawnWith<CounterActorBase>(test, Vector3(), [c](CounterActorBase& s) {
      s.StartValue = c.startValue;
      s.KeepUpdating = c.keepUpdating;
      s.Watch = c.watch;
    });
    test.BeginPlay();
    EXPECT_EQ(spawner->IsTickEnabled(), c.ticks) << c.startValue << " " << int(c.keepUpdating) << int(c.watch);
    EXPECT_EQ(spawner->CurrentValue, c.startValue);
  }
}

TEST(CounterSpawner, TheDelayedSpawnMakesOneActorAndStopsUpdating) {
  TestWorld test;
  auto* spawner = SpawnWith<CounterActorB>(test, Vector3(100, 0, 0), [](CounterActorBase& s) {
    // The delay runs out between the checks: two ticks of 0.2 give 0.4, still below 0.5, and two
    // more give 0.8.
    s.StartValue = 0.5f;
    s.SpawnClass = TimedPartActor::StaticClass();
  });
  EXPECT_EQ(spawner->Variant, 1);
  test.BeginPlay();
  test.Tick(0.2f, 2);
  EXPECT_FALSE(spawner->Spawned);
  test.Tick(0.2f, 2);
  ASSERT_TRUE(spawner->Spawned);
  EXPECT_TRUE(spawner->Spawned->GetLocation().Equals({100, 0, 0}));
  EXPECT_FALSE(spawner->IsTickEnabled());
  // Five more ticks add a full second, twice the delay, and the link count stays at 1 because the
  // spawner has stopped updating.
  test.Tick(0.2f, 5);
  EXPECT_EQ(spawner->GetLinks().Num(), 1);
}

TEST(CounterSpawner, DefinitionsMakeTheirCountAndTheListForgetsDestroyedActors) {
  TestWorld test;
  auto* spawner = SpawnWith<CounterActorC>(test, Vector3(), [](CounterActorBase& s) {
    // The fields are class, count and chance. This definition has chance 100, so its three actors
    // are certain and the expected link count can be exact.
    s.Definitions.Add({TimedPartActor::StaticClass(), 3, 100});
    s.Definitions.Add({TimedPartActor::StaticClass(), 2, 0});  // never made
    s.Definitions.Add({nullptr, 4, 100});                       // unusable
    s.SpawnClass = TimedPartActor::StaticClass();               // not used while picks exist
  });
  test.BeginPlay();
  Actor* first = spawner->Spawn();
  ASSERT_NE(first, nullptr);
  // Actors made from definitions are held in the links only. Spawned stays empty, and Spawn
  // returns the first actor of the batch.
  EXPECT_FALSE(spawner->Spawned);
  DynamicArray<Actor*> links = spawner->GetLinks();
  ASSERT_EQ(links.Num(), 3);
  EXPECT_EQ(links[0], first);
  links[1]->Destroy();
  // The destroyed actor must be gone from the links after a tick, leaving two of the three.
  test.Tick(0.1f);
  EXPECT_EQ(spawner->GetLinks().Num(), 2);
  // The requested class need not be among the definitions; it only has to be an actor class. A
  // class that is not one gives null.
  EXPECT_EQ(spawner->SpawnOfClass(CounterActorC::StaticClass()) != nullptr, true);
  EXPECT_EQ(spawner->SpawnOfClass(BoxVolume::StaticClass()), nullptr) << "a component class is not spawnable";
}

TEST(CounterSpawner, ANegativeChanceIsRolledOnceIntoRange) {
  TestWorld test;
  auto* spawner = test.Spawn<CounterActorBase>();
  CounterSpawnDefinition definition{TimedPartActor::StaticClass(), 1, -1};
  DynamicArray<Actor*> out;
  // The rolled chance is written back into the definition passed in, which is what the two range
  // checks read. Both ends, 0 and 100, are allowed.
  spawner->PickRandomListEntries(out, definition);
  EXPECT_GE(definition.Chance, 0);
  EXPECT_LE(definition.Chance, 100);
}

// A watched actor that is gone is replaced only while IsPlayerFacing is false; it answers true
// when the view looks along the line from the spawner to the view point.
TEST(CounterSpawner, AWatchedActorIsReplacedOnlyWhileThePlayerLooksAway) {
  TestWorld test;
  LocalPlayer* player = test.world().CreateLocalPlayer(0);
  // With yaw 0 the eye at x 1000 looks along +x, the same direction as the line from the spawner
  // at the origin to the eye. Turning it to yaw 180 later reverses the view, and IsPlayerFacing
  // becomes false.
  auto* eye = test.SpawnAt<TimedPartActor>(Vector3(1000, 0, 0), Rotation(0, 0, 0));
  auto* spawner = SpawnWith<CounterActorBase>(test, Vector3(), [](CounterActorBase& s) {
    s.Watch = 1;
    // With StopAfterSpawn off the spawner goes on ticking after it has made an actor, which is how
    // it can notice later that the actor is gone.
    s.StopAfterSpawn = 0;
    s.SpawnClass = TimedPartActor::StaticClass();
  });
  test.BeginPlay();
  player->GetPlayerControl()->GetViewingObject()->SetViewTarget(eye);
  test.Tick(0.1f);
  ASSERT_TRUE(spawner->IsPlayerFacing());
  // The first actor has to be made by hand, since watching only replaces an actor that existed
  // before.
  Actor* made = spawner->Spawn();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(spawner->IsTickEnabled()) << "a watching spawner keeps updating";
  made->Destroy();
  test.Tick(0.1f, 3);
  EXPECT_FALSE(spawner->Spawned) << "not replaced in the player's view";
  eye->SetRotation(Rotation(0, 180, 0));
  test.Tick(0.1f, 2);
  EXPECT_FALSE(spawner->IsPlayerFacing());
  EXPECT_TRUE(spawner->Spawned);
  // Only the replacement is linked; the destroyed actor's link has been dropped.
  EXPECT_EQ(spawner->GetLinks().Num(), 1);
}

TEST(CounterSpawner, AStrayedActorIsDroppedAndRemadeAfterTheDelay) {
  TestWorld test;
  auto* spawner = SpawnWith<CounterActorBase>(test, Vector3(), [](CounterActorBase& s) {
    s.KeepUpdating = 1;
    s.StartValue = 0.3f;
    // The actor is moved 500 away, far beyond this range of 50, so a single tick is enough for the
    // spawner to let go of it.
    s.Range = 50.0f;
    s.SpawnClass = TimedPartActor::StaticClass();
  });
  test.BeginPlay();
  test.Tick(0.2f, 2);
  ASSERT_TRUE(spawner->Spawned);
  Actor* first = spawner->Spawned.Get();
  first->SetLocation(Vector3(500, 0, 0));
  test.Tick(0.1f);
  EXPECT_FALSE(spawner->Spawned);
  // StartValue itself is not counted down, so the same delay applies again: two ticks of 0.2 give
  // 0.4, past the 0.3 needed for the second actor.
  EXPECT_EQ(spawner->StartValue, 0.3f);
  test.Tick(0.2f, 2);
  ASSERT_TRUE(spawner->Spawned);
  EXPECT_NE(spawner->Spawned.Get(), first);
}

// ---------------------------------------------------------------- pieces

struct PieceYard {
  // A world for the merge tests. The physics scene is installed in the constructor, before a piece
  // can be placed or play can start, because pieces find their neighbours through physics queries
  // when they activate.
  TestWorld test;
  PieceYard() { PhysicsScene::Install(test.world()); }
  BaseForCounterPartActor* Piece(const Vector3& at, float yaw) {
    return test.SpawnAt<BaseForCounterPartActor>(at, Rotation(0, yaw, 0));
  }
  // Puts a wide static box below the pieces. It needs collision switched on and the static
  // geometry type for the pieces' ground checks to find it.
  void Floor() {
    auto* floor = test.SpawnAt<TimedPartActor>(Vector3(0, 0, -220));
    floor->Body->collisionEnabled = true;
    floor->Body->SetObjectType(CollisionChannel_StaticGeometry);
    floor->Body->SetBoxExtent(Vector3(2000, 2000, 10));
  }
};

// Shared by the handlers of both pieces, as AddFunction is given a plain function that cannot
// carry a counter of its own. Each case must set it back to 0.
int gMerges = 0;
void CountMerge(BaseForCounterPartActor*) { ++gMerges; }

TEST(CounterPieces, ANeighbourFacingAwayAheadOrBehindIsMergedAndOneFacingAlikeIsNot) {
  struct Case {
    float neighbourX;
    float neighbourYaw;
    bool merges;
  };
  // Probe 120 ahead (+x) and behind; half width 50: a neighbour at 150 starts 100 away.
  const Case cases[] = {{150, 180, true}, {-150, 180, true}, {150, 121, true},
                        {150, 119, false} /* dot -0.48 */, {150, 0, false}, {400, 180, false}};
  for (const Case& c : cases) {
    // Each case has its own yard, so pieces left from an earlier case cannot take part in a merge.
    PieceYard yard;
    gMerges = 0;
    // The facing limit lies between 119 and 121 degrees: the cosine of 121 is about -0.52 and
    // merges, that of 119 about -0.48 and does not. At x 400 the neighbour's near side is 350
    // away, beyond the probe, so facing away does not help it.
    auto* neighbour = yard.Piece(Vector3(c.neighbourX, 0, 0), c.neighbourYaw);
    neighbour->OnPieceMerged.AddFunction(&CountMerge);
    auto* piece = yard.Piece(Vector3(), 0);
    piece->OnPieceMerged.AddFunction(&CountMerge);
    yard.test.BeginPlay();
    // Both ran at start of play; the later one sees the earlier.
    EXPECT_EQ(neighbour->IsPendingKill() || piece->IsPendingKill(), c.merges) << c.neighbourX << " " << c.neighbourYaw;
    // One merge raises the event on both pieces, so the shared counter reaches 2, not 1.
    EXPECT_EQ(gMerges, c.merges ? 2 : 0);
  }
}

TEST(CounterPieces, ThePieceThatMergedShowsItsFirstPartElseItsSecond) {
  PieceYard yard;
  // At y 1000 this piece is out of reach of the other two, so it shows what a piece looks like
  // that activated and merged with nothing.
  auto* lone = yard.Piece(Vector3(0, 1000, 0), 0);
  auto* neighbour = yard.Piece(Vector3(150, 0, 0), 180);
  auto* piece = yard.Piece(Vector3(), 0);
  yard.test.BeginPlay();
  EXPECT_FALSE(lone->PartOne->IsVisible());
  EXPECT_TRUE(lone->PartTwo->IsVisible());
  EXPECT_EQ(lone->Weight, 1.0f);
  // The first of the pair to activate finds the other and removes it.
  EXPECT_TRUE(piece->IsPendingKill());
  // The neighbour was placed first and so activates first. It is the one that survives and shows
  // its first part, while the piece placed after it is removed.
  EXPECT_TRUE(neighbour->PartOne->IsVisible());
  EXPECT_FALSE(neighbour->PartTwo->IsVisible());
}

TEST(CounterPieces, APieceStandingOnGroundAtBothEndsAbsorbsEveryOverlappingPiece) {
  for (bool ground : {true, false}) {
    PieceYard yard;
    if (ground) yard.Floor();
    // The first two face alike and the third stands at a right angle to them, so no pair meets the
    // facing rule. Whatever is merged here is merged by the overlap rule, which needs ground
    // below.
    auto* a = yard.Piece(Vector3(0, 30, 0), 0);
    auto* b = yard.Piece(Vector3(0, -30, 0), 0);
    auto* c = yard.Piece(Vector3(20, 0, 0), 90);
    yard.test.BeginPlay();
    int left = 0;
    // Counts the pieces not marked for removal: one with the floor in place, all three without it.
    for (auto* piece : {a, b, c}) left += piece->IsPendingKill() ? 0 : 1;
    EXPECT_EQ(left, ground ? 1 : 3) << (ground ? "the first to activate absorbs the others" : "nothing below");
  }
}

TEST(CounterPieces, NoPieceActivatesInTheRunAndTheRefinedOneActivatesTwiceElsewhere) {
  {
    TestWorld test;
    // The rules object has to be in place before play starts, because the pieces decide there
    // whether to activate. With RunRules neither class activates.
    test.world().SetRulesObject(test.Spawn<RunRules>());
    auto* base = test.Spawn<BaseForCounterPartActor>();
    auto* refined = test.Spawn<CounterPartActor>();
    test.BeginPlay();
    EXPECT_EQ(base->ActivationCount, 0);
    EXPECT_EQ(refined->ActivationCount, 0);
    EXPECT_EQ(base->Weight, 1.0f);
  }
  TestWorld test;
  auto* base = test.Spawn<BaseForCounterPartActor>();
  auto* refined = test.Spawn<CounterPartActor>();
  test.BeginPlay();
  EXPECT_EQ(base->ActivationCount, 1);
  // The refined class activates once more than its base at the start of play, so its activation
  // has to stand being run twice on the same piece.
  EXPECT_EQ(refined->ActivationCount, 2);
  ASSERT_NE(refined->Pad, nullptr);
  EXPECT_TRUE(refined->HasTag(BaseForCounterPartActor::PieceTag()));
  // The refined piece's collision modes: its volume 3, its first part 1, its second 0; the parts
  // have no size, so neither stands in a query's way.
  EXPECT_EQ(refined->Volume->GetCollisionMode(), CollisionMode::QueryAndBody);
  EXPECT_EQ(refined->PartOne->GetCollisionMode(), CollisionMode::QueryOnly);
  EXPECT_EQ(refined->PartTwo->GetCollisionMode(), CollisionMode::None);
  EXPECT_FALSE(refined->PartOne->TakesPartInQueries());
}

TEST(CounterPieces, AMarkedPieceMergesNothing) {
  PieceYard yard;
  auto* piece = yard.Piece(Vector3(), 0);
  yard.Piece(Vector3(150, 0, 0), 180);
  yard.test.BeginPlay();
  // Destroy marks the piece but the pointer can still be used here, so Activate can be called on
  // it. A marked piece must answer false.
  piece->Destroy();
  EXPECT_FALSE(piece->Activate());
}

}  // namespace

namespace {

// Goes through all actors without stopping early, so the last one wins if a name occurs twice.
// Gives null when none matches, which the callers use to see that a merged piece is gone.
Actor* Named(World& world, const char* name) {
  Actor* found = nullptr;
  world.ForEachActor([&](Actor* actor) {
    if (actor->GetName() == NameValue(name)) found = actor;
  });
  return found;
}

// The shipped yard: its spawners make what their data says and its facing pair merges.
TEST(CounterYard, TheShippedYardsSpawnersAndPiecesWorkFromTheirData) {
  TestWorld test;
  // Installed before the map is loaded, so the yard's actors find a physics scene from the
  // beginning. The piece merge depends on its queries.
  PhysicsScene::Install(test.world());
  std::vector<std::string> problems;
  ASSERT_GT(test.world().LoadMap(u"ZoneYard", &problems), 0);
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  auto* delayed = CastObject<CounterActorBase>(Named(test.world(), "DelayedSpawner"));
  auto* list = CastObject<CounterActorB>(Named(test.world(), "ListSpawner"));
  auto* watch = CastObject<CounterActorC>(Named(test.world(), "WatchSpawner"));
  ASSERT_TRUE(delayed && list && watch);
  EXPECT_EQ(delayed->SpawnClass, TimedPartActor::StaticClass());
  test.BeginPlay();
  // Thirty ticks of 0.1 are three seconds, enough for the delayed spawner and the list spawner to
  // do their work.
  test.Tick(0.1f, 30);
  ASSERT_EQ(delayed->GetLinks().Num(), 1);
  // The delayed spawner's template is the placed part the yard names: the part it made has its values.
  ASSERT_EQ(delayed->Template.Get(), Named(test.world(), "SpawnTemplate"));
  auto* made = CastObject<TimedPartActor>(delayed->GetLinks()[0]);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, delayed->Template.Get());
  // These values can only come from the template: a plain TimedPartActor has Stage 5, as the
  // template test further down shows.
  EXPECT_FLOAT_EQ(made->Interval, 0.8f);
  EXPECT_EQ(made->Stage, 3);
  EXPECT_GE(list->GetLinks().Num(), 2);
  EXPECT_EQ(watch->GetLinks().Num(), 0) << "watching alone never makes a first actor";
  const bool a = Named(test.world(), "PieceA") != nullptr;
  const bool b = Named(test.world(), "PieceB") != nullptr;
  // Comparing two flags for inequality demands that exactly one piece is left. Either one may
  // survive, since that depends on which activates first.
  EXPECT_NE(a, b) << "the facing pair merged into one";
  auto* zone = CastObject<PartsActorC>(Named(test.world(), "DamageZone"));
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->AcceptAll, 1);
  // A weak pointer, because the creature may die and be freed while the loop below runs.
  WeakObjectPtr<GameCharacter> creature(CastObject<GameCharacter>(Named(test.world(), "ZoneCreature")));
  ASSERT_TRUE(creature);
  // The creature wanders off and heals in time: the hit is seen while it happens.
  bool hit = false;
  // Allows up to 300 ticks of 0.1, thirty seconds, and stops at the first sign of damage. A
  // creature that is already gone counts as hit.
  for (int frame = 0; frame < 300 && !hit; ++frame) {
    test.Tick(0.1f);
    hit = !creature || creature->Health < creature->MaxHealth;
  }
  EXPECT_TRUE(hit) << "the zone hits the creature standing in it";
}

}  // namespace

namespace {

// A template hands its values to the actor made of the template class; a template of another
// class gives a plain actor of the class; either way the actor is linked.
TEST(CounterSpawner, ATemplateGivesItsValuesToTheActorMadeOfTheTemplateClass) {
  TestWorld test;
  // Placed away from the spawner, so the location check below can tell that the template's values
  // are copied but its position is not.
  auto* model = test.SpawnAt<TimedPartActor>(Vector3(900, 0, 0));
  model->Stage = 9;
  model->Interval = 2.5f;
  auto* other = test.SpawnAt<CounterActorB>(Vector3(900, 300, 0));
  auto* spawner = SpawnWith<CounterActorB>(test, Vector3(100, 0, 0), [&](CounterActorBase& s) {
    s.Template = model;
    s.TemplateClass = TimedPartActor::StaticClass();
    // A different class from the template's, so a result of the wrong kind would show that
    // SpawnClass was used.
    s.SpawnClass = CounterActorB::StaticClass();  // the template comes first
  });
  test.BeginPlay();
  auto* made = CastObject<TimedPartActor>(spawner->Spawn());
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, model);
  EXPECT_EQ(made->Stage, 9);
  EXPECT_EQ(made->Interval, 2.5f);
  EXPECT_TRUE(made->GetLocation().Equals({100, 0, 0})) << "at the spawner";
  // The spawner remembers which template it used, besides linking the new actor.
  EXPECT_EQ(spawner->SpawnedTemplate.Get(), model);
  EXPECT_EQ(spawner->GetLinks().Num(), 1);

  // The new template is a CounterActorB while TemplateClass still asks for a TimedPartActor. An
  // actor is made all the same, but with its default values.
  spawner->Template = other;
  auto* plain = CastObject<TimedPartActor>(spawner->Spawn());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Stage, 5) << "another class's template gives no values";
  EXPECT_EQ(spawner->GetLinks().Num(), 2);
  // Template and SpawnClass are both still set here, yet Spawn gives null. While a template is
  // set, a missing template class does not fall back to SpawnClass.
  spawner->TemplateClass = nullptr;
  EXPECT_EQ(spawner->Spawn(), nullptr) << "no template class: nothing made";
}

}  // namespace
