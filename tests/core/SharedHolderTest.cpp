/*
 * Tests shared and weak holders that meet in one controller with a strong and a weak count. The
 * strong holders together own one weak count, so the last strong release destroys the object and
 * the last weak release deletes the controller. A logging controller records both steps for
 * objects that live on the test's stack, which lets the tests look at an object after its
 * "destruction". The tests go through release order, type conversion and move assignment on one
 * thread, then through releases from many threads.
 */
#include "core/SharedHolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct TrackedObject {
  std::atomic<bool> alive{true};
};

struct ControllerLog {
  std::atomic<int> destroyed{0};
  std::atomic<int> deleted{0};
  std::atomic<bool> deletedBeforeDestroyed{false};
};

// A controller that reports its two operations and marks the object dead instead of freeing it.
class LoggingController final : public SharedHolderCounts {
 public:
  LoggingController(ControllerLog* log, TrackedObject* object) : log_(log), object_(object) {}
  void DestroyObject() override {
    object_->alive = false;
    ++log_->destroyed;
  }
  void DeleteController() override {
    // The object has to go before the controller; a reversed order is recorded here and checked at
    // the end of the tests.
    if (log_->destroyed == 0) log_->deletedBeforeDestroyed = true;
    ++log_->deleted;
    delete this;
  }

 private:
  // Private, so the controller cannot live on the stack and ends through DeleteController, which
  // does delete this.
  ~LoggingController() = default;
  ControllerLog* log_;
  TrackedObject* object_;
};

template <SharedHolderKind Kind = SharedHolderKind::Fast>
SharedHolder<TrackedObject, Kind> MakeLogged(ControllerLog& log, TrackedObject& object) {
  // The holder takes over the strong count a new controller starts with and adds none: a holder
  // and one copy give 2.
  return SharedHolder<TrackedObject, Kind>(&object, new LoggingController(&log, &object));
}

struct CountsDestruction {
  explicit CountsDestruction(int* destroyed) : destroyed(destroyed) {}
  ~CountsDestruction() { ++*destroyed; }
  int* destroyed;
};

}  // namespace

TEST(SharedHolderTest, LastStrongReleaseDestroysTheObjectLastWeakReleaseTheController) {
  ControllerLog log;
  TrackedObject object;
  auto holder = MakeLogged(log, object);
  // This raw pointer adds no count; it may be used only until observer.Reset() below deletes the
  // controller.
  SharedHolderCounts* counts = holder.GetController();
  auto copy = holder;
  WeakSharedHolder<TrackedObject> observer(holder);
  EXPECT_EQ(counts->GetStrongCount(), 2);
  EXPECT_EQ(counts->GetWeakCount(), 2);  // 1 for the strong holders, 1 for the observer

  holder.Reset();
  EXPECT_EQ(log.destroyed, 0);
  EXPECT_EQ(observer.Lock().Get(), &object);  // a holder for the call, released again
  copy.Reset();
  EXPECT_EQ(log.destroyed, 1);  // the object went with the last strong holder
  EXPECT_EQ(log.deleted, 0);    // the observer keeps the controller
  // The weak count shared by the strong holders is gone, which leaves the observer's.
  EXPECT_EQ(counts->GetWeakCount(), 1);
  EXPECT_TRUE(observer.IsExpired());
  EXPECT_FALSE(observer.Lock());
  observer.Reset();
  EXPECT_EQ(log.deleted, 1);
  EXPECT_FALSE(log.deletedBeforeDestroyed);

  ControllerLog alone;
  MakeLogged(alone, object).Reset();  // without observers one release ends both
  EXPECT_EQ(alone.destroyed, 1);
  EXPECT_EQ(alone.deleted, 1);
}

