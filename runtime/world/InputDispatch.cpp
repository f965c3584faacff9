#include "runtime/world/InputDispatch.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <tuple>
#include <utility>

#include "runtime/input/InputMappingStore.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/world/InputComponent.h"

namespace {

// The whole stack's action bindings by key: for each event (press, release), key -> the runs of
// bindings it reaches, one run per component in stack order, bindings in their component's order.
// A key event visits only the components that bind its key. Built again when any component's
// bindings, the mappings or the stack change. Holds its stack as weak references: a component
// gone since is passed over when met, as the walk of the stack did.
class StackKeyIndex {
 public:
  struct Run {
    uint32_t position;  // in the stack
    uint32_t first;     // where the component's bindings start in bindings_
    uint32_t count;
  };

  bool BuiltFor(std::span<const WeakObjectRef> stack, const InputMappingStore& mappings) const {
    return built_ && !Stale(mappings) && SameStack(stack);
  }
  // Bindings or mappings changed since the build (the stack is compared apart).
  bool Stale(const InputMappingStore& mappings) const {
    return changes_ != InputComponent::BindingChanges() || generation_ != mappings.Generation() ||
           mappings_ != &mappings;
  }
  // Asked every frame and after every event a handler ran in: the references are compared as
  // whole words, with no branch per field.
  bool SameStack(std::span<const WeakObjectRef> stack) const {
    if (stack.size() != stack_.size()) return false;
    uint64_t differ = 0;
    for (size_t i = 0; i < stack.size(); ++i)
      differ |= std::bit_cast<uint64_t>(stack[i]) ^ std::bit_cast<uint64_t>(stack_[i]);
    return differ == 0;
  }
  void Build(std::span<const WeakObjectRef> stack, const InputMappingStore& mappings);

  // Which events any binding takes: bit 0 press, bit 1 release.
  uint32_t Bound() const { return (tables_[0].runs.empty() ? 0u : 1u) | (tables_[1].runs.empty() ? 0u : 2u); }
  // The key's runs in stack order; empty for none.
  std::span<const Run> Find(NameValue key, InputEvent event) const {
    const Table& table = tables_[event == InputEvent::Pressed ? 0 : 1];
    if (table.slots.empty()) return {};
    const size_t mask = table.slots.size() - 1;
    for (size_t i = (key.GetHash() * 2654435761u) & mask;; i = (i + 1) & mask) {
      const Slot& slot = table.slots[i];
      if (slot.key == key) return std::span<const Run>(table.runs.data() + slot.first, slot.count);
      if (slot.key.IsNone()) return {};
    }
  }
  const uint32_t* Bindings(const Run& run) const { return bindings_.data() + run.first; }
  // The component at a stack position while it lives (the stack holds input components only).
  InputComponent* ComponentAt(uint32_t position) const {
    return static_cast<InputComponent*>(stack_[position].Get());
  }
  bool HasAxes() const { return hasAxes_; }

  bool busy = false;  // a dispatch is using it (one started by a handler takes another)

 private:
  struct Slot {
    NameValue key;  // none: empty
    uint32_t first = 0;
    uint32_t count = 0;
  };
  struct Table {
    std::vector<Slot> slots;  // a power of two, at most half full
    std::vector<Run> runs;
  };
  void BuildTable(Table& table, std::vector<std::tuple<NameValue, uint32_t, uint32_t>>& entries);

