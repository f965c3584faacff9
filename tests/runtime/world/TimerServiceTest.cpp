/*
 * Drives timers by hand with chosen steps to pin down when each callback runs, how often, and what
 * starting, stopping or pausing does to its handle. Most tests use a service of their own; the
 * last goes through a world, where time scale and pause come into play. Callbacks count into local
 * variables captured by reference. Handles are passed by reference too: starting a timer rewrites
 * its handle, and stopping one makes it invalid.
 */
#include "runtime/world/TimerService.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/world/WorldQueries.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/TestWorld.h"

namespace {

// An object for timers to be bound to, so the tests can destroy it or clear its timers.
class TimerOwner : public ObjectBase {
  GW_CLASS(TimerOwner, ObjectBase)
 public:
  void Count(int by) { calls += by; }
  int calls = 0;
};

TEST(TimerServiceTest, FirstDelayMinusOneWaitsOneRateAndOthersWaitTheirDelay) {
  TimerService timers;
  int minusOne = 0, delayed = 0, immediate = 0;
  TimerHandle a, b, c;
  timers.StartTimer(a, [&] { ++minusOne; }, 1.0f, false, -1.0f);
  timers.StartTimer(b, [&] { ++delayed; }, 1.0f, false, 0.25f);
  timers.StartTimer(c, [&] { ++immediate; }, 1.0f, false, 0.0f);
  // A first delay of 0 is due at once, but runs in the next tick, even one of length 0, and not
  // inside StartTimer.
  timers.Tick(0.0f);
  EXPECT_EQ(immediate, 1);
  timers.Tick(0.5f);
  EXPECT_EQ(delayed, 1);
  EXPECT_EQ(minusOne, 0);
  EXPECT_FLOAT_EQ(timers.GetTimerRemaining(a), 0.5f);
  timers.Tick(0.5f);
  EXPECT_EQ(minusOne, 1);
  // Ended timers leave nothing behind.
  EXPECT_EQ(timers.LookupTimer(a), nullptr);
  // -1 stands for a handle without a timer, so it cannot be taken for one that is due now.
  EXPECT_FLOAT_EQ(timers.GetTimerRemaining(a), -1.0f);
  EXPECT_EQ(timers.GetTimerCount(), 0);
}

TEST(TimerServiceTest, LoopsCatchUpAndTheSameHandleRestarts) {
  TimerService timers;
  int calls = 0;
  TimerHandle handle;
  timers.StartTimer(handle, [&] { ++calls; }, 0.25f, true);
  // One long step makes up for all missed periods: 1.0 / 0.25 = 4 calls.
  timers.Tick(1.0f);
  EXPECT_EQ(calls, 4);  // one per period that passed
  timers.Tick(0.1f);
  EXPECT_EQ(calls, 4);
  EXPECT_NEAR(timers.GetTimerRemaining(handle), 0.15f, 1e-5f);
  // Copied because the restart below overwrites the handle; the old value must no longer find a
  // timer.
  const TimerHandle old = handle;
  int other = 0;
  timers.StartTimer(handle, [&] { ++other; }, 0.5f);
  EXPECT_NE(handle, old);
  EXPECT_EQ(timers.LookupTimer(old), nullptr);
  timers.Tick(0.5f);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(other, 1);
  // A rate of 0 only stops.
  timers.StartTimer(handle, [&] { ++other; }, 1.0f);
  // Replaces the waiting timer with nothing: the old one is stopped and the handle becomes
  // invalid.
  timers.StartTimer(handle, [&] { ++other; }, 0.0f);
  EXPECT_FALSE(handle.IsValid());
  EXPECT_EQ(timers.GetTimerCount(), 0);
}

TEST(TimerServiceTest, PauseResumeAndTheTwoStepResume) {
  TimerService timers;
  int calls = 0;
  TimerHandle handle;
  timers.StartTimer(handle, [&] { ++calls; }, 1.0f, true);
  timers.Tick(0.25f);
  timers.PauseTimer(handle);
  ASSERT_NE(timers.LookupTimer(handle), nullptr);
  EXPECT_EQ(timers.LookupTimer(handle)->state, TimerState::Paused);
  EXPECT_FALSE(timers.IsTimerActive(handle));
  // Time spent paused does not count, however long: 0.75 stays remaining and 0.25 elapsed.
  timers.Tick(5.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(timers.GetTimerRemaining(handle), 0.75f);
  EXPECT_FLOAT_EQ(timers.GetTimerElapsed(handle), 0.25f);
  // The two steps are finding the index and resuming by it. A handle without a timer gives -1, as
  // checked below.
  const int32_t index = timers.FindTimerIndex(handle);
  EXPECT_GE(index, 0);
  timers.ResumeTimerAt(index);
  EXPECT_TRUE(timers.IsTimerActive(handle));
  timers.Tick(0.75f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(timers.FindTimerIndex(TimerHandle{}), -1);
  timers.StopTimer(handle);
  EXPECT_FALSE(handle.IsValid());
}

TEST(TimerServiceTest, WeakCallablesDoNothingOnceTheirObjectIsGone) {
  TimerService timers;
  auto* owner = CreateObject<TimerOwner>();
  TimerHandle handle, other;
  // The 2 is stored with the callable and passed to Count as its argument on each call.
  timers.StartTimer(handle, TimerCallable::Weak(owner, &TimerOwner::Count, 2), 0.5f, true);
  timers.Tick(0.5f);
  EXPECT_EQ(owner->calls, 2);
  Destroy(owner);  // marked: already gone for the timer
  // The timer loops, but this tick finds its object gone and removes it instead of calling.
  timers.Tick(0.5f);
  EXPECT_EQ(timers.LookupTimer(handle), nullptr);
  CollectDestroyedObjects();
  // Clearing every timer of an object.
  auto* second = CreateObject<TimerOwner>();
  // Three ways to belong to an object: a weak method call, a plain lambda with an owner, and a
  // call for the next frame. Clearing must catch them all and leave the ownerless timer alone.
  timers.StartTimer(handle, TimerCallable::Weak(second, &TimerOwner::Count, 1), 0.5f);
  timers.StartTimer(other, TimerCallable(second, [] {}), 0.5f);
  timers.SetTimerForNextFrame(TimerCallable::Weak(second, &TimerOwner::Count, 10));
  int untouched = 0;
  TimerHandle kept;
  timers.StartTimer(kept, [&] { ++untouched; }, 0.5f);
  timers.ClearAllTimersForObject(second);
  timers.RunNextFrameCallbacks();
  timers.Tick(0.5f);
  EXPECT_EQ(second->calls, 0);
  EXPECT_EQ(untouched, 1);
  Destroy(second);
  CollectDestroyedObjects();
}

TEST(TimerServiceTest, NextFrameCallsRunOnceOnTheFollowingStep) {
  TimerService timers;
  int calls = 0;
  // The inner request is made while the queue is running and must wait for the next run; otherwise
  // calls would be 11 after the first.
  timers.SetTimerForNextFrame([&] {
    ++calls;
    timers.SetTimerForNextFrame([&] { calls += 10; });  // the frame after
  });
  timers.RunNextFrameCallbacks();
  EXPECT_EQ(calls, 1);
  timers.RunNextFrameCallbacks();
  EXPECT_EQ(calls, 11);
  timers.RunNextFrameCallbacks();
  EXPECT_EQ(calls, 11);
}

TEST(TimerServiceTest, TimersStartedOrClearedInsideACallback) {
  TimerService timers;
  std::vector<std::string> log;
  TimerHandle first, second, third, started, self;
  // Three timers are due in the same tick, and the first to run stops one and restarts another.
  // Neither may run its old callback afterwards.
  timers.StartTimer(first, [&] {
    log.push_back("first");
    timers.StopTimer(second);                                         // due in this frame: must not run
    // A delay of 0 still does not run within the tick that started it.
    timers.StartTimer(started, [&] { log.push_back("started"); }, 1.0f, false, 0.0f);  // a later frame
    timers.StartTimer(third, [&] { log.push_back("third-again"); }, 2.0f);             // restarted: not now
  }, 1.0f);
  timers.StartTimer(second, [&] { log.push_back("second"); }, 1.0f);
  timers.StartTimer(third, [&] { log.push_back("third"); }, 1.0f);
  int selfCalls = 0;
  timers.StartTimer(self, [&] {
    ++selfCalls;
    timers.StopTimer(self);  // a loop stopping itself
  }, 0.25f, true);
  // Four periods of the self-stopping loop fit into this step, yet it runs once, as catching up
  // ends when the timer is stopped.
  timers.Tick(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(timers.LookupTimer(started)->state, TimerState::Active);
  timers.Tick(0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "started"}));
  timers.Tick(2.0f);
  EXPECT_EQ(log.back(), "third-again");
  // Everything cleared from inside a callback, and a timer restarting itself.
  TimerHandle loop, victim;
  int loops = 0;
  timers.StartTimer(loop, [&] {
    if (++loops == 2) timers.StartTimer(loop, [&] { loops += 100; }, 1.0f);
  }, 0.5f, true);
  timers.Tick(1.0f);  // second call restarts it: no third call in this frame
  EXPECT_EQ(loops, 2);
  timers.Tick(1.0f);
  // The restarted callback adds 100 to the 2 from before.
  EXPECT_EQ(loops, 102);
  timers.StartTimer(loop, [&] { timers.ClearAllTimers(); }, 0.5f);
  timers.StartTimer(victim, [&] { loops = -1; }, 0.5f);
  timers.Tick(0.5f);
  // The first timer cleared everything in the same tick, so the other, also due, never set loops
  // to -1.
  EXPECT_EQ(loops, 102);
  EXPECT_EQ(timers.GetTimerCount(), 0);
}

TEST(TimerServiceTest, WorldTimersFollowScaledTimeAndStopWhilePaused) {
  TestWorld test;
  test.BeginPlay();
  TimerService& timers = test.world().GetTimerService();
  EXPECT_EQ(GetWorldTimerService(test.world().GetPersistentLevel()), &timers);
  TimerService hubTimers;
  test.world().SetTimerServiceOverride(&hubTimers);
  EXPECT_EQ(GetWorldTimerService(&test.world()), &hubTimers);
  // Taken out again so that the world falls back to its own service and holds no pointer to this
  // local one.
  test.world().SetTimerServiceOverride(nullptr);
  EXPECT_EQ(GetWorldTimerService(nullptr), nullptr);
  int calls = 0, nextFrame = 0;
  TimerHandle handle;
  timers.StartTimer(handle, [&] { ++calls; }, 1.0f, true);
  test.world().SetTimeScale(0.5f);
  // At half speed one second gives the timer only 0.5, so it takes two such ticks to reach its
  // rate of 1.
  test.Tick(1.0f);
  EXPECT_EQ(calls, 0);
  test.Tick(1.0f);
  EXPECT_EQ(calls, 1);
  test.world().SetPaused(true);
  timers.SetTimerForNextFrame([&] { ++nextFrame; });
  // The pause holds back the timer even for 10 seconds, while the next-frame call still runs.
  test.Tick(10.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(nextFrame, 1);
  test.world().SetPaused(false);
  test.world().SetTimeScale(1.0f);
  test.Tick(1.0f);
  EXPECT_EQ(calls, 2);
}

}  // namespace
