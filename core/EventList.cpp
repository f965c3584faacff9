/*
 * Stores bindings as raw 48-byte records moved by memcpy, so each instance must be destroyed by
 * hand and exactly once. Adds go through AppendTaken, which may compact first and then grows the
 * storage when it is full. Removal during a broadcast only empties entries, since the walk goes by
 * index and no entry may move under it; Compact or RemoveAllFor later closes the gaps. Both then
 * reset the countdown that decides when adds compact again.
 */
#include "core/EventList.h"

#include <algorithm>
#include <limits>

#include "core/ArrayGrowth.h"
#include "core/Memory.h"

namespace {

constexpr std::size_t kEntryBytes = sizeof(DelegateBindingStorage);
// The shrink rule's byte figure: 16 KiB of slack at 64 bytes an entry.
constexpr int64_t kShrinkSlackEntries = 16384 / 64;
constexpr int64_t kShrinkMinimumSlack = 64;

}  // namespace

EventListBase::~EventListBase() {
  assert(broadcastDepth_ == 0 && "an event list destroyed by one of its own handlers");
  Clear();
}

BindingHandle EventListBase::AppendTaken(DelegateBindingStorage& temporary) {
  if (!temporary.IsBound()) {
    temporary.Destroy();
    return {};
  }
  Compact(true);
  const BindingHandle handle = temporary.GetHandle();
  // The count is raised before Grow because Grow sizes from it; the old count tells how many
  // entries to keep.
  const int32_t index = count_;
  ++count_;
  if (capacity_ < count_) Grow(index);
  // The instance moves by its bytes: inline content is copied, a heap block is taken over.
  std::memcpy(static_cast<void*>(&Entries()[index]), static_cast<const void*>(&temporary),
              kEntryBytes);
  // The temporary gives up the instance, so its destructor neither destroys it nor frees the
  // block.
  temporary.heapBlock_ = nullptr;
  temporary.unitCount_ = 0;
  return handle;
}

void EventListBase::Clear() {
  DelegateBindingStorage* entries = Entries();
  for (int32_t i = 0; i < count_; ++i) entries[i].Destroy();
  entries_.Resize(0, kInlineEntries);
  count_ = 0;
  capacity_ = kInlineEntries;
  compactionThreshold_ = kMinimumCompactionThreshold;
}

void EventListBase::TakeEntriesFrom(EventListBase& other) {
  assert(count_ == 0 && !entries_.IsOnHeap());
  assert(broadcastDepth_ == 0 && other.broadcastDepth_ == 0);
  entries_ = std::move(other.entries_);
  count_ = std::exchange(other.count_, 0);
  capacity_ = std::exchange(other.capacity_, kInlineEntries);
  compactionThreshold_ = std::exchange(other.compactionThreshold_, kMinimumCompactionThreshold);
}

void EventListBase::RemoveAllFor(const void* object) {
  if (broadcastDepth_ > 0) {
    bool emptied = false;
    for (int32_t i = 0; i < count_; ++i) {
      DelegateBindingStorage& entry = EntryAt(i);
      const CallableInstanceBase* instance = entry.GetInstanceBase();
      if (instance != nullptr && instance->IsBoundTo(object)) {
        entry.DestroyKeepingBlock();
        emptied = true;
      }
    }
    // From 0, the next add outside a broadcast counts down to -1, which is never above the count,
    // and so compacts.
    if (emptied) compactionThreshold_ = 0;
    return;
  }
  for (int32_t i = 0; i < count_;) {
    const CallableInstanceBase* instance = EntryAt(i).GetInstanceBase();
    if (instance == nullptr || instance->IsBoundTo(object) || instance->IsStale()) {
      RemoveAtSwap(i, 1, false);  // the entry moved into slot i is examined next
    } else {
      ++i;
    }
  }
  compactionThreshold_ = std::max(kMinimumCompactionThreshold, 2 * count_);
  if (capacity_ != count_) SetCapacity(count_);
}

bool EventListBase::Remove(BindingHandle handle) {
  if (!handle.IsValid()) return false;
  for (int32_t i = 0; i < count_; ++i) {
    DelegateBindingStorage& entry = EntryAt(i);
    if (!entry.IsBound() || entry.GetHandle() != handle) continue;
    if (broadcastDepth_ > 0) {
      entry.DestroyKeepingBlock();
    } else {
      entry.Destroy();
    }
    return true;
  }
  return false;
}

