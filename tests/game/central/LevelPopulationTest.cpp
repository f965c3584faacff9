// Population of a laid-out level: the level's actors sorted by tag, start places fitted to the
// ground, switched candidates, spawn points served from the row's groups, optional spawns, the
// debug unlock.
#include <gtest/gtest.h>

#include <vector>

#include "game/central/LevelPopulation.h"
#include "game/library/BaseForCounterPartActor.h"
#include "game/library/CounterActorBase.h"
#include "game/library/SpawnPools.h"
#include "game/library/SpawnPlan.h"
#include "runtime/platform/Random.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/central/MarkerActors.h"
#include "tests/game/screens/EffectRulesFixture.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Counts its SwitchOn calls, so a candidate that is drawn twice shows up as 2.
class TestSwitch : public ObjectBase, public SwitchableActorInfo {
  GW_CLASS(TestSwitch, ObjectBase)

 public:
  int32_t switched = 0;
  void SwitchOn() override { ++switched; }
};

TEST(LevelPopulationTest, SwitchesTheRowsCountOfDistinctCandidatesAndNeverMoreThanThereAre) {
  // Two is fewer than the three candidates and ten is more, while the cap of 10 limits neither.
  // Each pass needs a fresh fixture because the call empties the candidate list.
  for (int32_t wanted : {2, 10}) {
    EffectRulesFixture f;
    f.row->SwitchBase = wanted;
    f.row->SwitchCap = 10;
    TestSwitch* switches[3];
    for (TestSwitch*& s : switches) {
      s = CreateObject<TestSwitch>(f.rules);
      f.rules->SwitchCandidates.Add(s);
    }
    SwitchRandomCandidates(f.rules);
    const int32_t expected = std::min(wanted, 3);
    EXPECT_EQ(f.rules->SwitchedCount, expected);
    int32_t total = 0;
    for (TestSwitch* s : switches) {
      // At most one switch each, together with the total checked below, proves that the switched
      // candidates are distinct.
      EXPECT_LE(s->switched, 1) << "never twice the same candidate";
      total += s->switched;
    }
    EXPECT_EQ(total, expected);
    // The list is emptied even when only two of the three candidates were switched.
    EXPECT_TRUE(f.rules->SwitchCandidates.IsEmpty());
  }
}

TEST(LevelPopulationTest, SpawnGroupCopiesGrowWithTheCounterUpToACap) {
  struct Case {
    int32_t cap, base;
    float weight;
    int32_t counter, expected;
  } cases[] = {
      {0, 1, 1.0f, 0, 1},   {0, 1, 1.0f, 10, 6},  {0, 1, 1.0f, 100, 51},  // no cap: no bound
      {2, 1, 1.0f, 100, 2}, {2, 1, 1.0f, 0, 1},                          // never above the cap
      {0, -3, 0.0f, 5, 0},                                               // nothing below 1
  };
  // At weight 1 the uncapped cases fit the base plus half the counter: 1 + 10 / 2 = 6 and 1 + 100
  // / 2 = 51. A cap of 2 cuts that 51 to 2 but leaves a 1 alone, and a base of -3 gives 0 copies,
  // not a negative number.
  for (const Case& c : cases) {
    SpawnGroup group;
    group.Cap = c.cap;
    group.Base = c.base;
    group.LevelWeight = c.weight;
    EXPECT_EQ(SpawnGroupCopies(group, c.counter), c.expected) << "cap " << c.cap << " counter " << c.counter;
  }
}

// Hangs a SpawnPools object on the rules before a test adds groups, plans and points by hand. The
// points go straight into the rules' list, so PlaceSpawns can run without CollectLevelActors.
struct SpawnFixture : EffectRulesFixture {
  SpawnPools* pools = CreateObject<SpawnPools>(rules);
  SpawnFixture() {
    rules->SpawnPools = pools;
    row->RoundedBase = 3;  // with no pieces and counter 0: three spawns at least
  }
  // A plan without a class names no actor to make, which is enough for tests that only count the
  // spawns made at the points.
  SpawnPlan* Plan(bool marked = false, ClassRecord* cls = nullptr) {
    auto* plan = CreateObject<SpawnPlan>(pools);
    plan->Marked = marked;
    plan->ActorClass = cls;
    return plan;
  }
  // Groups go into Lists[0], the list that PickWeightedPlan reads for row 1. The base decides how
  // many copies the pool gets, while pickWeight counts only in the weighted draw, so a test can
  // exercise either one alone.
  SpawnGroup& Group(SpawnPlan* plan, int32_t base, float pickWeight = 1.0f) {
    SpawnGroup& group = pools->Lists[0][pools->Lists[0].AddDefaulted()];
    group.Plans.Add(plan);
    group.Base = base;
    group.PickWeight = pickWeight;
    return group;
  }
  std::vector<CounterActorBase*> Points(int count, const char* tag) {
    std::vector<CounterActorBase*> points;
    for (int i = 0; i < count; ++i) {
      auto* point = world.SpawnAt<CounterActorBase>(Vector3{});
      point->tags.Add(NameValue(tag));
      rules->SpawnPoints.Add(point);
      points.push_back(point);
    }
    return points;
  }
  static int32_t Made(const std::vector<CounterActorBase*>& points) {
    int32_t made = 0;
    for (CounterActorBase* point : points) made += point->SpawnsMade;
    return made;
  }
};

