// The custom motion's steering: arrival, the two separations, the feelers and the sweep, the
// five-term step's limits, and the steered figure's modes and matches.
#include <gtest/gtest.h>

#include "game/characters/CustomMotionComponent.h"
#include "game/characters/CustomMotionFigure.h"
#include "game/state/OutsideBaseActorS.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// The figure is spawned after play has begun, without a match class, so it starts with no matches
// and a test supplies markers, targets and flags itself.
struct CustomMotionSteeringTest : testing::Test {
  static constexpr float kStep = 1.0f / 60.0f;
  PhysicsTestLevel test;
  CustomMotionFigure* figure = nullptr;
  CustomMotionComponent* motion = nullptr;
  void SetUp() override {
    test.AddFloor();
    test.BeginPlay();
    figure = test.SpawnAt<CustomMotionFigure>({0, 0, 150});
    motion = figure->GetMotionComponent();
    ASSERT_NE(motion, nullptr);
    motion->SteeringActive = 0;  // each test drives the operations itself
  }
  // An unkeyed marker serves as a plain neighbour or target; a keyed one carries this figure's own
  // key, as a gathered match would.
  Actor* Marker(const Vector3& at, bool keyed = true) {
    auto* marker = test.SpawnAt<OutsideBaseActorS>(at);
    if (keyed) marker->Key = figure->FigureKey;
    return marker;
  }
};

TEST_F(CustomMotionSteeringTest, ArrivalStopsAtTheStopDistanceAndRunsFullFromTheSlowingRadius) {
  motion->MaxSpeed = 600.0f;
  motion->SlowingRadius = 300.0f;
  struct Case {
    float distance;
    float speed;
  };
  // The stop distance is 10: from there the arrival slows linearly over the slowing radius.
  const Case cases[] = {{0.0f, 0.0f}, {5.0f, 0.0f}, {10.0f, 0.0f}, {160.0f, 300.0f}, {300.0f, 600.0f}, {900.0f, 600.0f}};
  for (const Case& c : cases) {
    // At 160 the arrival is 150 past the stop distance, so 600 x 150 / 300 gives 300. At 300 the
    // slowing radius is reached and the full 600 applies, not the 580 that the slope would give.
    const Vector3 v = motion->ArriveVector(figure->GetLocation() + Vector3(c.distance, 0.0f, 0.0f));
    EXPECT_NEAR(v.x, c.speed, 1e-3f) << c.distance;
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
  }
}

TEST_F(CustomMotionSteeringTest, SeparationByHeadingCountsWhatIsAheadOrNear) {
  // The velocity supplies the heading: along +x, so a negative x offset is behind and a positive
  // one ahead.
  motion->velocity = Vector3(100.0f, 0.0f, 0.0f);
  EXPECT_EQ(motion->SeparationVector({}), Vector3::Zero());
  Actor* behind = Marker(figure->GetLocation() + Vector3(-400.0f, 0.0f, 0.0f), false);
  Actor* nearBehind = Marker(figure->GetLocation() + Vector3(-50.0f, 10.0f, 0.0f), false);
  Actor* ahead = Marker(figure->GetLocation() + Vector3(200.0f, 20.0f, 0.0f), false);
  // The null entry is skipped, so a list may hold neighbours that are already gone.
  EXPECT_EQ(motion->SeparationVector({behind, nullptr}), Vector3::Zero()) << "behind and far";
  EXPECT_NE(motion->SeparationVector({nearBehind}), Vector3::Zero()) << "near counts even behind";
  const Vector3 away = motion->SeparationVector({ahead});
  EXPECT_LT(away.x, 0.0f) << "it steers back from what is ahead";
}

TEST_F(CustomMotionSteeringTest, TheRadiusSeparationIgnoresTheFarAndTheSamePlace) {
  motion->SeparationRadius = 200.0f;
  Actor* far = Marker(figure->GetLocation() + Vector3(250.0f, 0.0f, 0.0f), false);
  // A neighbour at the figure's own place gives no direction to steer away in, so it must be left
  // out, not normalised from a zero vector.
  Actor* same = Marker(figure->GetLocation(), false);
  Actor* near = Marker(figure->GetLocation() + Vector3(100.0f, 0.0f, 0.0f), false);
  // 250 is beyond the radius of 200. In the last check below it is listed next to the near one and
  // must not change the sum.
  EXPECT_EQ(motion->Separate({far}), Vector3::Zero());
  EXPECT_EQ(motion->Separate({same}), Vector3::Zero()) << "a neighbour at the same place adds nothing";
  // 1 x 2 x (1 - 100 / 200)^2 away from it.
  EXPECT_NEAR(motion->Separate({near, far}).x, -0.5f, 1e-4f);
}

