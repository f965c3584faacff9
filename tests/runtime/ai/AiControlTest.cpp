/*
 * Exercises an AI controller from possession through movement to release, in a physics level with
 * a floor and one long wall. The fixture has a recording controller possess a test character. Each
 * move request then goes through the controller to its path follower, and the result returns
 * through OnMoveFinished, where the recorder stores it. The tests compare those records with the
 * ids that RequestMoveTo returned, so a lost, doubled or misattributed event shows up as a wrong
 * count or id. Destroyed pawns, automatically created controllers and the logic driver are covered
 * on the same setup.
 */
#include "runtime/ai/AiControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/ai/AiMemory.h"
#include "runtime/ai/LogicComponent.h"
#include "runtime/navigation/NavigationMath.h"
#include "runtime/navigation/WorldNavigation.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Both overrides call Super first, so the base controller still does its own work and the recorder
// only observes. Entries are kept in order of arrival, which lets a test match the first and
// second event to the first and second request.
class RecordingAiControl : public AiControl {
  GW_CLASS(RecordingAiControl, AiControl)
 public:
  void OnMoveFinished(uint32_t requestId, uint32_t result) override {
    Super::OnMoveFinished(requestId, result);
    finished.push_back({requestId, result});
  }
  void Tick(float deltaSeconds) override {
    Super::Tick(deltaSeconds);
    ++ticks;
  }
  struct Entry {
    uint32_t id, result;
  };
  std::vector<Entry> finished;
  int ticks = 0;
};

// The two fields are set in the constructor, so they are already in place when SpawnAt brings the
// character into a running world.
class AutoAiCharacter : public TestCharacter {
  GW_CLASS(AutoAiCharacter, TestCharacter)
 public:
  AutoAiCharacter() {
    autoPossessAi = 3;
    aiControllerClass = RecordingAiControl::StaticClass();
  }
};

struct AiControlTest : testing::Test {
  static constexpr float kStep = 1.0f / 60.0f;
  PhysicsTestLevel test;
  RecordingAiControl* controller = nullptr;
  TestCharacter* character = nullptr;
  // The floor and wall go in before BeginPlay, and possession comes last because it needs both
  // actors. A failed ASSERT here keeps the test body from running, so the tests may use both
  // pointers without checking them.
  void SetUp() override {
    test.AddFloor();
    test.AddBox({0, -500, 150}, {50, 1500, 150});  // a wall from y = -2000 to 1000 at x = 0
    test.BeginPlay();
    character = test.SpawnAt<TestCharacter>({-800, -800, 100});
    controller = test.Spawn<RecordingAiControl>();
    ASSERT_TRUE(controller->Possess(character));
  }
  // Stops at the first frame with status 0. The default budget of 1200 frames is 20 simulated
  // seconds, so a request that never ends fails the later checks instead of hanging the run.
  void RunWhileMoving(int frames = 60 * 20) {
    for (int i = 0; i < frames && controller->GetMoveStatus() != 0; ++i) test.Tick(kStep);
  }
};

}  // namespace

TEST_F(AiControlTest, ThePossessedCharacterWalksToThePointAndOneEventEndsTheRequest) {
  EXPECT_EQ(controller->GetPawn(), character);
  EXPECT_EQ(controller->GetPathFollowing()->GetControlledActor(), character);
  ASSERT_NE(controller->GetAiMemory(), nullptr);
  ASSERT_NE(controller->GetLogic(), nullptr);
  const Vector3 goal{800, -800, 0};
  const uint32_t id = controller->RequestMoveTo(goal, 60.0f, false, false, true, true, true, false);
  // Values below 2 are immediate answers such as kAlreadyThere, so 2 is the smallest id that
  // stands for a request under way.
  ASSERT_GE(id, 2u);
  EXPECT_EQ(controller->GetMoveStatus(), 3);
  RunWhileMoving();
  ASSERT_EQ(controller->finished.size(), 1u);
  EXPECT_EQ(controller->finished[0].id, id);
  // Success is tested as a bit, because a result can carry other flags beside it.
  EXPECT_EQ(controller->finished[0].result & MoveResult::kSuccess, MoveResult::kSuccess);
  EXPECT_LE(HorizontalDistance(character->GetLocation(), goal), 60.0f);
  EXPECT_GT(controller->ticks, 0);
  // Already there answers 1 at once, without an event.
  EXPECT_EQ(controller->RequestMoveTo(goal, 60.0f), PathFollowingComponent::kAlreadyThere);
  // Five more frames give a late or repeated event the chance to appear.
  test.Tick(kStep, 5);
  EXPECT_EQ(controller->finished.size(), 1u);
}