void EventListBase::Compact(bool counting) {
  if (broadcastDepth_ > 0) return;
  if (counting) {
    --compactionThreshold_;
    // A compaction at 4 entries sets 8 and its add makes 5; the next add sees 7 > 5 and skips, the
    // one after sees 6 against 6 and compacts.
    if (compactionThreshold_ > count_) return;
  }
  const int32_t oldCount = count_;
  for (int32_t i = 0; i < count_;) {
    const CallableInstanceBase* instance = EntryAt(i).GetInstanceBase();
    if (instance == nullptr || instance->IsStale()) {
      RemoveAtSwap(i, 1, true);  // the entry moved into slot i is examined next
    } else {
      ++i;
    }
  }
  compactionThreshold_ = std::max(kMinimumCompactionThreshold, 2 * count_);
  // Trims only when more than half went: 10 entries down to 3 give a threshold of 6, and 10 > 6;
  // down to 6 gives 12, and this trim is skipped.
  if (oldCount > compactionThreshold_ && capacity_ != count_) SetCapacity(count_);
}

void EventListBase::RemoveAtSwap(int32_t index, int32_t n, bool allowShrink) {
  if (n == 0) return;
  assert(broadcastDepth_ == 0 && "entries never move while a broadcast is under way");
  assert(index >= 0 && n > 0 && index + n <= count_);
  DelegateBindingStorage* entries = Entries();
  // Destroy frees a heap block kept by an entry emptied during a broadcast, too.
  for (int32_t i = index; i < index + n; ++i) entries[i].Destroy();
  // Only entries behind the gap can fill it: with 5 entries, removing 2 from index 2 moves just
  // entry 4 into slot 2. The source starts at or after the gap's end, so the copy cannot overlap.
  const int32_t moved = std::min(n, count_ - (index + n));
  if (moved > 0) {
    std::memcpy(static_cast<void*>(&entries[index]), static_cast<const void*>(&entries[count_ - moved]),
                static_cast<std::size_t>(moved) * kEntryBytes);
  }
  count_ -= n;
  if (allowShrink) ShrinkAfterRemove();
}

void EventListBase::ShrinkAfterRemove() {
  int32_t target = capacity_;
  if (count_ <= 1) {
    target = 1;
  } else {
    const int64_t slack = static_cast<int64_t>(capacity_) - count_;
    // Capacity 200 with 100 entries shrinks, as 300 < 400 and the slack of 100 exceeds 64;
    // capacity 22 with 5 has a slack of only 17 and stays.
    const bool wasteful = slack >= kShrinkSlackEntries ||
                          static_cast<int64_t>(count_) * 3 < static_cast<int64_t>(capacity_) * 2;
    if (wasteful && slack > kShrinkMinimumSlack) target = RoundUpToSizeClass(count_);
  }
  if (target != capacity_) ResizeStorage(target, count_);
}

void EventListBase::SetCapacity(int32_t n) {
  assert(n >= count_);
  // A capacity of 0 is recorded as such; the next add finds it below the count and Grow sets it
  // back to 1.
  const int32_t target = n <= kInlineEntries ? n : RoundUpToSizeClass(n);
  if (target != capacity_) ResizeStorage(target, count_);
}

// Our growth of the entry storage: the shared array rule, with the inline entry counting as no
// allocation (a second handler gets room for 4, later ones n + 3n/8 + 16).
void EventListBase::Grow(int32_t oldCount) {
  // A fifth entry at capacity 4 asks for 5 + 1 + 16 = 22.
  const int32_t capacity =
      count_ <= kInlineEntries
          ? kInlineEntries
          : CalculateArrayGrowth(count_, capacity_ <= kInlineEntries ? 0 : capacity_, kEntryBytes);
  ResizeStorage(capacity, oldCount);
}

void EventListBase::ResizeStorage(int32_t capacity, int32_t keptCount) {
  entries_.Resize(keptCount, capacity);
  capacity_ = capacity;
}

int32_t EventListBase::RoundUpToSizeClass(int32_t entries) {
  const std::size_t bytes = RoundUpAllocationSize(static_cast<std::size_t>(entries) * kEntryBytes);
  const std::size_t rounded = bytes / kEntryBytes;
  // The division keeps whole entries only: if 240 bytes were rounded to 256, the answer would
  // still be 5. A result below the request or beyond int32_t becomes the int32_t maximum.
  return rounded < static_cast<std::size_t>(entries) ||
                 rounded > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())
             ? std::numeric_limits<int32_t>::max()
             : static_cast<int32_t>(rounded);
}