TEST_F(CustomMotionSteeringTest, AvoidanceNeedsSpeedAndTheSweepFindsItsShapeFirst) {
  test.AddBox(figure->GetLocation() + Vector3(150.0f, 0.0f, 0.0f), Vector3(20.0f, 300.0f, 300.0f));
  motion->velocity = Vector3(300.0f, 0.0f, 0.0f);
  // Set apart from the velocity, which stays at 300: the avoidance judges the minimum by this
  // field, so a test that sets only the velocity proves nothing.
  motion->CurrentSpeed = 1.0f;
  EXPECT_EQ(motion->FeelerAvoidanceVector(), Vector3::Zero()) << "below the minimum speed";
  motion->CurrentSpeed = 300.0f;
  // The order of these calls matters: the first one returns zero even with the wall ahead, and
  // only from the second on does the sweep report it.
  EXPECT_EQ(motion->SweepAvoidanceVector(), Vector3::Zero()) << "the first call only finds the probe shape";
  EXPECT_LT(motion->SweepAvoidanceVector().x, 0.0f);
  EXPECT_LT(motion->FeelerAvoidanceVector().x, 0.0f) << "the wall ahead pushes back";
  motion->CurrentSpeed = 1.0f;
  // The shape is already found by now, so this zero comes from the low speed alone.
  EXPECT_EQ(motion->SweepAvoidanceVector(), Vector3::Zero());
}

TEST_F(CustomMotionSteeringTest, TheStepLimitsTheForceAndTheSpeed) {
  Actor* target = Marker(figure->GetLocation() + Vector3(1000.0f, 0.0f, 0.0f), false);
  motion->SteeringActive = 1;
  motion->SeekEnabled = 1;
  // The target is 1000 away, so the wanted force is well above the limit and the cap of 50 is what
  // gets measured.
  motion->SeekTarget = target;
  motion->SpeedScale = 1.0f;
  motion->MaxForce = 50.0f;
  motion->UpdateSteering(kStep);
  EXPECT_NEAR(motion->SteeringForce.Length(), 50.0f, 1e-3f);
  EXPECT_LE(motion->velocity.Length(), 50.0f + 1e-3f);
  // The squared speed is stored by the step and has to match the velocity after limiting, not
  // before.
  EXPECT_NEAR(motion->SpeedSquared, motion->velocity.LengthSquared(), 1e-3f);
  motion->MaxForce = 0.00005f;
  // Set to zero first, so that a velocity of zero afterwards shows that no force at all was added.
  motion->velocity = Vector3::Zero();
  motion->UpdateSteering(kStep);
  EXPECT_EQ(motion->SteeringForce, Vector3::Zero()) << "no force below the least limit";
  EXPECT_EQ(motion->velocity, Vector3::Zero());
  // Callers have to set both flags again before every step in which they want them, since the step
  // clears them.
  motion->UseSteerPoint = 1;
  motion->UseFaceRotation = 1;
  motion->UpdateSteering(kStep);
  EXPECT_EQ(motion->UseSteerPoint, 0) << "both last one step";
  EXPECT_EQ(motion->UseFaceRotation, 0);
}

TEST_F(CustomMotionSteeringTest, TheModesSetTheSpeedScale) {
  struct Case {
    uint8_t mode;
    float scale;
    uint8_t seek;
  };
  // Modes 0 and 1 run at 0.9, mode 2 at 0.2, and mode 3 stops the motion with a scale of 0.
  const Case cases[] = {{0, 0.9f, 0}, {1, 0.9f, 1}, {2, 0.2f, 0}, {3, 0.0f, 0}};
  for (const Case& c : cases) {
    // Given its expected value before the mode is set, so the check after it shows that the mode
    // leaves that value standing.
    motion->SeekEnabled = c.seek;
    figure->SetMotionMode(c.mode);
    EXPECT_EQ(motion->SpeedScale, c.scale) << int(c.mode);
    EXPECT_EQ(motion->SeekEnabled, c.seek) << int(c.mode);
    EXPECT_EQ(figure->MotionMode, c.mode);
  }
  // None of the modes above sets 0.5, so finding it unchanged shows that mode 7 did not touch the
  // scale.
  motion->SpeedScale = 0.5f;
  figure->SetMotionMode(7);
  EXPECT_EQ(figure->MotionMode, 7);
  // Mode 3 was the last row of the table, so it is the one remembered.
  EXPECT_EQ(figure->PreviousMotionMode, 3);
  EXPECT_EQ(motion->SpeedScale, 0.5f) << "only the two mode bytes change";
}

