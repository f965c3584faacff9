// The queued tick object: queued calls run one a frame in order once ready (a first entry not
// ready holds the queue, and its callables are released with it); with nothing queued the float
// callable runs only in its own world; pausing stops both. The placed owner steps it each frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/library/QueuedTickObject.h"
#include "tests/support/TestWorld.h"

namespace {

std::vector<int64_t>& CallsSeen() {
  static std::vector<int64_t> calls;
  return calls;
}
int& FloatTicks() {
  static int ticks = 0;
  return ticks;
}
void RecordCall(int64_t value) { CallsSeen().push_back(value); }
void RecordTick(float) { ++FloatTicks(); }

QueuedCallEntry Entry(int64_t value, bool ready, const std::shared_ptr<int>& held = nullptr) {
  QueuedCallEntry entry;
  entry.Value = value;
  entry.Ready = ready ? 1 : 0;
  entry.First = [held] {};
  return entry;
}

TEST(QueuedTickObject, QueuedCallsRunOneAFrameInOrderOnceReady) {
  TestWorld test;
  auto* owner = test.Spawn<QueuedTickOwner>();
  test.BeginPlay();
  QueuedTickObject* queue = owner->Queue.Get();
  ASSERT_NE(queue, nullptr);
  CallsSeen().clear();
  FloatTicks() = 0;
  queue->CallDelegate.BindFunction(&RecordCall);
  queue->TickDelegate.BindFunction(&RecordTick);
  auto held = std::make_shared<int>(0);
  queue->PendingCalls.Add(Entry(5, false, held));
  queue->PendingCalls.Add(Entry(6, true));
  test.Tick(0.1f, 2);
  EXPECT_TRUE(CallsSeen().empty()) << "a first entry not ready holds the queue";
  EXPECT_EQ(FloatTicks(), 0) << "nothing else runs while calls are queued";
  queue->PendingCalls[0].Ready = 1;
  test.Tick(0.1f);
  EXPECT_EQ(CallsSeen(), std::vector<int64_t>({5}));
  EXPECT_EQ(held.use_count(), 1) << "the taken entry's callables are released";
  test.Tick(0.1f);
  EXPECT_EQ(CallsSeen(), std::vector<int64_t>({5, 6}));
  EXPECT_EQ(FloatTicks(), 0);
  test.Tick(0.1f, 3);
  EXPECT_EQ(FloatTicks(), 3);
  EXPECT_NEAR(queue->ElapsedTime, 0.3f, 1e-5f);
  queue->Paused = 1;
  queue->PendingCalls.Add(Entry(7, true));
  test.Tick(0.1f, 2);
  EXPECT_EQ(CallsSeen().size(), 2u) << "paused: no call";
  EXPECT_EQ(FloatTicks(), 3) << "paused: no tick";
}

TEST(QueuedTickObject, TheFloatCallableRunsOnlyInItsOwnWorld) {
  TestWorld test;
  TestWorld other;
  auto* owner = test.Spawn<QueuedTickOwner>();
  test.BeginPlay();
  QueuedTickObject* queue = owner->Queue.Get();
  ASSERT_NE(queue, nullptr);
  FloatTicks() = 0;
  queue->TickDelegate.BindFunction(&RecordTick);
  queue->OwnWorld = &other.world();
  test.Tick(0.1f, 2);
  EXPECT_EQ(FloatTicks(), 0);
  EXPECT_EQ(queue->ElapsedTime, 0.0f);
  queue->OwnWorld = nullptr;
  test.Tick(0.1f);
  EXPECT_EQ(FloatTicks(), 0) << "no own world set";
}

}  // namespace
