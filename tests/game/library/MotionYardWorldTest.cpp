// The shipped motion yard with a character under the local player's control: the watcher's ring
// flies to the character when it enters the area and strikes it, comes home when it leaves, and
// a character killed by the strikes goes to the world's fallen-body keeper.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/central/OverlapHandlerSubclass.h"
#include "game/central/WaypointActor.h"
#include "game/characters/ChargedShotActor.h"
#include "game/characters/CustomMotionCharacter.h"
#include "game/characters/CustomMotionComponent.h"
#include "game/characters/CustomMotionFigure.h"
#include "game/characters/FallenBodyKeeper.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/ShapePartActorB.h"
#include "game/characters/TunedActorB.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/library/WanderingActor.h"
#include "game/state/TargetWatcherActor.h"
#include "game/state/TunedComponentB.h"
#include "game/state/TunedComponentC.h"
#include "runtime/render/RenderTarget.h"
#include "game/state/TwoPartTunedActor.h"
#include "game/state/TwoNameActor.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/ShapeComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

// The physics scene is installed before the map is loaded, so the level's actors never meet a
// world without one. The actor count and the loader's problems are kept for the tests to check.
class MotionYard : public TestWorld {
 public:
  MotionYard() {
    PhysicsScene::Install(world());
    loadedActors = world().LoadMap(u"MotionYard", &problems);
  }
};

// The common start of the yard's tests: the loaded level, its watcher and a possessed character
// waiting far outside the watched area. Each test makes its own, so actors moved or killed in one
// do not affect another.
struct YardRun {
  LocalControlWorldIn<MotionYard> game;
  TargetWatcherActor* watcher = nullptr;
  GameCharacter* hero = nullptr;
  // The watcher is looked up by its level name and stays null if that actor is missing or of
  // another class, hence the assertions in the tests that use it. The hero is spawned and
  // possessed before play begins, so it is the controlled character from the first frame.
  YardRun() {
    game.test.world().ForEachActor([&](Actor* actor) {
      if (actor->GetName() == NameValue("Watcher")) watcher = CastObject<TargetWatcherActor>(actor);
    });
    hero = game.test.SpawnAt<GameCharacter>(Vector3(-3500, 0, 100));
    game.control->Possess(hero);
    game.BeginPlay();
  }
  // Counts the watched actors that are in the given state. Entries that are gone or are not
  // wandering actors are skipped, so the result can be lower than the number watched.
  int CountIn(NameValue state) const {
    int n = 0;
    for (int32_t i = 0; i < watcher->Watched.Num(); ++i) {
      auto* w = CastObject<WanderingActor>(watcher->Watched[i].Get());
      if (w && w->IsHelperStateName(state)) ++n;
    }
    return n;
  }
};

TEST(MotionYardWorld, TheRingFliesToTheEnteringCharacterStrikesItAndReturnsWhenItLeaves) {
  YardRun run;
  ASSERT_GT(run.game.test.loadedActors, 0);
  EXPECT_TRUE(run.game.test.problems.empty()) << testing::PrintToString(run.game.test.problems);
  ASSERT_NE(run.watcher, nullptr);
  ASSERT_EQ(run.watcher->Watched.Num(), 5);
  run.hero->MaxHealth = run.hero->Health = 100000.0f;  // lives through the strikes
  // One second of play with the hero outside shows that the watcher does not take a target merely
  // because a controlled character exists.
  run.game.test.Tick(0.05f, 20);
  EXPECT_FALSE(run.watcher->HasUsableTarget()) << "still outside the area";
  run.hero->SetLocation(Vector3(600, 0, 100), false, nullptr, true);
  run.game.test.Tick(0.05f, 2);
  ASSERT_TRUE(run.watcher->HasUsableTarget());
  const float full = run.hero->Health;
  // Waits for the first strike instead of a fixed time, for at most 400 frames of 0.05 s, which is
  // 20 s. Health is compared with the value taken just before, so any loss ends the loop.
  for (int frame = 0; frame < 400 && run.hero->Health == full; ++frame) run.game.test.Tick(0.05f);
  EXPECT_LT(run.hero->Health, full) << "struck by the ring";
  run.hero->SetLocation(Vector3(-3500, 0, 100), false, nullptr, true);
  run.game.test.Tick(0.05f, 2);
  EXPECT_EQ(run.watcher->Blocked, 1);
  // Two frames after the hero has left, none of the ring may still be following or attacking. The
  // flight home takes longer and is checked further down.
  EXPECT_EQ(run.CountIn(WanderingActor::FollowState()) + run.CountIn(WanderingActor::AttackState()), 0);
  // Allows 20 s for the return before the distances are measured.
  run.game.test.Tick(0.05f, 400);
  for (int32_t i = 0; i < run.watcher->Watched.Num(); ++i) {
    Actor* w = run.watcher->Watched[i].Get();
    ASSERT_NE(w, nullptr);
    EXPECT_LT(w->DistanceTo(run.watcher), 1500.0f) << "back home";
  }
}

