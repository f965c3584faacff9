/*
 * Exercises a store of waiting actions, filed under a caller and a number, which updates them on
 * Tick and runs an action's resume callback once it is done. Two tests drive the store directly
 * with raw seconds. The last goes through a TestWorld, where pause and time scale decide how much
 * time reaches the store.
 */
#include "runtime/world/WorldPendingActions.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "tests/support/TestWorld.h"

namespace {

class WaitingObject : public ObjectBase {
  GW_CLASS(WaitingObject, ObjectBase)
};

// The counter is captured by reference, so it must outlive the action. A null target does not stop
// the resume.
std::unique_ptr<PendingAction> Delay(float seconds, int& resumed, ObjectBase* target = nullptr) {
  auto action = std::make_unique<DelayPendingAction>(seconds);
  action->resume.resume = [&resumed] { ++resumed; };
  action->resume.target.Set(target);
  return action;
}

TEST(WorldPendingActionsTest, ResumesOnceAndRefusesASecondWaitOfTheSameCaller) {
  WorldPendingActions actions;
  auto* caller = CreateObject<WaitingObject>();
  int resumed = 0, second = 0;
  EXPECT_TRUE(actions.Add(caller, 7, Delay(0.5f, resumed)));
  EXPECT_FALSE(actions.Add(caller, 7, Delay(0.1f, second)));
  EXPECT_FALSE(actions.Add(nullptr, 7, Delay(0.1f, second)));
  EXPECT_NE(actions.Find(caller, 7), nullptr);
  actions.Tick(0.25f);
  EXPECT_EQ(resumed, 0);
  // 0.25 + 0.25 reaches the 0.5 delay exactly, and reaching it is enough to resume.
  actions.Tick(0.25f);
  EXPECT_EQ(resumed, 1);
  actions.Tick(1.0f);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(actions.Num(), 0);
  EXPECT_EQ(second, 0);
  Destroy(caller);
  CollectDestroyedObjects();
}

TEST(WorldPendingActionsTest, DroppedWhenTheTargetGoesAndNewWaitsStartNextUpdate) {
  WorldPendingActions actions;
  auto* caller = CreateObject<WaitingObject>();
  auto* other = CreateObject<WaitingObject>();
  int resumed = 0, chained = 0;
  actions.Add(caller, 1, Delay(0.1f, resumed));
  actions.Add(other, 1, Delay(0.1f, resumed, caller));  // resumes caller: gone -> dropped
  auto chain = std::make_unique<ConditionPendingAction>([](float) { return true; });
  chain->resume.resume = [&] {
    // The same caller may wait again from its resume; that wait updates from the next update on.
    EXPECT_TRUE(actions.Add(other, 2, std::make_unique<ConditionPendingAction>([&](float) { return ++chained > 0; })));
  };
  actions.Add(other, 2, std::move(chain));
  // Both 0.1 delays would be due in the 0.2 update, so a count of 0 shows that losing either the
  // caller or the target drops a wait.
  Destroy(caller);
  actions.Tick(0.2f);
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(chained, 0);
  EXPECT_EQ(actions.Num(), 1);
  actions.Tick(0.2f);
  EXPECT_EQ(chained, 1);
  EXPECT_TRUE(actions.Add(other, 3, Delay(0.1f, resumed)));
  actions.RemoveAllFor(other);
  EXPECT_EQ(actions.Num(), 0);
  Destroy(other);
  CollectDestroyedObjects();
}

TEST(WorldPendingActionsTest, TheWorldUpdatesThemWithScaledTimeWhenNotPaused) {
  TestWorld test;
  auto* caller = CreateObject<WaitingObject>(test.world().GetPersistentLevel());
  int resumed = 0;
  test.world().GetPendingActions().Add(caller, 0, Delay(1.0f, resumed));
  test.world().SetPaused(true);
  test.Tick(5.0f);
  EXPECT_EQ(resumed, 0);
  test.world().SetPaused(false);
  // Each 1.0 tick now adds 0.5, so the 1.0 delay ends on the second one; the 5.0 ticked while
  // paused added nothing.
  test.world().SetTimeScale(0.5f);
  test.Tick(1.0f);
  EXPECT_EQ(resumed, 0);
  test.Tick(1.0f);
  EXPECT_EQ(resumed, 1);
}

}  // namespace
