// The guide path from the player's eye to the level's counter target, and the view lists.
#include <gtest/gtest.h>

#include "game/central/RunGuide.h"
#include "game/central/RunRules.h"
#include "game/characters/GameCharacter.h"
#include "game/central/RunCourse.h"
#include "game/library/CounterActorBase.h"
#include "game/library/DualCounterItem.h"
#include "game/library/LabelledGameActor.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/game/central/MarkerActors.h"

namespace {

// Places a possessed character and rules with an active run in a world, then builds the guide path
// and the view lists from actors spawned around it. The path needs an active run and a target in
// the second view list, and it starts from the eye of the possessed character. For the counter,
// the display must be set on the rules before targets are collected, and the update then carries
// their number to the display. The members are built in the order they are declared, so the world
// has to stay first.
struct GuideFixture {
  LocalControlWorld w;
  RunRules* rules = w.test.Spawn<RunRules>();
  GameCharacter* character = w.test.SpawnAt<GameCharacter>(Vector3{0.0f, 0.0f, 100.0f});
  GuideFixture() {
    w.control->Possess(character);
    rules->RunActive = 1;
  }
  Actor* Target(const Vector3& at) { return SpawnMarker(w.test, at); }
};

TEST(RunGuideTest, NoRunOrNoTargetGivesNoPath) {
  GuideFixture f;
  DynamicArray<Vector3> points;
  // A point left from before, so an empty result shows that the call clears the list even when it
  // finds no path.
  points.Add(Vector3{1.0f, 1.0f, 1.0f});
  BuildGuidePath(f.rules, points);
  EXPECT_TRUE(points.IsEmpty()) << "no counter target and no display";
  // A target is now present, so only the ended run can keep the path empty.
  f.rules->ViewLists[1].Add(f.Target(Vector3{500.0f, 0.0f, 100.0f}));
  f.rules->RunActive = 0;
  BuildGuidePath(f.rules, points);
  EXPECT_TRUE(points.IsEmpty()) << "outside a run";
  BuildGuidePath(nullptr, points);
  EXPECT_TRUE(points.IsEmpty());
}

TEST(RunGuideTest, WithoutANavigationPathTheNearestTargetIsTheLastPointAfterThePointAhead) {
  GuideFixture f;
  Actor* far = f.Target(Vector3{3000.0f, 0.0f, 100.0f});
  Actor* near = f.Target(Vector3{500.0f, 0.0f, 100.0f});
  // The far target is added first, so picking the first entry instead of the nearest would fail.
  // The nulls stand between the targets and at the end: of four entries, two remain.
  f.rules->ViewLists[1].Add(far);
  f.rules->ViewLists[1].Add(nullptr);
  f.rules->ViewLists[1].Add(near);
  f.rules->ViewLists[1].Add(nullptr);
  DynamicArray<Vector3> points;
  BuildGuidePath(f.rules, points);
  EXPECT_EQ(f.rules->ViewLists[1].Num(), 2) << "the scan removes the null entries";
  ASSERT_EQ(points.Num(), 2);
  // Index 0 holds the target and index 1 the point ahead of the eye, so the list runs from the
  // target back to the player.
  EXPECT_EQ(points[0], (Vector3{500.0f, 0.0f, 100.0f + kGuideExtentA})) << "the target, raised";
  const Vector3 eye = f.character->GetViewPointTransform().GetLocation();
  EXPECT_NEAR(Vector3::Distance(points[1], eye), kGuideAheadDistance, 0.01f) << "the point ahead of the eye";
}

TEST(RunGuideTest, ViewListsHoldTheCharactersAndTheCounterActors) {
  GuideFixture f;
  auto* counter = f.w.test.SpawnAt<CounterActorBase>(Vector3{});
  FillViewLists(f.rules);
  EXPECT_TRUE(f.rules->ClearViewLists);
  ASSERT_EQ(f.rules->ViewLists[0].Num(), 1);
  EXPECT_EQ(f.rules->ViewLists[0][0], counter);
  // The expected number follows the same exemption test, so the case holds whether or not this
  // character is exempt.
  EXPECT_EQ(f.rules->ViewLists[2].Num(), IsNotExemptCharacter(f.character) ? 1 : 0);
}

TEST(RunGuideTest, ADualCounterDisplayCountsTheLabelledPartsAndFillsOnUpdate) {
  GuideFixture f;
  f.w.test.SpawnAt<LabelledGameActor>(Vector3{});
  f.w.test.SpawnAt<LabelledGameActor>(Vector3{});
  auto* display = f.w.test.SpawnAt<DualCounterItem>(Vector3{});
  f.rules->ViewLists[1].Add(display);
  // Collecting without a display empties the list, including the entry added by hand above.
  CollectCounterTargets(f.rules);
  EXPECT_TRUE(f.rules->ViewLists[1].IsEmpty()) << "no display: no targets";
  f.rules->LevelCounterDisplay = display;
  // A maximum of 5 is asked for but only two labelled parts exist, so it becomes 2.
  display->RaiseEventIntA(5);
  EXPECT_EQ(display->GetSecondCounterMax(), 2) << "at most the labelled parts";
  CollectCounterTargets(f.rules);
  EXPECT_EQ(f.rules->ViewLists[1].Num(), 2);
  UpdateLevelCounterDisplay(f.rules);
  EXPECT_EQ(display->UseCount, 2);
  // Two collected targets bring the counter to its maximum of 2, which raises the filled event
  // once.
  EXPECT_EQ(display->FilledEvents, 1);
  display->AddToSecondCounter(5);
  EXPECT_EQ(display->UseCount, 2) << "never past the maximum";
  EXPECT_EQ(display->FilledEvents, 1) << "an unchanged counter raises nothing";
  // 2 - 9 would be -7; the counter stops at 0.
  display->AddToSecondCounter(-9);
  EXPECT_EQ(display->UseCount, 0);
  display->RaiseEventIntA(0);
  EXPECT_EQ(display->GetSecondCounterMax(), 2) << "a value of 0 keeps the maximum";
}

}  // namespace