  std::vector<WeakObjectRef> stack_;
  Table tables_[2];
  std::vector<uint32_t> bindings_;
  const InputMappingStore* mappings_ = nullptr;
  uint64_t changes_ = 0;
  uint64_t generation_ = 0;
  bool built_ = false;
  bool hasAxes_ = false;  // a component of the stack has axis bindings
};

void StackKeyIndex::Build(std::span<const WeakObjectRef> stack, const InputMappingStore& mappings) {
  stack_.assign(stack.begin(), stack.end());
  bindings_.clear();
  std::vector<std::pair<NameValue, uint32_t>> pairs;
  hasAxes_ = false;
  for (uint32_t position = 0; position < stack_.size(); ++position)
    if (const InputComponent* component = ComponentAt(position))
      hasAxes_ = hasAxes_ || !component->AxisBindings().empty();
  for (int event = 0; event < 2; ++event) {
    // (key, position, binding), made in stack order and binding order: the stable sort by key keeps both.
    std::vector<std::tuple<NameValue, uint32_t, uint32_t>> entries;
    for (uint32_t position = 0; position < stack_.size(); ++position) {
      InputComponent* component = ComponentAt(position);
      if (!component) continue;
      pairs.clear();
      component->CollectKeyBindings(mappings, event == 0 ? InputEvent::Pressed : InputEvent::Released, pairs);
      for (const auto& [key, binding] : pairs) entries.emplace_back(key, position, binding);
    }
    BuildTable(tables_[event], entries);
  }
  mappings_ = &mappings;
  changes_ = InputComponent::BindingChanges();
  generation_ = mappings.Generation();
  built_ = true;
}

void StackKeyIndex::BuildTable(Table& table, std::vector<std::tuple<NameValue, uint32_t, uint32_t>>& entries) {
  table.slots.clear();
  table.runs.clear();
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return std::get<0>(a) < std::get<0>(b) || (std::get<0>(a) == std::get<0>(b) && std::get<1>(a) < std::get<1>(b));
  });
  size_t keys = 0;
  for (size_t i = 0; i < entries.size(); ++i)
    if (i == 0 || std::get<0>(entries[i]) != std::get<0>(entries[i - 1])) ++keys;
  if (keys == 0) return;
  size_t capacity = 16;
  while (capacity < keys * 2) capacity *= 2;
  table.slots.assign(capacity, Slot{});
  const size_t mask = capacity - 1;
  for (size_t i = 0; i < entries.size();) {
    const NameValue key = std::get<0>(entries[i]);
    size_t at = (key.GetHash() * 2654435761u) & mask;
    while (!table.slots[at].key.IsNone()) at = (at + 1) & mask;
    Slot& slot = table.slots[at];
    slot.key = key;
    slot.first = static_cast<uint32_t>(table.runs.size());
    for (; i < entries.size() && std::get<0>(entries[i]) == key; ++i) {
      const uint32_t position = std::get<1>(entries[i]);
      if (slot.count == 0 || table.runs.back().position != position) {
        table.runs.push_back(Run{position, static_cast<uint32_t>(bindings_.size()), 0});
        ++slot.count;
      }
      bindings_.push_back(std::get<2>(entries[i]));
      ++table.runs.back().count;
    }
  }
}

// The indexes of the stacks dispatched on this thread (a few: one per local player, and the menus'
// stack in UI mode). Taken for the length of a dispatch, so a dispatch started by a handler never
// rebuilds the one its caller is walking.
class IndexLease {
 public:
  IndexLease(std::span<const WeakObjectRef> stack, const InputMappingStore& mappings) {
    thread_local std::vector<std::unique_ptr<StackKeyIndex>> indexes;
    thread_local size_t nextToReplace = 0;
    constexpr size_t kKept = 4;
    for (auto& index : indexes) {
      if (!index->busy && index->BuiltFor(stack, mappings)) {
        Take(*index);
        return;
      }
    }
    StackKeyIndex* chosen = nullptr;
    if (indexes.size() < kKept) {
      chosen = indexes.emplace_back(std::make_unique<StackKeyIndex>()).get();
    } else {
      for (size_t n = 0; n < kKept && !chosen; ++n)
        if (StackKeyIndex* candidate = indexes[nextToReplace++ % kKept].get(); !candidate->busy) chosen = candidate;
    }
    if (!chosen) chosen = (own_ = std::make_unique<StackKeyIndex>()).get();
    chosen->Build(stack, mappings);
    Take(*chosen);
  }
  ~IndexLease() { index_->busy = false; }
  IndexLease(const IndexLease&) = delete;
  IndexLease& operator=(const IndexLease&) = delete;
  StackKeyIndex& operator*() const { return *index_; }
  StackKeyIndex* operator->() const { return index_; }

