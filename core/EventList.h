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
#include "core/InlineAllocation.h"

// The part of a list that does not depend on the handlers' arguments.
class EventListBase {
 public:
  static constexpr int32_t kInlineEntries = 1;
  // A compaction sets the threshold to twice the count, and never below this.
  static constexpr int32_t kMinimumCompactionThreshold = 2;

  // Entries in use, emptied ones included until a compaction drops them.
  int32_t GetCount() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  int32_t GetCompactionThreshold() const { return compactionThreshold_; }
  bool UsesHeap() const { return entries_.IsOnHeap(); }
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

  const DelegateBindingStorage& EntryAt(int32_t index) const {
    assert(index >= 0 && index < count_);
    return Entries()[index];
  }
  DelegateBindingStorage& EntryAt(int32_t index) {
    assert(index >= 0 && index < count_);
    return Entries()[index];
  }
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

  // The instance a handler runs from. A handler may add entries, which can move the entry
  // storage, or empty its own entry; so an inline instance runs from a copy of its bytes, and a
  // heap block stays where it is (growth moves only the records, and an entry emptied during a
  // broadcast keeps its block until the list compacts).
  class RunningEntry {
   public:
    explicit RunningEntry(const DelegateBindingStorage& entry) {
      if (entry.unitCount_ == 0) {
        instance_ = nullptr;
      } else if (entry.heapBlock_ != nullptr) {
        instance_ = std::launder(static_cast<const CallableInstanceBase*>(entry.heapBlock_));
      } else {
        std::memcpy(bytes_, entry.inline_, sizeof(bytes_));
        instance_ = std::launder(reinterpret_cast<const CallableInstanceBase*>(bytes_));
      }
    }
    RunningEntry(const RunningEntry&) = delete;
    RunningEntry& operator=(const RunningEntry&) = delete;
    const CallableInstanceBase* GetInstance() const { return instance_; }

   private:
    alignas(DelegateBindingStorage) unsigned char bytes_[DelegateBindingStorage::kInlineBytes];
    const CallableInstanceBase* instance_;
  };

 private:
  // Growth of the entry storage once the count was raised past the capacity; the entries below
  // oldCount are kept.
  void Grow(int32_t oldCount);
  // The inline-first resize keeping the first keptCount entries.
  void ResizeStorage(int32_t capacity, int32_t keptCount);
  // A count of entries rounded up to the allocator's size class.
  static int32_t RoundUpToSizeClass(int32_t entries);
  DelegateBindingStorage* Entries() {
    return std::launder(reinterpret_cast<DelegateBindingStorage*>(entries_.GetData()));
  }
  const DelegateBindingStorage* Entries() const {
    return std::launder(reinterpret_cast<const DelegateBindingStorage*>(entries_.GetData()));
  }

  // The bytes of one entry: entries are moved as bytes, like the instances in them.
  struct alignas(DelegateBindingStorage) EntryBytes {
    unsigned char bytes[sizeof(DelegateBindingStorage)];
  };

  InlineAllocation<EntryBytes, kInlineEntries> entries_;
  int32_t count_ = 0;
  int32_t capacity_ = kInlineEntries;
  // Our choice: a new list starts at the floor every compaction leaves.
  int32_t compactionThreshold_ = kMinimumCompactionThreshold;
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