TEST(SharedHolderTest, MakeSharedDeletesTheObjectAtTheLastRelease) {
  int destroyed = 0;
  SharedHolder<void> untyped;
  {
    auto holder = MakeShared<CountsDestruction>(&destroyed);
    // The void holder can still end the object properly because destruction goes through the
    // controller, not through the holder's type.
    untyped = holder;  // converts, one more strong count
    EXPECT_EQ(holder.GetController()->GetStrongCount(), 2);
  }
  EXPECT_EQ(destroyed, 0);
  untyped = SharedHolder<void>();
  EXPECT_EQ(destroyed, 1);
}

TEST(SharedHolderTest, MoveAssignmentRules) {
  TrackedObject first;
  TrackedObject second;
  ControllerLog firstLog;
  ControllerLog secondLog;

  // Both hold the same object: nothing happens, the source keeps its count.
  auto destination = MakeLogged(firstLog, first);
  auto source = destination;
  destination = std::move(source);
  EXPECT_EQ(source.Get(), &first);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(destination.GetController()->GetStrongCount(), 2);
  destination = std::move(destination);
  EXPECT_EQ(destination.Get(), &first);

  // Two objects under one controller: the object moves, the shared controller is not released.
  SharedHolder<TrackedObject> alias = source;
  // Three strong counts become two: destination and alias.
  source.Reset();
  SharedHolder<TrackedObject> other(&second, alias.GetController());
  // Building a holder from a raw controller adds no count, so without this line the three holders
  // would release only two counts between them.
  alias.GetController()->AddStrong<SharedHolderKind::Fast>();  // other's own count
  alias = std::move(other);
  EXPECT_EQ(alias.Get(), &second);
  EXPECT_EQ(other.Get(), nullptr);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(other.GetController(), alias.GetController());
  // destination, alias and other: the emptied other still owns its count although its object is
  // null.
  EXPECT_EQ(alias.GetController()->GetStrongCount(), 3);

  // Different controllers: the controller moves and the destination's old one is released.
  auto replacement = MakeLogged(secondLog, second);
  destination = std::move(replacement);
  EXPECT_EQ(replacement.GetController(), nullptr);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(alias.GetController()->GetStrongCount(), 2);
  alias.Reset();
  // other has no object, yet the first object is not destroyed until this count is released too.
  other.Reset();
  EXPECT_EQ(firstLog.destroyed, 1);
  EXPECT_EQ(firstLog.deleted, 1);
  destination.Reset();
  EXPECT_EQ(secondLog.deleted, 1);
}

TEST(SharedHolderTest, ThreadSafeReleasesFromManyThreadsDestroyOnceAndFreeOnce) {
  constexpr int kThreads = 8;
  constexpr int kCopiesPerThread = 200;
  using Holder = SharedHolder<TrackedObject, SharedHolderKind::ThreadSafe>;
  using Observer = WeakSharedHolder<TrackedObject, SharedHolderKind::ThreadSafe>;
  for (int round = 0; round < 20; ++round) {
    ControllerLog log;
    TrackedObject object;
    Holder original = MakeLogged<SharedHolderKind::ThreadSafe>(log, object);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<int> deadButLocked{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&] {
        std::vector<Holder> copies(kCopiesPerThread, original);  // copied concurrently
        Observer observer(original);
        // Reported only after copying, so the main thread cannot reset original while a thread
        // still reads it.
        ++ready;
        while (!go) std::this_thread::yield();
        for (Holder& copy : copies) {
          // The thread still owns copy while it locks, so the object must be alive. The locked
          // holder ends with this if statement, before copy is released.
          if (Holder locked = observer.Lock(); locked && !locked->alive) ++deadButLocked;
          copy.Reset();
        }
        observer.Reset();
      });
    }
    while (ready < kThreads) std::this_thread::yield();
    // From here the workers own all the strong counts, 8 * 200 = 1600, so the last release happens
    // on one of them.
    original.Reset();
    go = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(log.destroyed, 1);
    EXPECT_EQ(log.deleted, 1);
    EXPECT_FALSE(log.deletedBeforeDestroyed);
    EXPECT_EQ(deadButLocked, 0);
  }
}
