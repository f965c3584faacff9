/*
 * Tests the path follower alone, with a simple walker in place of a physical character. A request
 * finds a path over the navigation built from the fixture's floors and wall. On ticks the follower
 * then hands a direction to moveInput, which shifts the walker, and the end of the request reaches
 * finishedHandler with its id and result. The tests read the status and the recorded events to
 * show that an accepted request ends in one event, while requests answered at once produce none.
 */
#include "runtime/ai/PathFollowingComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/navigation/NavigationMath.h"
#include "runtime/navigation/WorldNavigation.h"
#include "tests/runtime/navigation/NavigationTestLevel.h"
#include "tests/support/TestWorld.h"

namespace {

// A character stand-in moved straight by the follower's direction at a fixed speed.
class KinematicWalker : public Actor {
  GW_CLASS(KinematicWalker, Actor)
 public:
  // The root is a bare placed component without a collision shape, so it is the path that leads
  // the walker round the wall.
  KinematicWalker() {
    root = CreateDefaultSubobject<PlacedComponent>(NameValue("Root"));
    AssignRootComponent(root);
  }
  PlacedComponent* root = nullptr;
};

struct Finished {
  uint32_t id;
  uint32_t result;
};

// At 600 units a second and 30 ticks a second, one input of unit length moves the walker 20 units.
struct PathFollowingTest : testing::Test {
  static constexpr float kSpeed = 600.0f;
  static constexpr float kStep = 1.0f / 30.0f;
  TestWorld test;
  World& world = test.world();
  Actor* controller = nullptr;
  PathFollowingComponent* follower = nullptr;
  KinematicWalker* walker = nullptr;
  std::vector<Finished> finished;
  // When false, moveInput is still called but does nothing, which imitates a character that is
  // stuck.
  bool walk = true;

  void SetUp() override {
    // A 2000 x 2000 room with a wall across its middle from y = 0 to 1500, and an island floor
    // beyond a gap at x 2200..3000.
    navtest::SpawnFloor(world, 0, 0, 2000, 2000);
    navtest::SpawnBox(world, {950, 0, 0}, {1050, 1500, 300});
    navtest::SpawnFloor(world, 2200, 0, 3000, 2000);
    // Navigation is created after the floors and the wall have been spawned and before play
    // begins, so the paths in the tests reflect that geometry.
    CreateWorldNavigation(&world);
    test.BeginPlay();
    controller = test.Spawn<Actor>();
    follower = controller->CreateComponent<PathFollowingComponent>(NameValue("PathFollowing"));
    follower->RegisterComponent();
    walker = test.SpawnAt<KinematicWalker>({300, 300, 90});
    follower->SetControlledActor(walker);
    follower->moveInput = [this](const Vector3& direction) {
      if (walk) walker->AddOffset(direction * (kSpeed * kStep));
    };
    follower->finishedHandler = [this](uint32_t id, uint32_t result) { finished.push_back({id, result}); };
  }
  // Ticks until the request ends (or the frame budget runs out).
  void RunUntilIdle(int frames = 600) {
    // The default 600 frames are 20 simulated seconds, time for about 12000 units of walking and
    // far more than any route in the room needs.
    for (int i = 0; i < frames && follower->GetStatus() != PathFollowingStatus::Idle; ++i) test.Tick(kStep);
  }
};

}  // namespace

TEST_F(PathFollowingTest, ACharacterOrderedToAPointArrivesAndFiresOneEvent) {
  const Vector3 goal{1500, 300, 0};
  const uint32_t id = follower->RequestMoveTo(goal, 50.0f);
  ASSERT_GE(id, 2u);
  EXPECT_EQ(follower->GetStatusValue(), 3);  // moving: 3, and non-zero
  EXPECT_EQ(follower->GetCurrentRequestId(), id);
  // The straight line at y = 300 hits the wall, which spans y = 0 to 1500, so the path needs at
  // least one corner between its start and its goal.
  ASSERT_GE(follower->GetPathPoints().size(), 3u);  // around the wall's end
  RunUntilIdle();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].id, id);
  EXPECT_EQ(finished[0].result & MoveResult::kSuccess, MoveResult::kSuccess);
  EXPECT_LE(HorizontalDistance(walker->GetLocation(), goal), 50.0f);
  EXPECT_EQ(follower->GetStatusValue(), 0);
  test.Tick(kStep, 10);
  EXPECT_EQ(finished.size(), 1u);
}

