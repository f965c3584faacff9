#include "core/EventList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <type_traits>
#include <vector>

namespace {

// What the handlers of a test saw and what they are told to do.
struct HandlerLog {
  std::vector<int> calls;
  std::set<int> stale;
  std::map<int, const void*> owners;  // the object each handler counts as bound to
  std::function<void(int id)> onCall;  // runs inside the handler, before it records the call
};

struct NoPadding {};
struct TwoWords {
  uint64_t words[2] = {};
};

// A handler kind that lives inline (32 bytes) or, with OnHeap, in a heap block (48 bytes).
template <bool OnHeap>
class RecordingHandler final : public CallableInstanceOf<RecordingHandler<OnHeap>, void()> {
 public:
  RecordingHandler(HandlerLog* log, int id) : log_(log), id_(id) {}

  bool IsBoundTo(const void* object) const override {
    const auto owner = log_->owners.find(id_);
    return owner != log_->owners.end() && owner->second == object;
  }
  bool IsStale() const override { return log_->stale.count(id_) != 0; }
  bool ExecuteIfBound() const override {
    if (IsStale()) return false;
    if (log_->onCall) log_->onCall(id_);
    // Reads its own members after calling out on purpose: the list keeps them alive.
    log_->calls.push_back(id_);
    return true;
  }
  void Execute() const override { ExecuteIfBound(); }

 private:
  HandlerLog* log_;
  int32_t id_;
  [[no_unique_address]] std::conditional_t<OnHeap, TwoWords, NoPadding> padding_;

 public:
  BindingHandle Handle = NewDelegateHandle();
};

static_assert(sizeof(RecordingHandler<false>) == 32 && sizeof(RecordingHandler<true>) == 48);

template <bool OnHeap = false>
BindingHandle AddHandler(EventList<>& list, HandlerLog& log, int id) {
  DelegateBinding<void()> binding;
  binding.Emplace<RecordingHandler<OnHeap>>(&log, id);
  return list.Add(std::move(binding));
}

BindingHandle AddHandler(EventList<>& list, HandlerLog& log, int id, bool onHeap) {
  return onHeap ? AddHandler<true>(list, log, id) : AddHandler<false>(list, log, id);
}

std::vector<BindingHandle> EntryHandles(const EventList<>& list) {
  std::vector<BindingHandle> handles;
  for (int32_t i = 0; i < list.GetCount(); ++i) handles.push_back(list.GetEntry(i).GetHandle());
  return handles;
}

std::vector<int> received;
void ReceiveInt(int value) { received.push_back(value); }
void ReceiveBool(bool value) { received.push_back(value ? 1 : 0); }

}  // namespace

TEST(EventListTest, BroadcastRunsFromTheLastEntryToTheFirst) {
  for (bool onHeap : {false, true}) {
    HandlerLog log;
    EventList<> list;
    AddHandler(list, log, 1, onHeap);  // A
    AddHandler(list, log, 2, onHeap);  // B
    AddHandler(list, log, 3, onHeap);  // C
    list.Broadcast();
    EXPECT_EQ(log.calls, (std::vector<int>{3, 2, 1}));
  }

  received.clear();
  EventList<int> ints;
  ints.AddFunction(&ReceiveInt);
  ints.AddStateless([](int value) { received.push_back(value * 10); });
  ints.Broadcast(4);
  EXPECT_EQ(received, (std::vector<int>{40, 4}));

  received.clear();
  EventList<bool> flags;
  flags.AddFunction(&ReceiveBool);
  flags.Broadcast(true);
  flags.Broadcast(false);
  EXPECT_EQ(received, (std::vector<int>{1, 0}));
  EXPECT_FALSE(flags.AddFunction(nullptr).IsValid());
  EXPECT_EQ(flags.GetCount(), 1);
}

TEST(EventListTest, OneHandlerNeedsNoHeapAndHandlesAreUnique) {
  HandlerLog log;
  EventList<> list;
  std::set<uint64_t> handles;
  handles.insert(AddHandler(list, log, 1).Value);
  EXPECT_FALSE(list.UsesHeap());
  for (int id = 2; id <= 20; ++id) handles.insert(AddHandler(list, log, id).Value);
  EXPECT_TRUE(list.UsesHeap());
  EXPECT_EQ(handles.size(), 20u);
  EXPECT_EQ(handles.count(0), 0u);
}