TEST(LevelPopulationTest, WithAnEmptyPoolEverySpawnIsDrawnByWeightAndNoPointServesTwice) {
  SpawnFixture f;
  // A base of 0 puts no copies in the pool, so all three spawns have to come from the weighted
  // draw.
  f.Group(f.Plan(false, Actor::StaticClass()), 0);
  auto points = f.Points(5, kSpawnTag);
  // Taken after the points are spawned, so the later difference holds only what PlaceSpawns made.
  const int32_t actorsBefore = static_cast<int32_t>(f.world.world().GetActorCount());
  // A fixed seed makes the random choice of plans and points the same on every run.
  PlatformSrand(4);
  PlaceSpawns(f.rules);
  EXPECT_EQ(f.rules->GetPlacedSpawns(), 3) << "RowRoundedValue, though the pool is empty";
  EXPECT_EQ(SpawnFixture::Made(points), 3);
  // Three spawns with at most one at each point means that three different points served.
  for (CounterActorBase* point : points) EXPECT_LE(point->SpawnsMade, 1);
  EXPECT_EQ(static_cast<int32_t>(f.world.world().GetActorCount()), actorsBefore + 3) << "the plan's actors are made";
  // The two points that were not needed are removed as well.
  EXPECT_TRUE(f.rules->SpawnPoints.IsEmpty());
}

TEST(LevelPopulationTest, SpawnsBeyondThePointsAreDroppedAndMarkedPlansTakeOnlyMarkedPoints) {
  {
    SpawnFixture f;
    f.Group(f.Plan(), 6);  // six copies in the pool
    auto points = f.Points(2, kSpawnTag);
    PlaceSpawns(f.rules);
    // The pool's six copies outnumber the two points, and a point serves once, so the count stops
    // at 2.
    EXPECT_EQ(f.rules->GetPlacedSpawns(), 2);
    EXPECT_EQ(SpawnFixture::Made(points), 2);
  }
  {
    SpawnFixture f;
    f.Group(f.Plan(true), 2);
    auto plain = f.Points(3, kSpawnTag);
    auto marked = f.Points(1, kMarkedSpawnTag);
    // Only one of the four points carries the marked tag. Once it is taken, further marked spawns
    // are dropped rather than moved to a plain point, and they are not counted either.
    PlaceSpawns(f.rules);
    EXPECT_EQ(SpawnFixture::Made(marked), 1);
    EXPECT_EQ(SpawnFixture::Made(plain), 0) << "a marked plan never takes a plain point";
    EXPECT_EQ(f.rules->GetPlacedSpawns(), 1);
  }
  {
    SpawnFixture f;  // no pools at all: nothing to draw, nothing made
    f.rules->SpawnPools = nullptr;
    auto points = f.Points(4, kSpawnTag);
    PlaceSpawns(f.rules);
    EXPECT_EQ(f.rules->GetPlacedSpawns(), 3) << "a spawn of no plan is still counted at its point";
  }
}

TEST(LevelPopulationTest, AWeightedDrawSkipsExcludedGroupsAndNeedsALiveFirstPlan) {
  SpawnFixture f;
  EXPECT_EQ(PickWeightedPlan(f.rules, 1), nullptr) << "no groups";
  EXPECT_EQ(PickWeightedPlan(f.rules, 5), nullptr) << "no such row";
  SpawnPlan* only = f.Plan();
  f.Group(only, 0);
  EXPECT_EQ(PickWeightedPlan(f.rules, 1), only);
  SpawnPlan* excluded = f.Plan();
  // The excluded group weighs 100 against 1. If exclusion were ignored, twenty draws that all miss
  // it would be next to impossible, so the loop below is a dependable check.
  excluded->Excluded = 1;
  f.Group(excluded, 0, 100.0f);
  SpawnPlan* weightless = f.Plan();
  // A group of weight 0 takes part in the draw but must not be picked.
  f.Group(weightless, 0, 0.0f);
  for (int draw = 0; draw < 20; ++draw) EXPECT_EQ(PickWeightedPlan(f.rules, 1), only);
}