TEST(MotionYardWorld, ACharacterKilledByTheRingGoesToTheFallenBodyKeeper) {
  YardRun run;
  ASSERT_NE(run.watcher, nullptr);
  run.hero->Health = 120.0f;
  // A dead character may be destroyed while the world ticks, so it is followed through a weak
  // pointer and tested before each read of its health.
  WeakObjectPtr<GameCharacter> hero(run.hero);
  run.hero->SetLocation(Vector3(400, 0, 100), false, nullptr, true);
  // Ends at death, at the loss of the character, or after 600 frames, which is 30 s. The assertion
  // that follows separates a kill from a character that simply vanished.
  for (int frame = 0; frame < 600 && hero && hero->Health > 0.0f; ++frame) run.game.test.Tick(0.05f);
  ASSERT_TRUE(hero);
  EXPECT_LE(hero->Health, 0.0f);
  EXPECT_EQ(run.watcher->Victim.Get(), hero.Get());
  FallenBodyKeeper* keeper = FallenBodyKeeper::ForWorld(&run.game.test.world());
  ASSERT_NE(keeper, nullptr);
  EXPECT_GE(keeper->GetKeptCount(), 1u);
}

}  // namespace

namespace {

TEST(MotionYardWorld, ThePathGraphIsBuiltFromTheTaggedNodesAndLeadsRoundTheWall) {
  YardRun run;
  TwoNameActor* graph = nullptr;
  run.game.test.world().ForEachActor([&](Actor* actor) {
    if (auto* found = CastObject<TwoNameActor>(actor)) graph = found;
  });
  ASSERT_NE(graph, nullptr);
  // The graph is not read straight after loading: within these two frames the requested build must
  // be done and the request flag back at 0.
  run.game.test.Tick(0.05f, 2);
  ASSERT_EQ(graph->Nodes.Num(), 4);
  EXPECT_EQ(graph->BuildRequested, 0);
  DynamicArray<Vector3> path;
  // Start and goal both lie at x = 0, so a straight path would keep x at 0 all the way. Point 2 of
  // the five is the middle one, and its x shows whether the path steps aside.
  ASSERT_TRUE(graph->FindPath(path, Vector3(0, 700, 100), Vector3(0, 2100, 100), false));
  ASSERT_EQ(path.Num(), 5) << "from, the near node, a side node, the far node, to";
  EXPECT_NE(path[2].x, 0.0f) << "round the wall, not through it";
}

}  // namespace

TEST(MotionYardWorld, TheSteeredFigureGoesRoundItsThreeMarkers) {
  YardRun run;
  CustomMotionFigure* figure = nullptr;
  run.game.test.world().ForEachActor([&](Actor* actor) {
    // Keeps the first figure found; later actors cannot replace it.
    if (!figure) figure = CastObject<CustomMotionFigure>(actor);
  });
  ASSERT_NE(figure, nullptr);
  ASSERT_EQ(figure->Matches.size(), 3u);
  std::set<const Actor*> visited;
  // Runs for at most 60 s and stops as soon as three different targets have been seen. The set
  // ignores repeats, so staying on one marker for many frames counts once.
  for (int frame = 0; frame < 1200 && visited.size() < 3; ++frame) {
    run.game.test.Tick(0.05f);
    visited.insert(figure->CurrentMatch.Get());
  }
  EXPECT_EQ(visited.size(), 3u) << "each marker in turn";
}

TEST(MotionYardWorld, TheGroupGathersItsTwoMembersAsPeers) {
  YardRun run;
  ShapePartActorB* group = nullptr;
  run.game.test.world().ForEachActor([&](Actor* actor) {
    if (!group) group = CastObject<ShapePartActorB>(actor);
  });
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Members.size(), 2u);
  for (const auto& member : group->Members) {
    ASSERT_NE(member.Get(), nullptr);
    auto* motion = CastObject<CustomMotionComponent>(member->GetCharacterMovement());
    ASSERT_NE(motion, nullptr);
    // With two members, one peer each means that a member is not listed as its own peer.
    EXPECT_EQ(motion->Peers.size(), 1u) << "each keeps apart from the other";
  }
}