TEST(EventListTest, HandlersAddedDuringABroadcastAreNotCalledInIt) {
  for (bool onHeap : {false, true}) {
    SCOPED_TRACE(onHeap ? "heap handlers" : "inline handlers");
    HandlerLog log;
    EventList<> list;
    AddHandler(list, log, 1, onHeap);
    AddHandler(list, log, 2, onHeap);
    int nextId = 100;
    log.onCall = [&](int id) {
      // Enough additions to reallocate the entry storage under the running handler.
      if (id == 2) {
        for (int k = 0; k < 30; ++k) AddHandler(list, log, nextId++, onHeap);
      }
    };
    list.Broadcast();
    EXPECT_EQ(log.calls, (std::vector<int>{2, 1}));
    EXPECT_EQ(list.GetCount(), 32);

    log.onCall = nullptr;
    log.calls.clear();
    list.Broadcast();
    ASSERT_EQ(log.calls.size(), 32u);
    EXPECT_EQ(log.calls.front(), 129);
    EXPECT_EQ(log.calls.back(), 1);
  }
}

TEST(EventListTest, RemovalDuringABroadcastOnlyEmptiesAndCompactionWaitsForItsEnd) {
  for (bool onHeap : {false, true}) {
    SCOPED_TRACE(onHeap ? "heap handlers" : "inline handlers");
    HandlerLog log;
    EventList<> list;
    const int owner = 0;
    const BindingHandle a = AddHandler(list, log, 1, onHeap);
    AddHandler(list, log, 2, onHeap);
    const BindingHandle c = AddHandler(list, log, 3, onHeap);
    const BindingHandle d = AddHandler(list, log, 4, onHeap);
    log.owners[2] = &owner;
    std::vector<BindingHandle> handlesDuring;
    log.onCall = [&](int id) {
      if (id == 4) {
        EXPECT_TRUE(list.Remove(d));  // its own entry, while it runs
        EXPECT_TRUE(list.Remove(a));
        list.RemoveAllFor(&owner);
        list.Compact(false);  // does nothing while the broadcast runs
        handlesDuring = EntryHandles(list);
      }
    };
    list.Broadcast();
    EXPECT_EQ(log.calls, (std::vector<int>{4, 3}));  // B and A were emptied before their turn
    ASSERT_EQ(handlesDuring.size(), 4u);  // nothing moved or dropped during the broadcast
    EXPECT_FALSE(handlesDuring[0].IsValid());
    EXPECT_FALSE(handlesDuring[1].IsValid());
    EXPECT_EQ(handlesDuring[2], c);
    EXPECT_FALSE(handlesDuring[3].IsValid());
    // The broadcast met empty entries, so it compacted once it was over.
    EXPECT_EQ(EntryHandles(list), std::vector<BindingHandle>{c});
    EXPECT_FALSE(list.UsesHeap());
  }
}

TEST(EventListTest, RemoveAllForDuringABroadcastMakesTheNextAddCompact) {
  HandlerLog log;
  EventList<> list;
  const int owner = 0;
  for (int id = 1; id <= 6; ++id) AddHandler(list, log, id);
  log.owners[6] = &owner;  // the last entry: already run when the handler of 2 runs
  log.onCall = [&](int id) {
    if (id == 2) list.RemoveAllFor(&owner);
  };
  list.Broadcast();
  EXPECT_EQ(log.calls, (std::vector<int>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(list.GetCount(), 6);  // the walk had passed the emptied entry
  EXPECT_EQ(list.GetCompactionThreshold(), 0);
  log.onCall = nullptr;
  AddHandler(list, log, 7);
  EXPECT_EQ(list.GetCount(), 6);  // 5 survivors and the new one
}

TEST(EventListTest, StaleEntryIsDroppedAfterTheBroadcastAndTheLastEntryTakesItsPlace) {
  HandlerLog log;
  EventList<> list;
  const BindingHandle a = AddHandler(list, log, 1);
  AddHandler(list, log, 2);
  const BindingHandle c = AddHandler(list, log, 3);
  const BindingHandle d = AddHandler(list, log, 4);
  log.stale.insert(2);
  list.Broadcast();
  EXPECT_EQ(log.calls, (std::vector<int>{4, 3, 1}));
  EXPECT_EQ(EntryHandles(list), (std::vector<BindingHandle>{a, d, c}));
}

TEST(EventListTest, RemoveAllForOutsideABroadcastRemovesAtOnceAndTrimsTheCapacity) {
  HandlerLog log;
  EventList<> list;
  const int owner = 0;
  std::vector<BindingHandle> handles;
  for (int id = 1; id <= 6; ++id) handles.push_back(AddHandler(list, log, id, id % 2 == 0));
  log.owners[1] = &owner;
  log.owners[4] = &owner;
  log.stale.insert(5);  // stale entries go too
  list.RemoveAllFor(&owner);
  // 1 is replaced by 6; 4 by 5, which is stale and replaced in turn by 3.
  EXPECT_EQ(EntryHandles(list), (std::vector<BindingHandle>{handles[5], handles[1], handles[2]}));
  EXPECT_EQ(list.GetCapacity(), 3);
  EXPECT_EQ(list.GetCompactionThreshold(), 6);
}

TEST(EventListTest, RemoveByHandleEmptiesTheEntryForTheNextCompaction) {
  HandlerLog log;
  EventList<> list;
  const BindingHandle a = AddHandler(list, log, 1);
  const BindingHandle b = AddHandler<true>(list, log, 2);
  EXPECT_TRUE(list.Remove(b));
  EXPECT_FALSE(list.Remove(b));
  EXPECT_FALSE(list.Remove(BindingHandle{}));
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_FALSE(list.GetEntry(1).IsBound());
  EXPECT_FALSE(list.GetEntry(1).UsesHeap());  // outside a broadcast the block goes at once
  list.Broadcast();
  EXPECT_EQ(log.calls, (std::vector<int>{1}));
  EXPECT_EQ(EntryHandles(list), std::vector<BindingHandle>{a});
}

TEST(EventListTest, CompactionThresholdFigures) {
  HandlerLog log;
  EventList<> list;
  EXPECT_EQ(list.GetCompactionThreshold(), 2);
  for (int id = 1; id <= 3; ++id) AddHandler(list, log, id);
  list.Compact(false);
  EXPECT_EQ(list.GetCompactionThreshold(), 6);  // 3 entries left
  log.stale = {1, 2, 3};
  list.Compact(false);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCompactionThreshold(), 2);  // none left

  // Ten adds leave the threshold at 15; with two entries left it is far above the count, and an
  // add leaves a stale entry in place.
  log.stale.clear();
  for (int id = 1; id <= 10; ++id) AddHandler(list, log, id);
  EXPECT_EQ(list.GetCompactionThreshold(), 15);
  list.RemoveAtSwap(0, 8, false);
  ASSERT_EQ(list.GetCount(), 2);
  log.stale.insert(9);
  AddHandler(list, log, 11);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetCompactionThreshold(), 14);
}

