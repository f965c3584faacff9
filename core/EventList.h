#pragma once
// EventList: a multicast list of DelegateBindings, owned by value. Layout {one inline entry, heap
// entries, count, capacity, compaction threshold, broadcast depth}: a list of one handler needs no
// heap block. A broadcast runs the entries from the last to the first; handlers added during it
// are not called in it, and handlers removed during it are only emptied in place. Empty and stale
// entries are dropped lazily by a compaction, which never runs while a broadcast is under way and
// which moves the last entries into each gap, so handler order is not kept across removals.
// Adds compact only once the threshold, counting down on each add, reaches the count.
// Game thread only; nothing is locked.
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "core/DelegateBinding.h"

// The part of a list that does not depend on the handlers' arguments.
class EventListBase {
 public:
  static constexpr int32_t kInlineEntries = 1;

  // Entries in use, emptied ones included until a compaction drops them.
  int32_t GetCount() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  int32_t GetCompactionThreshold() const { return compactionThreshold_; }
  bool UsesHeap() const { return heapEntries_ != nullptr; }
  bool IsBroadcasting() const { return broadcastDepth_ > 0; }

  // Removes every binding bound to object. During a broadcast the entries are only emptied, and
  // the next add compacts; otherwise they are removed at once, with empty and stale ones, and the
  // capacity is trimmed to the count.
  void RemoveAllFor(const void* object);
  // Empties the entry holding handle (false when none does); the next compaction drops it.
  bool Remove(BindingHandle handle);
  // Drops empty and stale entries unless a broadcast is under way. Counting (the add path) counts
  // the threshold down first and compacts only once it is no longer above the count.
  void Compact(bool counting);
  // Destroys n entries from index and moves the last entries into the gap (not during a
  // broadcast). With allowShrink the storage may shrink afterwards.
  void RemoveAtSwap(int32_t index, int32_t n, bool allowShrink);
  // Shrinks the storage after removals when much of it lies unused.
  void ShrinkAfterRemove();
  // Sets the capacity to n (at least the count); 0 and 1 use the inline entry.
  void SetCapacity(int32_t n);

 protected:
  EventListBase() = default;
  EventListBase(const EventListBase&) = delete;
  EventListBase& operator=(const EventListBase&) = delete;
  ~EventListBase();

  const DelegateBindingStorage& EntryAt(int32_t index) const;
  DelegateBindingStorage& EntryAt(int32_t index);
  // Steps 2 to 6 of an add: compacts (counting), appends and moves the temporary's instance into
  // the new entry, leaving the temporary empty; answers its handle. An empty temporary adds
  // nothing and answers the null handle.
  BindingHandle AppendTaken(DelegateBindingStorage& temporary);
  // Destroys every entry and frees the storage: the list is empty afterwards.
  void Clear();
  // Takes over other's entries (this list must be empty); other is left empty.
  void TakeEntriesFrom(EventListBase& other);

  void BeginBroadcast() { ++broadcastDepth_; }
  void EndBroadcast(bool needsCompaction) {
    --broadcastDepth_;
    if (needsCompaction) Compact(false);
  }

  // A byte copy of an entry that a handler runs from: the handler may add entries (which can move
  // the storage) or empty its own entry, and neither may pull the running instance away.
  class RunningEntry {
   public:
    explicit RunningEntry(const DelegateBindingStorage& entry) {
      std::memcpy(bytes_, static_cast<const void*>(&entry), sizeof(bytes_));
    }
    const CallableInstanceBase* GetInstance() const {
      return std::launder(reinterpret_cast<const DelegateBindingStorage*>(bytes_))->GetInstanceBase();
    }

   private:
    alignas(DelegateBindingStorage) unsigned char bytes_[sizeof(DelegateBindingStorage)];
  };

 private:
  // Growth of the entry storage once the count was raised past the capacity; the entries below
  // oldCount are kept.
  void Grow(int32_t oldCount);
  // The inline-first resize keeping the first keptCount entries.
  void ResizeStorage(int32_t capacity, int32_t keptCount);
  DelegateBindingStorage* Entries();
  const DelegateBindingStorage* Entries() const;

  alignas(DelegateBindingStorage) unsigned char inlineEntry_[sizeof(DelegateBindingStorage)];
  DelegateBindingStorage* heapEntries_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = kInlineEntries;
  // Our choice: a new list starts at 2, the floor every compaction leaves.
  int32_t compactionThreshold_ = 2;
  int32_t broadcastDepth_ = 0;
};

// The list of handlers taking Args (EventList<> for none, EventList<bool> for the bool form).
template <class... Args>
class EventList : public EventListBase {
 public:
  using Binding = DelegateBinding<void(Args...)>;
  using Function = void (*)(Args...);

  EventList() = default;
  // A copy holds copies of the live entries (same handles), compacted.
  EventList(const EventList& other) { CopyEntriesFrom(other); }
  EventList(EventList&& other) noexcept { TakeEntriesFrom(other); }
  EventList& operator=(const EventList& other) {
    if (this != &other) {
      EventList copy(other);
      Clear();
      TakeEntriesFrom(copy);
    }
    return *this;
  }
  EventList& operator=(EventList&& other) noexcept {
    if (this != &other) {
      Clear();
      TakeEntriesFrom(other);
    }
    return *this;
  }
  ~EventList() = default;

  // Moves a bound binding into a new entry (the list compacts first when its threshold says so);
  // answers its handle. An empty binding adds nothing and answers the null handle. This is how a
  // layer above adds callables of its own kinds.
  BindingHandle Add(Binding&& binding) { return AppendTaken(binding); }
  // A plain function; a null function adds nothing.
  BindingHandle AddFunction(Function function) { return Add(Binding::BindPlainFunction(function)); }
  // A lambda without captures.
  template <class Callable>
  BindingHandle AddStateless(Callable) {
    Binding binding;
    binding.template Emplace<StatelessInstance<Callable, void(Args...)>>();
    return Add(std::move(binding));
  }

  // Runs every entry from the last to the first with the arguments. Entries found empty or unable
  // to run are dropped by a compaction after the walk.
  void Broadcast(Args... args);

  // The entry at index (it may be empty).
  const DelegateBindingStorage& GetEntry(int32_t index) const { return EntryAt(index); }

 private:
  void CopyEntriesFrom(const EventList& other);
};

template <class... Args>
void EventList<Args...>::Broadcast(Args... args) {
  using Instance = CallableInstance<void(Args...)>;
  BeginBroadcast();
  bool needsCompaction = false;
  // Starting from the count of now: entries added by the handlers lie above it.
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    const RunningEntry running(EntryAt(i));
    const auto* instance = static_cast<const Instance*>(running.GetInstance());
    if (instance == nullptr || !instance->ExecuteIfBound(args...)) needsCompaction = true;
  }
  EndBroadcast(needsCompaction);
}

template <class... Args>
void EventList<Args...>::CopyEntriesFrom(const EventList& other) {
  using Instance = CallableInstance<void(Args...)>;
  for (int32_t i = 0; i < other.GetCount(); ++i) {
    const auto* instance = static_cast<const Instance*>(other.GetEntry(i).GetInstanceBase());
    if (instance == nullptr) continue;
    Binding copy;
    instance->CopyInto(copy);
    Add(std::move(copy));
  }
}