TEST_F(PathFollowingTest, RequestsAnswerFailedOrAlreadyThereAtOnceWithoutEvents) {
  // The goal is about 22 units from the walker in the plane, within the radius of 50. The walker's
  // height of 90 does not count, or the answer would be different.
  EXPECT_EQ(follower->RequestMoveTo({320, 310, 0}, 50.0f), PathFollowingComponent::kAlreadyThere);
  // Non-finite goals and radii are refused up front, before any request id is given out.
  EXPECT_EQ(follower->RequestMoveTo({NAN, 0, 0}, 50.0f), PathFollowingComponent::kRequestFailed);
  EXPECT_EQ(follower->RequestMoveTo({500, 500, 0}, INFINITY), PathFollowingComponent::kRequestFailed);
  EXPECT_EQ(follower->RequestMoveToActor(nullptr, 50.0f), PathFollowingComponent::kRequestFailed);
  // Done last because the requests above need a controlled actor to be refused for their own
  // reasons.
  follower->SetControlledActor(nullptr);
  EXPECT_EQ(follower->RequestMoveTo({500, 500, 0}, 50.0f), PathFollowingComponent::kRequestFailed);
  test.Tick(kStep, 3);
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(follower->GetStatus(), PathFollowingStatus::Idle);
}

TEST_F(PathFollowingTest, UnreachableGoalsFailOnceEachAndTheRequestEnds) {
  // Off every floor: the id comes back, the failure follows in the next frame.
  const uint32_t offMesh = follower->RequestMoveTo({5000, 5000, 0}, 50.0f);
  ASSERT_GE(offMesh, 2u);
  // The request waits for the next tick to report its failure, so the caller has the id in hand
  // before the event that carries it.
  EXPECT_EQ(follower->GetStatus(), PathFollowingStatus::Waiting);
  EXPECT_TRUE(finished.empty());
  test.Tick(kStep);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].id, offMesh);
  EXPECT_EQ(finished[0].result & MoveResult::kSuccess, 0u);

  // On the island: the partial path is walked to its end, then the request fails.
  const uint32_t island = follower->RequestMoveTo({2600, 300, 0}, 50.0f);
  ASSERT_GE(island, 2u);
  EXPECT_NE(island, offMesh);
  RunUntilIdle();
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(finished[1].id, island);
  EXPECT_EQ(finished[1].result & MoveResult::kSuccess, 0u);
  // The partial flag tells a walk that ended at the closest reachable place from one that never
  // had a path.
  EXPECT_NE(finished[1].result & MoveResult::kPartial, 0u);
  // The room's floor ends at x = 2000 and the island starts at 2200, so the walker must stop on
  // the near side of the gap.
  EXPECT_LT(walker->GetLocation().x, 2000.0f);

  // Without partial paths it fails in the next frame, without moving.
  MoveRequestFlags strict;
  strict.allowPartialPath = false;
  const Vector3 before = walker->GetLocation();
  ASSERT_GE(follower->RequestMoveTo({2600, 300, 0}, 50.0f, strict), 2u);
  test.Tick(kStep, 5);
  ASSERT_EQ(finished.size(), 3u);
  // Exact equality is intended: not even one step of input may have been given.
  EXPECT_EQ(walker->GetLocation(), before);
}

TEST_F(PathFollowingTest, ABlockedCharacterFailsInsteadOfWalkingForever) {
  walk = false;
  const uint32_t id = follower->RequestMoveTo({1500, 300, 0}, 50.0f);
  RunUntilIdle(200);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].id, id);
  // The whole value is compared, so a blocked move carries no other flag.
  EXPECT_EQ(finished[0].result, MoveResult::kBlocked);
}