TEST(EventListTest, SetCapacityOfOneKeepsTheInlineEntry) {
  HandlerLog log;
  EventList<> list;
  for (int id = 1; id <= 5; ++id) AddHandler(list, log, id);
  ASSERT_TRUE(list.UsesHeap());
  list.RemoveAtSwap(0, 4, false);  // entry 5 moves to the front
  list.SetCapacity(1);
  EXPECT_FALSE(list.UsesHeap());
  EXPECT_EQ(list.GetCapacity(), 1);
  list.Broadcast();
  EXPECT_EQ(log.calls, (std::vector<int>{5}));
}

TEST(EventListTest, ShrinkAfterRemoveNeedsMoreThan64SpareEntries) {
  struct Case {
    int32_t capacity;
    int32_t removed;
    int32_t expectedCapacity;
  };
  const Case cases[] = {
      {100, 70, 30},    // 70 spare, count below two thirds of the capacity
      {100, 60, 100},   // 60 spare is not more than 64
      {900, 260, 640},  // 16 KiB spare (260 entries of 64 bytes) even above two thirds
      {900, 250, 900},  // 250 spare entries are less than 16 KiB and the count is above two thirds
      {100, 99, 1},     // a single entry goes back inline
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.capacity << " less " << c.removed);
    HandlerLog log;
    EventList<> list;
    list.SetCapacity(c.capacity);
    for (int id = 0; id < c.capacity; ++id) AddHandler(list, log, id);
    ASSERT_EQ(list.GetCapacity(), c.capacity);
    list.RemoveAtSwap(0, c.removed, true);
    EXPECT_EQ(list.GetCapacity(), c.expectedCapacity);
    EXPECT_EQ(list.UsesHeap(), c.expectedCapacity > 1);
  }
}

TEST(EventListTest, CopiesHoldTheLiveEntriesWithTheirHandles) {
  HandlerLog log;
  EventList<> list;
  const BindingHandle a = AddHandler(list, log, 1);
  const BindingHandle b = AddHandler<true>(list, log, 2);
  const BindingHandle c = AddHandler(list, log, 3);
  list.Remove(b);
  EventList<> copy(list);
  EXPECT_EQ(EntryHandles(copy), (std::vector<BindingHandle>{a, c}));
  EventList<> moved(std::move(copy));
  EXPECT_EQ(copy.GetCount(), 0);  // NOLINT(bugprone-use-after-move)
  moved.Broadcast();
  EXPECT_EQ(log.calls, (std::vector<int>{3, 1}));
  list = moved;
  EXPECT_EQ(EntryHandles(list), (std::vector<BindingHandle>{a, c}));
}