TEST(MotionYardWorld, TheCrateFloatsInTheSurfaceBand) {
  YardRun run;
  TunedComponentB* floating = nullptr;
  run.game.test.world().ForEachActor([&](Actor* actor) {
    if (!floating && actor->GetName() == NameValue("FloatingCrate"))
      floating = CastObject<TunedComponentB>(actor->FirstComponentOfClass(TunedComponentB::StaticClass()));
  });
  ASSERT_NE(floating, nullptr);
  // Two seconds to settle before measuring, so the drop from the placed height does not count
  // towards the extremes.
  run.game.test.Tick(0.05f, 40);
  ASSERT_NE(floating->PhysicsPart.Get(), nullptr);
  EXPECT_TRUE(floating->PhysicsPart->IsSimulatingPhysics());
  EXPECT_EQ(floating->HalfHeight, 50.0f);
  // The starting extremes lie far outside any expected depth, so the first sample replaces both.
  float lowest = 1e9f, highest = -1e9f;
  // The extremes are taken over 20 s of frames, not from a single reading, because a bobbing crate
  // could be inside the band at one moment and leave it at the next.
  for (int frame = 0; frame < 400; ++frame) {
    run.game.test.Tick(0.05f);
    lowest = std::min(lowest, floating->GetDepth());
    highest = std::max(highest, floating->GetDepth());
  }
  EXPECT_GT(lowest, -100.0f) << "it neither flies off";
  EXPECT_LT(highest, 200.0f) << "nor sinks";
}

TEST(MotionYardWorld, TheDecalAreaScattersWhileThePlayerIsInIt) {
  YardRun run;
  EXPECT_TRUE(run.game.test.problems.empty()) << testing::PrintToString(run.game.test.problems);
  TwoPartTunedActor* area = nullptr;
  run.game.test.world().ForEachActor([&](Actor* actor) {
    if (!area) area = CastObject<TwoPartTunedActor>(actor);
  });
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->DecalMaterials.Num(), 1);
  EXPECT_NE(area->DecalMaterials[0].Get(), nullptr);
  EXPECT_EQ(area->Active, 0);
  // Moves the hero to the area's own position, wherever the level has placed it. Two frames are
  // then enough for the entry to be noticed, and likewise for the exit.
  run.hero->SetLocation(area->GetLocation(), false, nullptr, true);
  run.game.test.Tick(0.05f, 2);
  EXPECT_EQ(area->Active, 1) << "the player's character entered";
  run.hero->SetLocation(Vector3(-3500, 0, 100), false, nullptr, true);
  run.game.test.Tick(0.05f, 2);
  EXPECT_EQ(area->Active, 0) << "and left";
}

TEST(MotionYardWorld, ThePursuerChasesTheCharacterThatTouchesItAndTurnsBackWhenItIsFar) {
  YardRun run;
  OverlapHandlerSubclass* pursuer = nullptr;
  run.game.test.world().ForEachActor([&](Actor* actor) {
    if (!pursuer) pursuer = CastObject<OverlapHandlerSubclass>(actor);
  });
  ASSERT_NE(pursuer, nullptr);
  // Spawned 120 units from the pursuer, so contact is made without any walking. The test can then
  // expect state 3 after two frames.
  auto* player = run.game.test.SpawnAt<PlayerCharacterMain>(pursuer->GetLocation() + Vector3(120, 0, 0));
  player->autoPossessAi = 0;
  run.game.test.Tick(0.05f, 2);
  EXPECT_EQ(pursuer->State, 3) << "touched, then near: it attacks";
  // At 1500 units the pursuit is given up: the state goes from 3 to 4, and the trail must hold at
  // least one point to go back along.
  player->SetLocation(pursuer->GetLocation() + Vector3(1500, 0, 0), false, nullptr, true);
  run.game.test.Tick(0.05f, 2);
  EXPECT_EQ(pursuer->State, 4);
  EXPECT_GE(pursuer->Trail.Num(), 1);
}

TEST(MotionYardWorld, ThePursuerWalksToItsPostIsStaggeredThereAndThenTurnsBack) {
  YardRun run;
  OverlapHandlerSubclass* pursuer = nullptr;
  run.game.test.world().ForEachActor([&](Actor* actor) {
    if (!pursuer) pursuer = CastObject<OverlapHandlerSubclass>(actor);
  });
  ASSERT_NE(pursuer, nullptr);
  ASSERT_NE(pursuer->Mover.CurrentWaypoint.Get(), nullptr) << "the level names its post";
  // State 1 lasts while it walks to its post. The loop leaves on the first other state or after 10
  // s, and the next check makes sure that this state is 5.
  for (int i = 0; i < 200 && pursuer->State == 1; ++i) run.game.test.Tick(0.05f);
  EXPECT_EQ(pursuer->State, 5) << "staggered at the post";
  // 22 frames of 0.05 s are 1.1 s, which must outlast the stagger. No character is near, so state
  // 5 gives way to 4 and not to an attack.
  run.game.test.Tick(0.05f, 22);
  EXPECT_EQ(pursuer->State, 4) << "the stagger ended; with no one to pursue it turns back";
  EXPECT_GE(pursuer->Trail.Num(), 1);
}

