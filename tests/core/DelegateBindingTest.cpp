/*
 * Tests a delegate binding that stores one callable instance, either inside itself or in a heap
 * block, depending on size. SizedInstance provides instances of chosen sizes, and InstanceLog
 * counts how many are alive and how often they ran. From those counts the tests tell whether
 * binding, copying, moving and destroying create and release instances exactly once. Others cover
 * empty bindings and handle uniqueness.
 */
#include "core/DelegateBinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace {

// Lives outside the instances and must outlast them, since their destructors write to it.
struct InstanceLog {
  int live = 0;
  int calls = 0;
};

// A custom kind of a chosen size: 24 bytes plus 8 per padding word.
template <int PaddingWords>
class SizedInstance final : public CallableInstanceOf<SizedInstance<PaddingWords>, int(int)> {
 public:
  explicit SizedInstance(InstanceLog* log) : log_(log) { ++log_->live; }
  // A copy counts as one more live instance but keeps the source's handle, instead of drawing a
  // new one through the member initializer.
  SizedInstance(const SizedInstance& other)
      : CallableInstanceOf<SizedInstance, int(int)>(other), log_(other.log_), Handle(other.Handle) {
    ++log_->live;
  }
  ~SizedInstance() { --log_->live; }

  // The log stands in for a bound object, as it is the one outside pointer the instance holds.
  bool IsBoundTo(const void* object) const override { return object == log_; }
  bool IsStale() const override { return false; }
  bool ExecuteIfBound(int) const override {
    ++log_->calls;
    return true;
  }
  int Execute(int value) const override {
    ++log_->calls;
    // Adding the padding count makes the result show which size of instance ran: Execute(10) on a
    // three-word one gives 13.
    return value + PaddingWords;
  }

 private:
  InstanceLog* log_;
  // Padding only serves to enlarge the instance.
  std::array<uint64_t, PaddingWords> padding_{};

 public:
  // An instance built from a log draws a fresh handle here.
  BindingHandle Handle = NewDelegateHandle();
};

int AddOne(int value) { return value + 1; }
int Twice(int value) { return value * 2; }

// Emplaces one instance of the given size, then checks where it is stored, that it runs and that
// it is destroyed. The inner scope ends the binding before the last check, so live must be back at
// 0.
template <int Words>
void ExpectStorage(int expectedUnits, bool expectedHeap) {
  InstanceLog log;
  {
    DelegateBinding<int(int)> binding;
    binding.Emplace<SizedInstance<Words>>(&log);
    EXPECT_EQ(binding.GetUnitCount(), expectedUnits) << sizeof(SizedInstance<Words>) << " bytes";
    EXPECT_EQ(binding.UsesHeap(), expectedHeap) << sizeof(SizedInstance<Words>) << " bytes";
    EXPECT_EQ(binding.Execute(10), 10 + Words);
    EXPECT_EQ(log.live, 1);
  }
  EXPECT_EQ(log.live, 0);
}

}  // namespace

TEST(DelegateBindingTest, InstancesUpToTwoUnitsStayInlineLargerOnesGoToTheHeap) {
  // The base's type pointer, the log pointer and the handle make 24 bytes, so one padding word
  // gives 32 and five give 64. The unit counts below depend on these sizes.
  static_assert(sizeof(SizedInstance<1>) == 32 && sizeof(SizedInstance<2>) == 40);
  static_assert(sizeof(SizedInstance<3>) == 48 && sizeof(SizedInstance<5>) == 64);
  ExpectStorage<1>(2, false);  // exactly the 32 inline bytes
  // A unit is 16 bytes, so 40 bytes round up to three, the same as 48; 64 bytes take four.
  ExpectStorage<2>(3, true);   // one word more: three units on the heap
  ExpectStorage<3>(3, true);
  ExpectStorage<5>(4, true);

  auto function = DelegateBinding<int(int)>::BindPlainFunction(&AddOne);
  EXPECT_EQ(function.GetUnitCount(), 2);  // {type, function, handle}: 24 bytes
  EXPECT_FALSE(function.UsesHeap());
}

TEST(DelegateBindingTest, RebindingMovesBetweenInlineAndHeapStorage) {
  InstanceLog log;
  DelegateBinding<int(int)> binding;
  // 48 bytes do not fit inline, so the next bind has a heap block to give back.
  binding.Emplace<SizedInstance<3>>(&log);
  ASSERT_TRUE(binding.UsesHeap());
  binding.BindFunction(&Twice);  // the heap instance is destroyed and its block freed
  EXPECT_EQ(log.live, 0);
  EXPECT_FALSE(binding.UsesHeap());
  EXPECT_EQ(binding.Execute(21), 42);
  binding.Emplace<SizedInstance<5>>(&log);
  EXPECT_TRUE(binding.UsesHeap());
  EXPECT_EQ(binding.GetUnitCount(), 4);
  // Unlike a rebind, this leaves no callable behind, and both the live count and the heap flag
  // must show it.
  binding.Destroy();
  binding.Destroy();  // a second call does nothing
  EXPECT_EQ(log.live, 0);
  EXPECT_FALSE(binding.IsBound());
  EXPECT_FALSE(binding.UsesHeap());
}

