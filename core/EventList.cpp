#include "core/EventList.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::size_t kEntryBytes = sizeof(DelegateBindingStorage);
// The shrink rule's byte figure: 16 KiB of slack at 64 bytes an entry.
constexpr int64_t kShrinkSlackEntries = 16384 / 64;
constexpr int64_t kShrinkMinimumSlack = 64;

// Until the shared heap functions of core/ land here, the C heap (16-byte aligned blocks).
void* AllocateMemory(std::size_t size) {
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) std::abort();
  return block;
}
void* ReallocateMemory(void* block, std::size_t size) {
  void* moved = std::realloc(block, size != 0 ? size : 1);
  if (moved == nullptr) std::abort();
  return moved;
}
void FreeMemory(void* block) { std::free(block); }

}  // namespace

EventListBase::~EventListBase() {
  assert(broadcastDepth_ == 0 && "an event list destroyed by one of its own handlers");
  Clear();
}

DelegateBindingStorage* EventListBase::Entries() {
  return heapEntries_ != nullptr ? heapEntries_
                                 : std::launder(reinterpret_cast<DelegateBindingStorage*>(inlineEntry_));
}

const DelegateBindingStorage* EventListBase::Entries() const {
  return const_cast<EventListBase*>(this)->Entries();
}

DelegateBindingStorage& EventListBase::EntryAt(int32_t index) {
  assert(index >= 0 && index < count_);
  return Entries()[index];
}

const DelegateBindingStorage& EventListBase::EntryAt(int32_t index) const {
  assert(index >= 0 && index < count_);
  return Entries()[index];
}

BindingHandle EventListBase::AppendTaken(DelegateBindingStorage& temporary) {
  if (!temporary.IsBound()) {
    temporary.Destroy();
    return {};
  }
  Compact(true);
  const BindingHandle handle = temporary.GetHandle();
  const int32_t index = count_;
  ++count_;
  if (capacity_ < count_) Grow(index);
  // The instance moves by its bytes: inline content is copied, a heap block is taken over.
  std::memcpy(static_cast<void*>(&Entries()[index]), static_cast<const void*>(&temporary),
              kEntryBytes);
  temporary.heapBlock_ = nullptr;
  temporary.unitCount_ = 0;
  return handle;
}

void EventListBase::Clear() {
  DelegateBindingStorage* entries = Entries();
  for (int32_t i = 0; i < count_; ++i) entries[i].Destroy();
  FreeMemory(heapEntries_);
  heapEntries_ = nullptr;
  count_ = 0;
  capacity_ = kInlineEntries;
  compactionThreshold_ = 2;
}

void EventListBase::TakeEntriesFrom(EventListBase& other) {
  assert(count_ == 0 && heapEntries_ == nullptr);
  assert(broadcastDepth_ == 0 && other.broadcastDepth_ == 0);
  if (other.heapEntries_ == nullptr) {
    std::memcpy(inlineEntry_, other.inlineEntry_, sizeof(inlineEntry_));
  }
  heapEntries_ = std::exchange(other.heapEntries_, nullptr);
  count_ = std::exchange(other.count_, 0);
  capacity_ = std::exchange(other.capacity_, kInlineEntries);
  compactionThreshold_ = std::exchange(other.compactionThreshold_, 2);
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
  compactionThreshold_ = std::max(2, 2 * count_);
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
  compactionThreshold_ = std::max(2, 2 * count_);
  if (oldCount > compactionThreshold_ && capacity_ != count_) SetCapacity(count_);
}

void EventListBase::RemoveAtSwap(int32_t index, int32_t n, bool allowShrink) {
  if (n == 0) return;
  assert(broadcastDepth_ == 0 && "entries never move while a broadcast is under way");
  assert(index >= 0 && n > 0 && index + n <= count_);
  DelegateBindingStorage* entries = Entries();
  // Destroy frees a heap block kept by an entry emptied during a broadcast, too.
  for (int32_t i = index; i < index + n; ++i) entries[i].Destroy();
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
    const bool wasteful = slack >= kShrinkSlackEntries ||
                          static_cast<int64_t>(count_) * 3 < static_cast<int64_t>(capacity_) * 2;
    if (wasteful && slack > kShrinkMinimumSlack) target = count_;
  }
  if (target != capacity_) ResizeStorage(target, count_);
}

void EventListBase::SetCapacity(int32_t n) {
  assert(n >= count_);
  if (n != capacity_) ResizeStorage(n, count_);
}

// Our growth of the entry storage: the shared array rule, with the inline entry counting as no
// allocation (a second handler gets room for 4, later ones n + 3n/8 + 16).
void EventListBase::Grow(int32_t oldCount) {
  const int64_t needed = count_;
  int64_t capacity;
  if (needed <= kInlineEntries) {
    capacity = kInlineEntries;
  } else if (capacity_ <= kInlineEntries && needed <= 4) {
    capacity = 4;
  } else {
    capacity = needed + 3 * needed / 8 + 16;
  }
  ResizeStorage(static_cast<int32_t>(std::min<int64_t>(capacity, std::numeric_limits<int32_t>::max())),
                oldCount);
}

void EventListBase::ResizeStorage(int32_t capacity, int32_t keptCount) {
  assert(keptCount <= std::max(capacity, kInlineEntries));
  const std::size_t keptBytes = static_cast<std::size_t>(keptCount) * kEntryBytes;
  if (capacity <= kInlineEntries) {
    if (heapEntries_ != nullptr) {
      std::memcpy(inlineEntry_, static_cast<const void*>(heapEntries_), keptBytes);
      FreeMemory(heapEntries_);
      heapEntries_ = nullptr;
    }
  } else {
    const std::size_t bytes = static_cast<std::size_t>(capacity) * kEntryBytes;
    if (heapEntries_ == nullptr) {
      void* block = AllocateMemory(bytes);
      std::memcpy(block, inlineEntry_, keptBytes);
      heapEntries_ = static_cast<DelegateBindingStorage*>(block);
    } else {
      heapEntries_ = static_cast<DelegateBindingStorage*>(ReallocateMemory(heapEntries_, bytes));
    }
  }
  capacity_ = capacity;
}
