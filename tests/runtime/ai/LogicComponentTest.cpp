/*
 * Checks the component that runs an AI's decisions, using counters in place of real logic. A
 * decision driver is called on ticks while the logic is running, and a restart hook is called when
 * logic starts afresh. The tests step through run, stop, resume, deactivate and restart and
 * compare the counters after each step. Tasks are executed directly, with the component passed in
 * as their owner.
 */
#include "runtime/ai/LogicComponent.h"

#include <gtest/gtest.h>

#include "runtime/ai/AiMemory.h"
#include "tests/support/TestWorld.h"

namespace {

// The counter goes up before the result is decided, so failed runs count too. Node memory is
// optional, hence the null check.
class CountingTask : public LogicTask {
  GW_CLASS(CountingTask, LogicTask)
 public:
  int32_t Execute(LogicComponent& owner, uint8_t* nodeMemory) override {
    if (nodeMemory) ++*nodeMemory;
    return owner.GetAiMemory() ? kSucceeded : kFailed;
  }
};

struct LogicComponentTest : testing::Test {
  TestWorld test;
  Actor* controller = nullptr;
  LogicComponent* logic = nullptr;
  int decisions = 0;
  int restarts = 0;
  void SetUp() override {
    test.BeginPlay();
    controller = test.Spawn<Actor>();
    logic = controller->CreateComponent<LogicComponent>(NameValue("Logic"));
    logic->RegisterComponent();
    logic->SetDecisionDriver([this](LogicComponent&, float) { ++decisions; });
    logic->SetRestartHook([this](LogicComponent&) { ++restarts; });
  }
};

}  // namespace

TEST_F(LogicComponentTest, TheDriverRunsOnlyWhileTheLogicRunsAndIsActive) {
  test.Tick(0.1f, 2);
  EXPECT_EQ(decisions, 0);  // nothing runs before a logic asset is run
  Actor* asset = test.Spawn<Actor>();
  ASSERT_TRUE(logic->RunLogicAsset(asset));
  EXPECT_EQ(logic->GetLogicAsset(), asset);
  EXPECT_EQ(restarts, 1);
  test.Tick(0.1f, 3);
  EXPECT_EQ(decisions, 3);

  // Stopping keeps the logic resumable: Resume brings the driver back without calling the restart
  // hook.
  logic->Stop(0);
  test.Tick(0.1f, 2);
  EXPECT_EQ(decisions, 3);
  logic->Resume();
  test.Tick(0.1f);
  EXPECT_EQ(decisions, 4);

  // Deactivation also stops; activating again does not resume by itself.
  logic->Deactivate();
  EXPECT_FALSE(logic->IsRunning());
  logic->Activate();
  test.Tick(0.1f);
  EXPECT_EQ(decisions, 4);
  logic->Resume();
  logic->RestartLogic();
  // One restart came from RunLogicAsset and one from RestartLogic; the two Resume calls added
  // none.
  EXPECT_EQ(restarts, 2);
  EXPECT_TRUE(logic->IsRunning());
  test.Tick(0.1f);
  EXPECT_EQ(decisions, 5);
}

TEST_F(LogicComponentTest, TasksRunWithTheOwnerAndItsMemory) {
  auto* task = CreateObject<CountingTask>(controller);
  uint8_t memory = 0;
  EXPECT_EQ(logic->ExecuteTask(task, &memory), LogicTask::kFailed);  // no AiMemory yet
  controller->CreateComponent<AiMemory>(NameValue("Memory"));
  EXPECT_EQ(logic->ExecuteTask(task, &memory), LogicTask::kSucceeded);
  // Two runs were counted, the failed one without AiMemory and the successful one.
  EXPECT_EQ(memory, 2);
  EXPECT_EQ(logic->ExecuteTask(nullptr), LogicTask::kFailed);
}

// The driver destroys the actor that owns the component calling it. Three ticks must yield a
// single decision, so the component may not call the driver again afterwards.
TEST_F(LogicComponentTest, ADriverThatDestroysItsControllerEndsCleanly) {
  logic->SetDecisionDriver([this](LogicComponent& self, float) {
    ++decisions;
    self.GetOwnerActor()->Destroy();
  });
  logic->RunLogicAsset(nullptr);
  test.Tick(0.1f, 3);
  EXPECT_EQ(decisions, 1);
}
