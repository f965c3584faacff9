/*
 * Adds, removes and fires handlers that are stored as weak object and function name pairs. A
 * broadcast walks a private copy, so handlers may change the live list while it runs; the live
 * list is touched only to drop entries found stale. Function names are looked up at each firing,
 * so nothing here caches a function descriptor.
 */
#include "game/central/NamedBindingList.h"

#include <algorithm>

#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/ProcessEvent.h"

namespace {

// Entries copied for one broadcast: four in place, a heap block beyond that.
class NamedBindingSnapshot {
 public:
  static constexpr int32_t InlineCount = 4;

  // Up to four entries use the inline array; a fifth moves the whole copy to one heap block, which
  // the destructor frees. Copying is deleted because two snapshots would free the same block.
  explicit NamedBindingSnapshot(const DynamicArray<NamedBinding>& live) : count_(live.Num()) {
    if (count_ > InlineCount) heap_ = new NamedBinding[static_cast<size_t>(count_)];
    std::copy(live.begin(), live.end(), Data());
  }
  ~NamedBindingSnapshot() { delete[] heap_; }
  NamedBindingSnapshot(const NamedBindingSnapshot&) = delete;
  NamedBindingSnapshot& operator=(const NamedBindingSnapshot&) = delete;

  int32_t Num() const { return count_; }
  const NamedBinding& operator[](int32_t index) const { return Data()[index]; }
  bool IsOnHeap() const { return heap_ != nullptr; }

 private:
  NamedBinding* Data() { return heap_ ? heap_ : inline_; }
  const NamedBinding* Data() const { return heap_ ? heap_ : inline_; }

  NamedBinding inline_[InlineCount];
  NamedBinding* heap_ = nullptr;
  int32_t count_;
};

}  // namespace

bool NamedBinding::IsBound() const {
  if (functionName.IsNone()) return false;
  ObjectBase* target = object.Get();
  return target && FindFunctionByName(target, functionName) != nullptr;
}

void NamedBindingList::RemoveEntryAt(int32_t index) { entries.RemoveAtSwap(index); }

void NamedBindingList::Compact() {
  for (int32_t i = 0; i < entries.Num();) {
    if (entries[i].IsStale()) RemoveEntryAt(i);  // the former last entry is examined next
    else ++i;
  }
}

void NamedBindingList::RemoveObject(const ObjectBase* object) {
  // Downwards: the entry moved into a freed slot has been examined already.
  for (int32_t i = entries.Num() - 1; i >= 0; --i) {
    const NamedBinding& entry = entries[i];
    // Get is null for an object being destroyed, so without the test on object a null argument
    // would match such dormant entries and remove them.
    if ((object && entry.object.Get() == object) || entry.IsStale()) RemoveEntryAt(i);
  }
}

void BroadcastNamedBindings(NamedBindingList& list, void* parameters) {
  if (list.Num() < 1) return;
  // An entry that a handler removes during the broadcast is still in this copy, so it can still
  // fire once more.
  const NamedBindingSnapshot snapshot(list.entries);
  for (int32_t i = 0; i < snapshot.Num(); ++i) {
    const NamedBinding& entry = snapshot[i];
    if (!entry.functionName.IsNone()) {
      if (ObjectBase* target = entry.object.Get()) {
        if (const FunctionDescriptor* function = FindFunctionByName(target, entry.functionName)) {
          ProcessEvent(target, function, parameters);
          continue;
        }
      }
      // A live object whose class lacks the function also arrives here and is kept.
      if (entry.object.IsValid(true)) continue;  // dormant
    }
    // Stale: removed by value, since handlers may have reordered the live list meanwhile.
    const int32_t at = list.entries.Find(entry);
    // The index is negative when a handler or a compaction has already removed the entry.
    if (at >= 0) list.RemoveEntryAt(at);
  }
}

void AddUniqueDynamicBinding(NamedBindingList& list, const ObjectBase* object, NameValue functionName) {
  const NamedBinding binding{WeakObjectRef(object), functionName};
  if (list.entries.Find(binding) < 0) list.entries.Add(binding);
  list.Compact();
}

NameValue HandlerNameOf(std::u16string_view qualifiedName) {
  const size_t at = qualifiedName.rfind(u"::");
  // For "Game::Door::OnOpen" the last separator is at 10, so the name starts at 12 and is
  // "OnOpen".
  return NameValue(at == std::u16string_view::npos ? qualifiedName : qualifiedName.substr(at + 2));
}
