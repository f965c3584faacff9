// The path follower driving a character of the collision world through its movement input.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/ai/PathFollowingComponent.h"
#include "runtime/navigation/WorldNavigation.h"
#include "tests/support/PhysicsTestLevel.h"

// The follower sits on a plain Actor, so the test does the wiring itself: the actor to steer, the
// moveInput callback that passes directions on as movement input, and the handler that collects
// results.
TEST(CharacterPathFollowingTest, ACharacterWalksAroundAWallToThePointAndArrivesOnce) {
  PhysicsTestLevel test;
  test.AddFloor();
  test.AddBox({0, -500, 150}, {50, 1500, 150});  // a wall from y = -2000 to 1000 at x = 0
  test.BeginPlay();
  auto* character = test.SpawnAt<TestCharacter>({-800, -800, 100});
  ASSERT_NE(character, nullptr);
  Actor* controller = test.Spawn<Actor>();
  auto* follower = controller->CreateComponent<PathFollowingComponent>(NameValue("PathFollowing"));
  follower->RegisterComponent();
  follower->SetControlledActor(character);
  follower->moveInput = [character](const Vector3& direction) { character->AddMovementInput(direction); };
  std::vector<uint32_t> results;
  follower->finishedHandler = [&](uint32_t, uint32_t result) { results.push_back(result); };

  const Vector3 goal{800, -800, 0};
  ASSERT_GE(follower->RequestMoveTo(goal, 60.0f), 2u);
  // Runs until the first result or for 1200 frames, which is 20 simulated seconds at 60 frames a
  // second.
  for (int i = 0; i < 60 * 20 && results.empty(); ++i) test.Tick(1.0f / 60.0f);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0] & MoveResult::kSuccess, MoveResult::kSuccess);
  const Vector3 at = character->GetLocation();
  // Distance is taken in x and y only, because the goal lies on the floor while the character's
  // location is above it.
  EXPECT_LE(std::hypot(at.x - goal.x, at.y - goal.y), 60.0f);
  EXPECT_GT(at.x, 0.0f);  // it went round, not through
}