TEST(LevelPopulationTest, LevelActorsAreSortedByClassAndTagAndUnfitStartPlacesHidden) {
  EffectRulesFixture f;
  // Fitting start places to the ground needs a physics scene to search in. One is installed only
  // if the world has none yet.
  if (!PhysicsScene::Find(&f.world.world())) PhysicsScene::Install(f.world.world());
  auto* floor = f.world.Spawn<TestBoxActor>(Transform(Vector3(0.0f, 0.0f, -50.0f)));
  // With a half height of 50 around z = -50, the top of the floor lies at z = 0.
  floor->box->SetBoxExtent(Vector3(2000.0f, 2000.0f, 50.0f));
  floor->box->SetCollisionProfileName(NameValue("BlockAll"));
  // Returns the pointer in its own type, so the callers keep a CounterActorBase and can read its
  // fields later.
  auto tagged = [&](auto* actor, const char* tag) {
    actor->tags.Add(NameValue(tag));
    return actor;
  };
  auto place = [&](float z, const char* tag) { return SpawnMarker(f.world, Vector3{0.0f, 0.0f, z}, tag); };
  Actor* onGround = place(100.0f, kGroundStartTag);
  // This marker stands over the same floor but 5000 up, and it is expected to find no ground, so
  // the search downwards has a limited reach.
  Actor* inAir = place(5000.0f, kGroundStartTag);
  Actor* openAboveGround = place(100.0f, kOpenStartTag);
  auto* switchActor = tagged(f.world.SpawnAt<CounterActorBase>(Vector3{}), kSwitchTag);
  auto* spawn = tagged(f.world.SpawnAt<CounterActorBase>(Vector3{}), kSpawnTag);
  auto* optional = tagged(f.world.SpawnAt<CounterActorBase>(Vector3{}), kOptionalSpawnTag);
  tagged(f.world.SpawnAt<CounterActorBase>(Vector3{}), "Other");
  tagged(f.world.SpawnAt<Actor>(Vector3{}), kSpawnTag);  // no counter actor: skipped
  auto* part = f.world.SpawnAt<BaseForCounterPartActor>(Vector3{});
  // Has to run before the two calls below, which work on the lists it fills.
  CollectLevelActors(f.rules);
  // All three markers are collected, fit or not. Unfit ones are hidden later, not left out here.
  EXPECT_EQ(f.rules->StartPlaces.Num(), 3);
  ASSERT_EQ(f.rules->SwitchCandidates.Num(), 1);
  EXPECT_EQ(f.rules->SwitchCandidates[0], switchActor);
  ASSERT_EQ(f.rules->SpawnPoints.Num(), 1);
  EXPECT_EQ(f.rules->SpawnPoints[0], spawn);
  ASSERT_EQ(f.rules->OptionalSpawnPoints.Num(), 1);
  EXPECT_EQ(f.rules->OptionalSpawnPoints[0], optional);
  EXPECT_EQ(f.rules->CounterParts.Num(), 1);

  PrepareStartPlaces(f.rules, f.rules->StartPlaces);
  EXPECT_FALSE(onGround->IsHidden());
  EXPECT_TRUE(inAir->IsHidden()) << "a ground start place with nothing below";
  EXPECT_TRUE(openAboveGround->IsHidden()) << "an open start place with ground below";
  // PrepareStartPlaces also switches each collected counter part once and then clears that list.
  EXPECT_EQ(part->SwitchCount, 1);
  EXPECT_TRUE(f.rules->CounterParts.IsEmpty());

  PlatformSrand(1);
  PlaceOptionalSpawns(f.rules);
  EXPECT_EQ(optional->ActiveByte, 1);
  EXPECT_EQ(optional->TimerFloat, -1.0f);
  // Whether the optional point spawns is left to chance, so the rules' count is compared with what
  // the point itself made. The two fields checked above are set in either case.
  EXPECT_EQ(f.rules->GetSpawnedOptionals(), optional->SpawnsMade);
  EXPECT_TRUE(f.rules->OptionalSpawnPoints.IsEmpty());
}

TEST(LevelPopulationTest, UnlockAllModesRaisesEveryRowToLevel23) {
  EffectRulesFixture f;
  UnlockAllModes(f.rules);
  EXPECT_EQ(f.row->LevelIndex, 23);
  EXPECT_EQ(f.row->FlaggedLevelIndex, 23);
  EXPECT_TRUE(f.row->SeenOnce);
  // Null rules must be accepted without a crash.
  UnlockAllModes(nullptr);
}

}  // namespace