 private:
  void Take(StackKeyIndex& index) {
    index.busy = true;
    index_ = &index;
  }
  StackKeyIndex* index_ = nullptr;
  std::unique_ptr<StackKeyIndex> own_;
};

// One key event down the stack: each component that binds the key runs its bindings, until one that
// fired consumes the event or a blocking component is passed (one that binds nothing of the key
// blocks too). When a handler changes bindings or the mappings, the index is built again and the
// walk goes on below the component it had reached.
void DispatchKeyEvent(StackKeyIndex& index, std::span<const WeakObjectRef> stack, const InputMappingStore& mappings,
                      const KeyEventRecord& event, bool paused, bool& ran) {
  uint32_t next = 0;  // the first stack position not yet passed
  const auto blocksBefore = [&](uint32_t end) {
    for (; next < end; ++next)
      if (const InputComponent* component = index.ComponentAt(next); component && component->blockInput) return true;
    return false;
  };
  for (;;) {
    bool rebuilt = false;
    for (const StackKeyIndex::Run& run : index.Find(event.key, event.event)) {
      if (run.position < next) continue;
      if (blocksBefore(run.position)) return;
      next = run.position + 1;
      InputComponent* component = index.ComponentAt(run.position);
      if (!component) continue;
      bool ranHere = false;
      const bool consumed = component->RunKeyBindings(index.Bindings(run), run.count, event.event, paused, ranHere);
      ran = ran || ranHere;
      if (consumed || component->blockInput) return;
      if (ranHere && index.Stale(mappings)) {
        index.Build(stack, mappings);
        rebuilt = true;
        break;
      }
    }
    if (!rebuilt) return;
  }
}

}  // namespace

void DispatchInputFrame(std::span<const WeakObjectRef> stack, PlayerInput& input, const InputMappingStore& mappings,
                        bool paused) {
  // By index and by copy: a handler may add input, which must not move the event being sent.
  const std::vector<KeyEventRecord>& events = input.GetFrameEvents();
  IndexLease index(stack, mappings);
  for (size_t e = 0; e < events.size(); ++e) {
    const KeyEventRecord event = events[e];
    // An event no binding of the stack takes (a release, mostly) goes nowhere.
    if (!(index->Bound() & (event.event == InputEvent::Pressed ? 1u : 2u))) continue;
    if (event.event == InputEvent::Pressed && input.AnyKeyConsumed() && input.IsConsumed(event.key)) continue;
    bool ran = false;
    DispatchKeyEvent(*index, stack, mappings, event, paused, ran);
    // A handler may have changed the stack itself: the next event goes down the new one.
    if (ran && (index->Stale(mappings) || !index->SameStack(stack))) index->Build(stack, mappings);
  }
  // The index is current here (nothing has run since it was last checked): a stack without axis
  // bindings has no axis pass.
  if (!index->HasAxes()) return;

  // The keys consuming axis bindings took this frame, in a buffer kept for the thread so a frame
  // allocates nothing once it has grown (a dispatch inside a handler finds none and makes its own).
  thread_local std::vector<NameValue> spare;
  std::vector<NameValue> ours;
  ours.swap(spare);
  ours.clear();
  bool blocked = false;
  for (const WeakObjectRef& ref : stack) {
    auto* component = static_cast<InputComponent*>(ref.Get());
    if (!component) continue;
    if (!std::as_const(*component).AxisBindings().empty())
      component->DispatchAxes(input, mappings, paused, blocked, ours);
    if (component->blockInput) blocked = true;
  }
  ours.clear();
  spare.swap(ours);
}

void DispatchInputFrame(const std::vector<InputComponent*>& stack, PlayerInput& input, const InputMappingStore& mappings,
                        bool paused) {
  std::vector<WeakObjectRef> refs;
  refs.reserve(stack.size());
  for (InputComponent* component : stack) refs.emplace_back(component);
  DispatchInputFrame(std::span<const WeakObjectRef>(refs), input, mappings, paused);
}