namespace {
// Returns the first actor that has both the name and the type. An actor with the right name but
// another class leaves the result null and the search goes on, so callers must check for null.
template <class T>
T* FindNamed(World& world, const char* name) {
  T* found = nullptr;
  world.ForEachActor([&](Actor* actor) {
    if (!found && actor->GetName() == NameValue(name)) found = CastObject<T>(actor);
  });
  return found;
}
}  // namespace

TEST(MotionYardWorld, TheShooterChargesItsShotLetsItFlyAndItHitsTheCharacterAhead) {
  YardRun run;
  World& world = run.game.test.world();
  auto* shooter = FindNamed<GameCharacter>(world, "Shooter");
  auto* target = FindNamed<GameCharacter>(world, "Holdee");
  ASSERT_NE(shooter, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(shooter->StartNumberedStatus(1));
  auto* shot = CastObject<ChargedShotActor>(shooter->GaugeActor.Get());
  ASSERT_NE(shot, nullptr) << "the class's gauge is the charged shot";
  // 70 frames of 0.05 s are 3.5 s, a little more than the 3 s charge, so rounding in the frame
  // sums cannot leave the shot one stage short.
  run.game.test.Tick(0.05f, 70);
  EXPECT_EQ(shot->GetStage(), 5) << "charged over 3 s";
  const float before = target->Health;
  // Ending the status is what lets the shot go: it must be moving right after this call, before
  // another frame has run.
  ASSERT_TRUE(shooter->EndNumberedStatus(1));
  EXPECT_TRUE(shot->IsMoving());
  // The shot is destroyed when its flight ends, so the loop watches a weak pointer; the raw one
  // must not be used after this. The limit is 10 s.
  WeakObjectPtr<ChargedShotActor> weak(shot);
  for (int i = 0; i < 200 && weak; ++i) run.game.test.Tick(0.05f);
  EXPECT_LT(target->Health, before) << "the shot went through the character ahead";
  EXPECT_FALSE(weak) << "its flight ended";
}

TEST(MotionYardWorld, TheHolderWalksItsTrailToTheHoldeeAndTheEncounterDecides) {
  YardRun run;
  World& world = run.game.test.world();
  auto* holder = FindNamed<UntargetedPlayerCharacter>(world, "Holder");
  auto* holdee = FindNamed<GameCharacter>(world, "Holdee");
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holdee, nullptr);
  // Control passes from the fixture's hero to the level's own holder before the hold is tried.
  run.game.control->Possess(holder);
  ASSERT_TRUE(holder->TryHoldCharacter(holdee));
  // Up to 10 s at 60 frames a second for the walk along the trail. The link actor appears when the
  // two meet, so its presence ends the wait.
  for (int i = 0; i < 600 && !holder->LinkActor; ++i) run.game.test.Tick(1.0f / 60.0f);
  TunedActorB* link = holder->LinkActor.Get();
  ASSERT_NE(link, nullptr) << "the class's link actor meets it at the trail's end";
  EXPECT_TRUE(holdee->IsCaught);
  // The encounter has up to 25 s to be decided. The link actor going away ends the loop, and the
  // hold must then be over too.
  for (int i = 0; i < 60 * 25 && holder->LinkActor; ++i) run.game.test.Tick(1.0f / 60.0f);
  EXPECT_FALSE(holder->HoldRunning) << "the encounter's outcome ended the hold";
}

TEST(MotionYardWorld, ThePaintBoardTakesPaintOnItsFace) {
  YardRun run;
  World& world = run.game.test.world();
  Actor* board = FindNamed<Actor>(world, "PaintBoard");
  ASSERT_NE(board, nullptr);
  auto* canvas = board->FirstComponentOfClass<TunedComponentC>();
  ASSERT_NE(canvas, nullptr);
  // Its -x face at x = -10 from the board: the middle of the face is the canvas's middle.
  canvas->PaintAtTrace(Vector3(-500, -4000, 200), Vector3(0, -4000, 200), true);
  // The trace along y = -4000 has to meet the board exactly once. The paint is recorded as a point
  // at this stage, and the canvas is read after the next frame.
  ASSERT_EQ(canvas->PaintPoints.Num(), 1);
  run.game.test.Tick(0.05f);
  ASSERT_TRUE(canvas->Canvas);
  // Texel (256, 256) is the canvas's middle, where the trace met the face, so an alpha above 0
  // there shows that the paint landed where it was aimed.
  EXPECT_GT(canvas->Canvas->ReadTexel(256, 256).A, 0);
  EXPECT_EQ(canvas->PaintableParts.Num(), 1) << "the board's material takes the canvas";
}
