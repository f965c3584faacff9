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
  // Every axis binding of the stack gets this frame's value and its handler runs, by the plan made
  // with the index; where the plan stops holding (a handler changed bindings, mappings or key
  // values, a component went) the rest runs component by component as before.
  void RunAxes(std::span<const WeakObjectRef> stack, PlayerInput& input, const InputMappingStore& mappings, bool paused);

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
  void BuildAxisPlan(const InputMappingStore& mappings);

  // A stack position's share of the axis plan: its steps, and how many keys the consuming
  // bindings above it and up to its end take, running [0] and paused [1].
  struct AxisRun {
    uint32_t firstStep = 0;
    uint32_t stepCount = 0;
    uint32_t takenAbove[2] = {0, 0};
    uint32_t takenEnd[2] = {0, 0};
    bool planned = false;  // the component lived when the plan was made
  };
  std::vector<AxisRun> axisRuns_;  // by stack position
  std::vector<InputComponent::AxisStep> axisSteps_;
  std::vector<InputComponent::AxisTerm> axisTerms_;
  std::vector<uint32_t> axisKeys_;    // each key the plan reads once a frame (its index in the key table)
  std::vector<float> axisValues_;     // their values this frame
  std::vector<NameValue> axisTaken_[2];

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
  if (hasAxes_) BuildAxisPlan(mappings);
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

void StackKeyIndex::BuildAxisPlan(const InputMappingStore& mappings) {
  axisRuns_.assign(stack_.size(), AxisRun{});
  axisSteps_.clear();
  axisTerms_.clear();
  axisKeys_.clear();
  axisTaken_[0].clear();
  axisTaken_[1].clear();
  const auto keySlot = [&](uint32_t keyIndex) {
    const auto found = std::find(axisKeys_.begin(), axisKeys_.end(), keyIndex);
    if (found != axisKeys_.end()) return static_cast<uint32_t>(found - axisKeys_.begin());
    axisKeys_.push_back(keyIndex);
    return static_cast<uint32_t>(axisKeys_.size() - 1);
  };
  // The pass as DispatchAxes makes it, once for each mode, with nothing blocked (a blocked
  // component reads no keys and takes none) and nothing changing on the way.
  for (uint32_t position = 0; position < stack_.size(); ++position) {
    InputComponent* component = ComponentAt(position);
    if (!component) continue;
    AxisRun& run = axisRuns_[position];
    run.planned = true;
    run.firstStep = static_cast<uint32_t>(axisSteps_.size());
    for (int mode = 0; mode < 2; ++mode) run.takenAbove[mode] = static_cast<uint32_t>(axisTaken_[mode].size());
    const std::vector<InputAxisBinding>& axes = component->IndexedAxisBindings(mappings);
    for (uint32_t b = 0; b < axes.size(); ++b) {
      const InputAxisBinding& binding = axes[b];
      if (binding.dropped) continue;
      InputComponent::AxisStep step{};
      step.binding = b;
      step.flags = binding.flags;
      for (int mode = 0; mode < 2; ++mode) {
        std::vector<NameValue>& taken = axisTaken_[mode];
        step.takenBefore[mode] = static_cast<uint32_t>(taken.size());
        step.firstTerm[mode] = static_cast<uint32_t>(axisTerms_.size());
        if (mode == 1 && !binding.RunsWhilePaused()) {
          step.takenAfter[mode] = step.takenBefore[mode];
          continue;
        }
        const auto above = taken.begin() + run.takenAbove[mode];
        for (size_t k = 0; k < binding.keys.size(); ++k)
          if (std::find(taken.begin(), above, binding.keys[k].key) == above)
            axisTerms_.push_back({keySlot(binding.keyIndices[k]), binding.keys[k].scale});
        step.termCount[mode] = static_cast<uint32_t>(axisTerms_.size()) - step.firstTerm[mode];
        if (binding.Consumes())
          for (const AxisKeyMapping& key : binding.keys) taken.push_back(key.key);
        step.takenAfter[mode] = static_cast<uint32_t>(taken.size());
      }
      axisSteps_.push_back(step);
    }
    run.stepCount = static_cast<uint32_t>(axisSteps_.size()) - run.firstStep;
    for (int mode = 0; mode < 2; ++mode) run.takenEnd[mode] = static_cast<uint32_t>(axisTaken_[mode].size());
  }
  axisValues_.assign(axisKeys_.size(), 0.0f);
}

void StackKeyIndex::RunAxes(std::span<const WeakObjectRef> stack, PlayerInput& input,
                            const InputMappingStore& mappings, bool paused) {
  // Each key once, however many bindings read it (none at rest).
  bool allZero = true;
  for (size_t k = 0; k < axisKeys_.size() && input.AnyKeyValue(); ++k) {
    const float value = input.GetKeyValueAt(axisKeys_[k]);
    axisValues_[k] = value;
    allZero = allZero && value == 0.0f;
  }
  const uint32_t mode = paused ? 1 : 0;
  const InputComponent::AxisPass pass{axisValues_.data(), axisTerms_.data(), axisTaken_[mode].data(), mode, allZero,
                                      changes_, generation_, input.ValueChanges()};
  // The keys taken once the pass goes on without the plan, in a buffer kept for the thread so such
  // a frame allocates nothing once it has grown (a dispatch inside a handler finds none).
  thread_local std::vector<NameValue> spare;
  std::vector<NameValue> taken;
  taken.swap(spare);
  taken.clear();
  bool planned = true;
  bool blocked = false;
  const auto leavePlan = [&](uint32_t takenCount) {
    taken.assign(axisTaken_[mode].begin(), axisTaken_[mode].begin() + takenCount);
    planned = false;
    built_ = false;  // made again at the next frame, so it holds once more
  };
  for (uint32_t position = 0; position < stack.size(); ++position) {
    auto* component = static_cast<InputComponent*>(stack[position].Get());
    // The plan follows the stack it was made for; a stack changed in place since goes without it.
    if (planned && (position >= axisRuns_.size() || stack[position] != stack_[position]))
      leavePlan(position < axisRuns_.size() ? axisRuns_[position].takenAbove[mode]
                                            : static_cast<uint32_t>(axisTaken_[mode].size()));
    if (!component) {
      // Gone since the plan was made: what it would have taken is not taken.
      if (planned && axisRuns_[position].stepCount > 0) leavePlan(axisRuns_[position].takenAbove[mode]);
      continue;
    }
    if (!std::as_const(*component).AxisBindings().empty()) {
      if (blocked || !planned) {
        component->DispatchAxes(input, mappings, paused, blocked, taken);
      } else {
        const AxisRun& run = axisRuns_[position];
        if (!component->RunAxisSteps(axisSteps_.data() + run.firstStep, run.stepCount, pass, input, mappings,
                                     run.takenAbove[mode], taken)) {
          planned = false;
          built_ = false;
        } else if (pass.Stale(input, mappings)) {
          leavePlan(run.takenEnd[mode]);
        }
      }
    }
    if (component->blockInput) blocked = true;
  }
  taken.clear();
  spare.swap(taken);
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

  index->RunAxes(stack, input, mappings, paused);
}

void DispatchInputFrame(const std::vector<InputComponent*>& stack, PlayerInput& input, const InputMappingStore& mappings,
                        bool paused) {
  std::vector<WeakObjectRef> refs;
  refs.reserve(stack.size());
  for (InputComponent* component : stack) refs.emplace_back(component);
  DispatchInputFrame(std::span<const WeakObjectRef>(refs), input, mappings, paused);
}