TEST(DelegateBindingTest, EmptyBindingsAndNullFunctionsRunNothing) {
  DelegateBinding<int(int)> binding;
  EXPECT_FALSE(binding.ExecuteIfBound(1));
  EXPECT_FALSE(binding.GetHandle().IsValid());
  EXPECT_EQ(binding.GetInstance(), nullptr);
  binding.BindFunction(&AddOne);
  ASSERT_TRUE(binding.IsBound());
  binding.BindFunction(nullptr);  // replaces the old callable with nothing
  EXPECT_FALSE(binding.IsBound());
  // The static maker treats a null function as BindFunction does and returns an unbound binding.
  EXPECT_FALSE(DelegateBinding<int(int)>::BindPlainFunction(nullptr).IsBound());
}

TEST(DelegateBindingTest, CopiesKeepTheHandleAndOwnTheirStorageMovesEmptyTheSource) {
  // The same steps run once inline and once on the heap, since ownership is handled differently
  // for each.
  for (bool heap : {false, true}) {
    SCOPED_TRACE(heap ? "heap instance" : "inline instance");
    InstanceLog log;
    DelegateBinding<int(int)> original;
    if (heap) {
      original.Emplace<SizedInstance<3>>(&log);
    } else {
      original.Emplace<SizedInstance<1>>(&log);
    }
    const BindingHandle handle = original.GetHandle();
    ASSERT_TRUE(handle.IsValid());

    DelegateBinding<int(int)> copy(original);
    EXPECT_EQ(copy.GetHandle(), handle);
    // Equal handles but different instances: the copy refers to the same binding identity while
    // owning its own storage.
    EXPECT_NE(copy.GetInstance(), original.GetInstance());
    EXPECT_EQ(log.live, 2);

    // Starts out bound to another function, so the assignment has to replace a live callable.
    DelegateBinding<int(int)> assigned = DelegateBinding<int(int)>::BindPlainFunction(&Twice);
    assigned = original;
    EXPECT_EQ(assigned.GetHandle(), handle);
    assigned = assigned;  // self-assignment keeps the instance
    EXPECT_EQ(assigned.GetHandle(), handle);
    // The original, the copy and the assigned binding hold one instance each; self-assignment
    // added none and lost none.
    EXPECT_EQ(log.live, 3);

    // Destroying the original leaves two, and the copy must still run from its own storage.
    original.Destroy();
    EXPECT_TRUE(copy.ExecuteIfBound(0));
    EXPECT_EQ(log.calls, 1);

    DelegateBinding<int(int)> moved(std::move(copy));
    EXPECT_FALSE(copy.IsBound());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_FALSE(copy.UsesHeap());
    EXPECT_EQ(moved.GetHandle(), handle);
    EXPECT_EQ(moved.UsesHeap(), heap);
    assigned = std::move(moved);
    // The move assignment released the instance that assigned held before, so of two only the one
    // moved in remains.
    EXPECT_EQ(log.live, 1);
    // The heap instance has three padding words and gives 10; the inline one has one and gives 8.
    EXPECT_EQ(assigned.Execute(7), 7 + (heap ? 3 : 1));
    assigned = DelegateBinding<int(int)>();  // assigning an empty binding empties the target
    EXPECT_EQ(log.live, 0);
  }
}

TEST(DelegateBindingTest, StatelessCallablesNeedNoPayload) {
  DelegateBinding<int(int)> binding;
  auto negate = [](int value) { return -value; };
  binding.Emplace<StatelessInstance<decltype(negate), int(int)>>();
  // The lambda captures nothing, so its type alone is enough to call it: 16 bytes, one unit.
  EXPECT_EQ(binding.GetUnitCount(), 1);  // {type, handle}
  EXPECT_EQ(binding.Execute(5), -5);
  // With no object stored, a null pointer must not count as a match.
  EXPECT_FALSE(binding.GetInstance()->IsBoundTo(nullptr));
  EXPECT_FALSE(binding.GetInstance()->IsStale());
}

TEST(DelegateBindingTest, HandlesAreUniqueAcrossBindingsAndThreads) {
  auto first = DelegateBinding<int(int)>::BindPlainFunction(&AddOne);
  auto second = DelegateBinding<int(int)>::BindPlainFunction(&AddOne);
  // Binding the same function twice still gives two handles, so a handle names the binding and not
  // the function.
  EXPECT_NE(first.GetHandle(), second.GetHandle());

  constexpr int kThreads = 4;
  constexpr int kPerThread = 10000;
  // Sized before the threads start, so each one appends to its own vector without a lock.
  std::vector<std::vector<uint64_t>> drawn(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&drawn, t] {
      for (int i = 0; i < kPerThread; ++i) drawn[t].push_back(NewDelegateHandle().Value);
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<uint64_t> all;
  for (const auto& values : drawn) all.insert(values.begin(), values.end());
  // The set drops duplicates, so a handle drawn twice would leave fewer than 40000.
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kPerThread));
  // No draw may return 0.
  EXPECT_EQ(all.count(0), 0u);
}