TEST_F(AiControlTest, AnUnreachablePointFailsOnceAndStopMovementEndsARequest) {
  const uint32_t id = controller->RequestMoveTo({9000, 9000, 0}, 50.0f);
  ASSERT_GE(id, 2u);
  test.Tick(kStep, 10);
  ASSERT_EQ(controller->finished.size(), 1u);
  EXPECT_EQ(controller->finished[0].id, id);
  // Only the missing success bit is checked, which leaves open which failure flags come with it.
  EXPECT_EQ(controller->finished[0].result & MoveResult::kSuccess, 0u);

  const uint32_t second = controller->RequestMoveTo({800, -800, 0}, 50.0f);
  test.Tick(kStep, 10);
  // No tick runs between this call and the checks below, so both the idle status and the aborted
  // event must come from the call itself.
  controller->StopMovement();
  EXPECT_EQ(controller->GetMoveStatus(), 0);
  ASSERT_EQ(controller->finished.size(), 2u);
  EXPECT_EQ(controller->finished[1].id, second);
  EXPECT_EQ(controller->finished[1].result, MoveResult::kAborted);
  const Vector3 stopped = character->GetLocation();
  test.Tick(kStep, 30);
  EXPECT_LT(HorizontalDistance(character->GetLocation(), stopped), 30.0f);  // coasts to a stop, no more input
}

TEST_F(AiControlTest, ADestroyedCharacterOrControllerMidPathEndsCleanly) {
  const uint32_t id = controller->RequestMoveTo({800, -800, 0}, 50.0f);
  test.Tick(kStep, 10);
  // The raw character pointer must not be used from here on; the checks go through the controller,
  // which has to drop its pawn by itself.
  character->Destroy();
  test.Tick(kStep, 10);
  ASSERT_EQ(controller->finished.size(), 1u);
  EXPECT_EQ(controller->finished[0].id, id);
  EXPECT_EQ(controller->finished[0].result & MoveResult::kSuccess, 0u);
  EXPECT_EQ(controller->GetPawn(), nullptr);
  EXPECT_EQ(controller->GetMoveStatus(), 0);

  // The controller going mid-path tells nobody and leaves the character standing.
  auto* other = test.SpawnAt<TestCharacter>({-800, 800, 100});
  auto* second = test.Spawn<RecordingAiControl>();
  ASSERT_TRUE(second->Possess(other));
  ASSERT_GE(second->RequestMoveTo({800, 800, 0}, 50.0f), 2u);
  test.Tick(kStep, 10);
  // Taken before Destroy, so the test can later ask whether the controller is gone without
  // touching the raw pointer.
  const WeakObjectRef secondRef(second);
  second->Destroy();
  test.Tick(kStep, 30);
  EXPECT_EQ(secondRef.Get(), nullptr);
  EXPECT_EQ(other->GetController(), nullptr);
}

TEST_F(AiControlTest, PawnsThatAskForItGetTheirDefaultControllerAndGetOneBackWhenLetGo) {
  auto* autoCharacter = test.SpawnAt<AutoAiCharacter>({-800, 800, 100});
  auto* first = CastObject<RecordingAiControl>(autoCharacter->GetController());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPawn(), autoCharacter);
  EXPECT_EQ(autoCharacter->SpawnDefaultController(), nullptr);  // already controlled

  // Release clears the link from the pawn's side too, which is what lets SpawnDefaultController
  // succeed again after it returned null for a controlled pawn.
  first->Release();
  EXPECT_EQ(autoCharacter->GetController(), nullptr);
  Controller* again = autoCharacter->SpawnDefaultController();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_EQ(autoCharacter->GetController(), again);
  // A pawn without the setting starts play uncontrolled.
  EXPECT_EQ(test.SpawnAt<TestCharacter>({800, 800, 100})->GetController(), nullptr);
}

TEST_F(AiControlTest, ReleasingStopsTheMovementAndTheLogicRunsItsDriver) {
  int decisions = 0;
  controller->GetLogic()->SetDecisionDriver([&](LogicComponent&, float) { ++decisions; });
  // A null asset is accepted: the logic starts and calls the driver once per tick, giving 3
  // decisions for 3 ticks.
  ASSERT_TRUE(controller->RunLogicAsset(nullptr));
  test.Tick(kStep, 3);
  EXPECT_EQ(decisions, 3);

  const uint32_t id = controller->RequestMoveTo({800, -800, 0}, 50.0f);
  test.Tick(kStep, 5);
  // Letting go of the pawn aborts the move within the call. A later request fails at once, since
  // there is no longer a pawn to move.
  controller->Release();
  ASSERT_EQ(controller->finished.size(), 1u);
  EXPECT_EQ(controller->finished[0].id, id);
  EXPECT_EQ(controller->finished[0].result, MoveResult::kAborted);
  EXPECT_EQ(controller->RequestMoveTo({800, -800, 0}, 50.0f), PathFollowingComponent::kRequestFailed);
}