TEST_F(CustomMotionSteeringTest, NextMatchKeepsOneMatchAndFollowsLinksFirst) {
  // With no matches there is nothing to go to, and callers have to expect null.
  EXPECT_EQ(figure->NextMatch(), nullptr);
  Actor* only = Marker({500, 0, 150});
  // A list of one wraps to itself, so the figure keeps its match and does not end with null.
  figure->Matches = {only};
  EXPECT_EQ(figure->NextMatch(), only);
  EXPECT_EQ(figure->NextMatch(), only);
  auto* a = CastObject<OutsideBaseActorS>(Marker({0, 500, 150}));
  Actor* linked = Marker({0, 900, 150});
  Actor* b = Marker({0, -500, 150});
  // The linked marker is deliberately left out of the list, so reaching it can only be due to the
  // link.
  a->NextLink = linked;
  figure->Matches = {a, b};
  // Without a current match the walk starts at the front of the list.
  figure->CurrentMatch = nullptr;
  EXPECT_EQ(figure->NextMatch(), a);
  EXPECT_EQ(figure->NextMatch(), linked) << "the link first";
  EXPECT_EQ(figure->NextMatch(), a) << "not in the list: the list starts again";
  // The last in the list and without a link of its own, so the next step has to wrap round to the
  // first.
  figure->CurrentMatch = b;
  EXPECT_EQ(figure->NextMatch(), a) << "the list wraps";
}

TEST_F(CustomMotionSteeringTest, TheChaseStopsInsideTheRangeButKeepsFacingTheTarget) {
  // 50 away to the side, inside the range of 100 set below, so the figure need not move but has to
  // turn from 0 to 90.
  Actor* tracked = Marker(figure->GetLocation() + Vector3(0.0f, 50.0f, 0.0f), false);
  figure->TrackedActor = tracked;
  figure->TrackRange = 100.0f;
  figure->SetMotionMode(2);
  // The fixture switched the steering off; the full tick needs it on for the turn toward the
  // target.
  motion->SteeringActive = 1;
  test.Tick(kStep, 90);
  // Mode 2 alone would give 0.2, so the zero shows that being in range took the speed away during
  // the ticks.
  EXPECT_EQ(motion->SpeedScale, 0.0f);
  EXPECT_EQ(motion->SeekEnabled, 0);
  EXPECT_NEAR(figure->GetRotation().yaw, 90.0f, 5.0f) << "turned toward the target";
}

// Uses its own level, not the fixture, because markers and match class must be in place before
// play begins.
TEST(CustomMotionFigureTest, AFigureGathersItsKeyedMarkersAndFollowsThem) {
  PhysicsTestLevel yard;
  yard.AddFloor();
  auto marker = [&yard](const Vector3& at, bool keyed) {
    auto* m = yard.SpawnAt<OutsideBaseActorS>(at);
    if (keyed) m->Key = CustomMotionFigure::DefaultFigureKey();
    return m;
  };
  Actor* first = marker({400, 0, 150}, true);
  Actor* second = marker({400, 400, 150}, true);
  marker({-400, 0, 150}, false);  // not its key
  auto* steered = yard.SpawnAt<CustomMotionFigure>({0, 0, 150});
  auto* unmatched = yard.SpawnAt<CustomMotionFigure>({0, -400, 150});
  steered->MatchClass = OutsideBaseActorS::StaticClass();
  yard.BeginPlay();
  EXPECT_TRUE(unmatched->Matches.empty()) << "without a match class it gathers nothing";
  ASSERT_EQ(steered->Matches.size(), 2u);
  // A figure that found matches starts in mode 1 with the first of them as its current match,
  // without a call from the test.
  EXPECT_EQ(steered->MotionMode, 1);
  EXPECT_EQ(steered->CurrentMatch.Get(), first);
  bool reachedFirst = false;
  // At most 900 steps, or 15 seconds; the loop ends as soon as the second marker becomes the
  // current match.
  for (int frame = 0; frame < 900 && !reachedFirst; ++frame) {
    yard.Tick(1.0f / 60.0f);
    reachedFirst = steered->CurrentMatch.Get() == second;
  }
  EXPECT_TRUE(reachedFirst) << "it reached the first and went on to the second";
}

}  // namespace
