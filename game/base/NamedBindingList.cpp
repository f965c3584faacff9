#include "game/base/NamedBindingList.h"

#include <algorithm>

#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/ProcessEvent.h"

namespace {

// Entries copied for one broadcast: four in place, a heap block beyond that.
class NamedBindingSnapshot {
 public:
  static constexpr int32_t InlineCount = 4;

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

bool IsStaleBinding(const NamedBinding& entry) { return entry.functionName.IsNone() || !entry.object.IsValid(true); }

bool SameNamedBinding(const NamedBinding& a, const NamedBinding& b) {
  // Same table entry: two entries whose objects have gone stay apart, so removal by value takes
  // out the very entry that went stale.
  return a.object == b.object && a.functionName == b.functionName;
}

void NamedBindingList::RemoveEntryAt(int32_t index) { bindings.RemoveAtSwap(index); }

int32_t NamedBindingList::FindEntry(const NamedBinding& binding) const {
  for (int32_t i = 0; i < bindings.Num(); ++i) {
    if (SameNamedBinding(bindings[i], binding)) return i;
  }
  return -1;
}

void NamedBindingList::Compact() {
  for (int32_t i = 0; i < bindings.Num();) {
    if (IsStaleBinding(bindings[i])) RemoveEntryAt(i);  // the former last entry is examined next
    else ++i;
  }
}

void NamedBindingList::RemoveObject(const ObjectBase* object) {
  // Downwards: the entry moved into a freed slot has been examined already.
  for (int32_t i = bindings.Num() - 1; i >= 0; --i) {
    const NamedBinding& entry = bindings[i];
    if ((object && entry.object.Get() == object) || IsStaleBinding(entry)) RemoveEntryAt(i);
  }
}

void BroadcastNamedBindings(NamedBindingList& list, void* parameters) {
  if (list.Num() < 1) return;
  const NamedBindingSnapshot snapshot(list.Entries());
  for (int32_t i = 0; i < snapshot.Num(); ++i) {
    const NamedBinding& entry = snapshot[i];
    if (!entry.functionName.IsNone()) {
      if (ObjectBase* target = entry.object.Get()) {
        if (const FunctionDescriptor* function = FindFunctionByName(target, entry.functionName)) {
          ProcessEvent(target, function, parameters);
          continue;
        }
      }
      if (entry.object.IsValid(true)) continue;  // dormant
    }
    // Stale: removed by value, since handlers may have reordered the live list meanwhile.
    const int32_t at = list.FindEntry(entry);
    if (at >= 0) list.RemoveEntryAt(at);
  }
}

void AddUniqueDynamicBinding(NamedBindingList& list, const ObjectBase* object, NameValue functionName) {
  const NamedBinding binding{WeakObjectRef(object), functionName};
  if (list.FindEntry(binding) < 0) list.Entries().Add(binding);
  list.Compact();
}

NameValue HandlerNameOf(std::u16string_view qualifiedName) {
  const size_t at = qualifiedName.rfind(u"::");
  return NameValue(at == std::u16string_view::npos ? qualifiedName : qualifiedName.substr(at + 2));
}