TEST_F(PathFollowingTest, WithTheMovementSwitchOffABlockedCharacterKeepsItsRequest) {
  walk = false;
  follower->SetBlockDetection(false);
  follower->RequestMoveTo({1500, 300, 0}, 50.0f);
  // This is longer than the 200 frames within which the test above sees a blocked walker fail, so
  // only the switch can be keeping the request alive.
  test.Tick(kStep, 300);
  EXPECT_TRUE(finished.empty()) << "five seconds without progress, still under way";
  follower->SetBlockDetection(true);
  test.Tick(kStep, 60);
  EXPECT_TRUE(finished.empty()) << "the clock starts again when the switch goes on";
  // Detection still works after the switch: without progress the request ends once the restarted
  // clock runs out.
  RunUntilIdle(200);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].result, MoveResult::kBlocked);
}

TEST_F(PathFollowingTest, TheCharacterOrItsControllerGoingAwayMidPathEndsCleanly) {
  const uint32_t id = follower->RequestMoveTo({1500, 300, 0}, 50.0f);
  test.Tick(kStep, 5);
  walker->Destroy();
  test.Tick(kStep, 5);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].id, id);
  // A vanished walker reports kInvalid, which sets it apart from a stopped or replaced request,
  // reported as kAborted.
  EXPECT_EQ(finished[0].result, MoveResult::kInvalid);
  EXPECT_EQ(follower->GetStatus(), PathFollowingStatus::Idle);

  // The controller destroyed mid-path: nobody is told, nothing runs on freed objects.
  auto* other = test.SpawnAt<KinematicWalker>({300, 600, 90});
  follower->SetControlledActor(other);
  // The callback from SetUp moves the destroyed walker, so it has to be replaced before the next
  // request. The factor 20 keeps the same step length.
  follower->moveInput = [other](const Vector3& direction) { other->AddOffset(direction * 20.0f); };
  ASSERT_GE(follower->RequestMoveTo({1500, 300, 0}, 50.0f), 2u);
  test.Tick(kStep, 3);
  controller->Destroy();
  test.Tick(kStep, 5);
  // The one event is still the walker's from the first half.
  EXPECT_EQ(finished.size(), 1u);
}

TEST_F(PathFollowingTest, AMovingGoalActorIsFollowedToItsNewPlace) {
  auto* target = test.SpawnAt<KinematicWalker>({1500, 300, 90});
  const uint32_t id = follower->RequestMoveToActor(target, 60.0f);
  ASSERT_GE(id, 2u);
  test.Tick(kStep, 10);
  // The goal moves 1500 units after only 10 ticks. A follower that kept its first path would end
  // far outside the radius of 60 around the new place.
  target->SetLocation({1500, 1800, 90});
  RunUntilIdle();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].result & MoveResult::kSuccess, MoveResult::kSuccess);
  EXPECT_LE(HorizontalDistance(walker->GetLocation(), target->GetLocation()), 60.0f);
}

TEST_F(PathFollowingTest, PauseResumeByIdAndReplacedOrStoppedRequestsReportAborted) {
  const uint32_t id = follower->RequestMoveTo({1500, 300, 0}, 50.0f);
  test.Tick(kStep, 3);
  // An id that is not the current one is refused and leaves the move running, so a caller with an
  // outdated id cannot pause someone else's request.
  EXPECT_FALSE(follower->PauseMove(id + 1));
  ASSERT_TRUE(follower->PauseMove(id));
  EXPECT_EQ(follower->GetStatusValue(), 2);
  const Vector3 paused = walker->GetLocation();
  test.Tick(kStep, 10);
  EXPECT_EQ(walker->GetLocation(), paused);
  EXPECT_FALSE(follower->ResumeMove(id + 1));
  ASSERT_TRUE(follower->ResumeMove(id));
  test.Tick(kStep, 3);
  EXPECT_NE(walker->GetLocation(), paused);

  // The old request's aborted event fires inside this call, before any tick, so a handler must
  // expect it while the new request is being made.
  const uint32_t second = follower->RequestMoveTo({300, 1800, 0}, 50.0f);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].id, id);
  EXPECT_EQ(finished[0].result, MoveResult::kAborted);
  follower->StopMovement();
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(finished[1].id, second);
  EXPECT_EQ(finished[1].result, MoveResult::kAborted);
  // Stopping an idle follower reports nothing, so the count stays at two.
  follower->StopMovement();
  test.Tick(kStep, 5);
  EXPECT_EQ(finished.size(), 2u);
}
