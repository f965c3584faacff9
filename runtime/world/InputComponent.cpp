/*
 * Holds action and axis bindings and runs them for key events and for each frame's axis values.
 * Names are checked when a binding is made, and the key index is built from the lists and the
 * mappings at the next use after either changes. During a walk the lists must neither grow nor
 * shrink, because the loops hold references and indices into them; SettleChanges applies the
 * waiting additions and removals when the outermost walk ends. Axes run either one by one in
 * RunAxesFrom or by a prepared plan in RunAxisSteps, which falls back to the former when the plan
 * stops holding.
 */
#include "runtime/world/InputComponent.h"

#include "runtime/reflect/Describe.h"

#include <algorithm>

#include "core/TextEncoding.h"
#include "runtime/input/InputKeys.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/world/Actor.h"

GW_DESCRIBE_CLASS(InputComponent, d) { d.Member("Priority", &InputComponent::priority); }

std::string InputComponent::SourceText() const {
  std::string source = "input component " + Utf16ToUtf8(GetName().ToString());
  if (const Actor* actor = GetOwnerActor()) source += " of " + Utf16ToUtf8(actor->GetName().ToString());
  return source;
}

bool InputComponent::CheckName(NameValue name, bool axis) const {
  InputMappingStore& mappings = GetInputMappings();
  mappings.EnsureLoaded();
  const KeyRecord* key = InputKeys::Find(name);
  // A name passes as a mapping of the wanted kind or as a key of that kind, so an axis key cannot
  // be bound as an action unless an action mapping has the same name.
  const bool known = axis ? (mappings.IsAxis(name) || (key && key->IsAxis()))
                          : (mappings.IsAction(name) || (key && !key->IsAxis()));
  if (!known) ReportUnknownInputName(SourceText(), name, axis ? "axis" : "action");
  return known;
}

bool InputComponent::CheckFunction(const ObjectBase* object, NameValue function) const {
  if (!object) return false;
  if (FindFunctionByName(object, function)) return true;
  ReportUnknownInputName(SourceText(), function, "function");
  return false;
}

InputActionBinding* InputComponent::BindActionByFunctionName(NameValue action, InputEvent event, ObjectBase* object,
                                                             NameValue function) {
  // A null object fails without a report. A missing function is reported first, and the action
  // name is then not looked at.
  if (!CheckFunction(object, function) || !CheckName(action, false)) return nullptr;
  InputActionBinding& binding = NewActionBinding();
  binding.action = action;
  binding.event = event;
  binding.boundToObject = true;
  binding.object.Set(object);
  binding.function = function;
  return &binding;
}

InputActionBinding* InputComponent::BindAction(NameValue action, InputEvent event, std::function<void()> callable) {
  // An empty callable is refused because the dispatch calls it without a test. BindAxis accepts an
  // empty handler, since its binding still keeps a value.
  if (!callable || !CheckName(action, false)) return nullptr;
  InputActionBinding& binding = NewActionBinding();
  binding.action = action;
  binding.event = event;
  binding.callable = std::move(callable);
  return &binding;
}

InputActionBinding* InputComponent::BindActionForObject(NameValue action, InputEvent event, ObjectBase* object,
                                                        std::function<void()> callable) {
  if (!object) return nullptr;
  InputActionBinding* binding = BindAction(action, event, std::move(callable));
  if (binding) {
    binding->boundToObject = true;
    binding->object.Set(object);
  }
  return binding;
}

InputAxisBinding* InputComponent::BindAxisByFunctionName(NameValue axis, ObjectBase* object, NameValue function) {
  if (!CheckFunction(object, function) || !CheckName(axis, true)) return nullptr;
  InputAxisBinding& binding = NewAxisBinding();
  binding.axis = axis;
  binding.boundToObject = true;
  binding.object.Set(object);
  binding.function = function;
  return &binding;
}

InputAxisBinding* InputComponent::BindAxis(NameValue axis, std::function<void(float)> handler) {
  if (!CheckName(axis, true)) return nullptr;
  InputAxisBinding& binding = NewAxisBinding();
  binding.axis = axis;
  binding.handler = std::move(handler);
  return &binding;
}

InputAxisBinding* InputComponent::BindAxisForObject(NameValue axis, ObjectBase* object,
                                                    std::function<void(float)> handler) {
  if (!object) return nullptr;
  InputAxisBinding* binding = BindAxis(axis, std::move(handler));
  if (binding) {
    binding->boundToObject = true;
    binding->object.Set(object);
  }
  return binding;
}

InputActionBinding& InputComponent::NewActionBinding() {
  // Growing actions_ here could move the binding whose handler is running. The change is not
  // marked yet because the index does not cover pending bindings; SettleChanges marks it when they
  // join, and that move also ends the life of the pointer handed out.
  if (walkDepth_ > 0) return pendingActions_.emplace_back();
  MarkChanged();
  return actions_.emplace_back();
}

InputAxisBinding& InputComponent::NewAxisBinding() {
  if (walkDepth_ > 0) return pendingAxes_.emplace_back();
  MarkChanged();
  return axes_.emplace_back();
}

namespace {

// Removes the matching bindings, or, while a walk holds the list in place, marks them dropped.
template <class Binding, class Matches>
bool RemoveMatching(std::vector<Binding>& bindings, std::vector<Binding>& pending, bool walking, const Matches& matches) {
  // Pending bindings are not being walked, so they can be erased at once even during a walk. The
  // result speaks only of the main list, the one the index covers.
  std::erase_if(pending, matches);
  if (!walking) return std::erase_if(bindings, matches) != 0;
  bool marked = false;
  for (Binding& binding : bindings)
    if (!binding.dropped && matches(binding)) binding.dropped = marked = true;
  return marked;
}

}  // namespace

void InputComponent::RemoveActionBindings(NameValue action) {
  const auto matches = [action](const InputActionBinding& b) { return b.action == action; };
  if (RemoveMatching(actions_, pendingActions_, walkDepth_ > 0, matches)) {
    MarkChanged();
    // Outside a walk the matches are already erased, which leaves nothing to compact.
    needsCompact_ = walkDepth_ > 0;
  }
}

void InputComponent::RemoveBindingsOfObject(const ObjectBase* object) {
  const WeakObjectRef ref(object);
  // Testing boundToObject keeps bindings without an object out of the match, whatever their empty
  // reference compares equal to.
  const auto matchesAction = [&](const InputActionBinding& b) { return b.boundToObject && b.object == ref; };
  const auto matchesAxis = [&](const InputAxisBinding& b) { return b.boundToObject && b.object == ref; };
  const bool actions = RemoveMatching(actions_, pendingActions_, walkDepth_ > 0, matchesAction);
  const bool axes = RemoveMatching(axes_, pendingAxes_, walkDepth_ > 0, matchesAxis);
  if (actions || axes) {
    MarkChanged();
    needsCompact_ = walkDepth_ > 0;
  }
}

void InputComponent::ClearBindings() {
  const auto all = [](const auto&) { return true; };
  RemoveMatching(actions_, pendingActions_, walkDepth_ > 0, all);
  RemoveMatching(axes_, pendingAxes_, walkDepth_ > 0, all);
  MarkChanged();
  needsCompact_ = walkDepth_ > 0;
}

float InputComponent::GetAxisValue(NameValue axis) const {
  float value = 0.0f;
  return FindAxisValue(axis, value) ? value : 0.0f;
}

bool InputComponent::FindAxisValue(NameValue axis, float& value) const {
  // Pending bindings are not searched, so an axis bound during a walk is found only after the walk
  // ends.
  for (const InputAxisBinding& binding : axes_) {
    if (binding.axis == axis && !binding.dropped) {
      value = binding.value;
      return true;
    }
  }
  return false;
}

// Only marks, as it is called from inside a walk. The change counter steps later, in
// SettleChanges, so AxisPass::Stale does not notice this drop and RunAxisSteps has to resume on
// its own after calling it.
void InputComponent::DropBindingsOf(WeakObjectRef object) {
  for (InputActionBinding& binding : actions_)
    if (binding.boundToObject && binding.object == object) binding.dropped = true;
  for (InputAxisBinding& binding : axes_)
    if (binding.boundToObject && binding.object == object) binding.dropped = true;
  needsCompact_ = true;
}

void InputComponent::SettleChanges() {
  // Dropped bindings leave before the pending ones join, so the survivors keep their order and the
  // new ones come last. Each step marks the change, because the positions stored in the index no
  // longer fit the lists.
  if (needsCompact_) {
    std::erase_if(actions_, [](const InputActionBinding& b) { return b.dropped; });
    std::erase_if(axes_, [](const InputAxisBinding& b) { return b.dropped; });
    needsCompact_ = false;
    MarkChanged();
  }
  if (!pendingActions_.empty()) {
    for (InputActionBinding& binding : pendingActions_) actions_.push_back(std::move(binding));
    pendingActions_.clear();
    MarkChanged();
  }
  if (!pendingAxes_.empty()) {
    for (InputAxisBinding& binding : pendingAxes_) axes_.push_back(std::move(binding));
    pendingAxes_.clear();
    MarkChanged();
  }
}

void InputComponent::KeyIndex::Build(const std::vector<std::pair<NameValue, uint32_t>>& pairs) {
  // pairs: (key, binding) sorted by key with bindings in order within a key.
  slots.clear();
  lists.clear();
  size_t keys = 0;
  for (size_t i = 0; i < pairs.size(); ++i)
    if (i == 0 || pairs[i].first != pairs[i - 1].first) ++keys;
  // Leaving slots empty is what tells BoundEvents and DispatchKeyEvent that no binding takes this
  // event.
  if (keys == 0) return;
  // Small, so the tables of a whole stack stay in the nearest cache; a hit is a probe or two.
  size_t capacity = 8;
  while (capacity * 3 < keys * 4) capacity *= 2;
  // 8 slots serve up to 6 keys; with 7, 24 is less than 28 and the table doubles to 16. The free
  // slots that remain are what ends the probing here and in Find for a key that is not present.
  slots.assign(capacity, Slot{});
  const size_t mask = capacity - 1;
  for (size_t i = 0; i < pairs.size();) {
    size_t end = i + 1;
    while (end < pairs.size() && pairs[end].first == pairs[i].first) ++end;
    // The hash, the mask and the step by one must stay the same as in Find, or stored keys are no
    // longer found.
    size_t at = (pairs[i].first.GetHash() * 2654435761u) & mask;
    while (!slots[at].key.IsNone()) at = (at + 1) & mask;
    Slot& slot = slots[at];
    slot.key = pairs[i].first;
    slot.count = static_cast<uint32_t>(end - i);
    // For the pairs (A, 0), (A, 3), (B, 1), A gets count 2 and first 0, pointing at 0, 3 in lists,
    // while B gets count 1 and first 1, which is the binding itself.
    if (slot.count == 1) {
      slot.first = pairs[i].second;
    } else {
      slot.first = static_cast<uint32_t>(lists.size());
      for (size_t k = i; k < end; ++k) lists.push_back(pairs[k].second);
    }
    i = end;
  }
}

void InputComponent::BuildIndex(const InputMappingStore& mappings) {
  std::vector<std::pair<NameValue, uint32_t>> pairs[2];
  std::vector<NameValue> keys;
  for (size_t i = 0; i < actions_.size(); ++i) {
    const InputActionBinding& binding = actions_[i];
    if (binding.dropped) continue;
    // A binding's name reaches it through every key mapped to it, and as a key of its own when it
    // names one (an event's key always does, so no other name can match it).
    keys.clear();
    if (const KeyRecord* key = InputKeys::Find(binding.action); key && !key->IsAxis()) keys.push_back(key->name);
    mappings.CollectActionKeys(binding.action, keys);
    // The same key can arrive as the binding's own name and through a mapping. Without removing
    // duplicates, one event would run the handler twice.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (NameValue key : keys) pairs[binding.event == InputEvent::Pressed ? 0 : 1].emplace_back(key, static_cast<uint32_t>(i));
  }
  for (int event = 0; event < 2; ++event) {
    // Build needs equal keys side by side. The sort must be stable because the pairs were added in
    // binding order, and handlers of one key run in that order.
    std::stable_sort(pairs[event].begin(), pairs[event].end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    actionIndex_[event].Build(pairs[event]);
  }
  for (InputAxisBinding& binding : axes_) {
    binding.keys.clear();
    mappings.CollectAxisKeys(binding.axis, binding.keys);
    // Looked up once here, not for every key of every axis each frame (a key not in the table
    // gets an index past its end, which reads 0).
    binding.keyIndices.clear();
    for (const AxisKeyMapping& key : binding.keys) {
      const KeyRecord* record = InputKeys::Find(key.key);
      binding.keyIndices.push_back(record ? static_cast<uint32_t>(record - InputKeys::All().data()) : UINT32_MAX);
    }
  }
  indexDirty_ = false;
  indexGeneration_ = mappings.Generation();
}

namespace {

// The bound object; null when it is gone (the caller drops the binding).
template <class Binding>
ObjectBase* BoundTarget(const Binding& binding) {
  return binding.object.Get();
}

}  // namespace

void InputComponent::CollectKeyBindings(const InputMappingStore& mappings, InputEvent event,
                                        std::vector<std::pair<NameValue, uint32_t>>& out) {
  if (actions_.empty()) return;
  EnsureIndex(mappings);
  const KeyIndex& index = actionIndex_[event == InputEvent::Pressed ? 0 : 1];
  // Keys come out in table order, not sorted; only the bindings within one key keep their order.
  for (const KeyIndex::Slot& slot : index.slots) {
    if (slot.key.IsNone()) continue;
    if (slot.count == 1)
      out.emplace_back(slot.key, slot.first);
    else
      for (uint32_t n = 0; n < slot.count; ++n) out.emplace_back(slot.key, index.lists[slot.first + n]);
  }
}

bool InputComponent::RunObjectBinding(InputActionBinding& binding, InputEvent event, bool paused, bool& ran) {
  ObjectBase* target = BoundTarget(binding);
  // Tested before the event and the pause, so bindings of a lost object are dropped even when this
  // one was not due to run.
  if (!target) {
    DropBindingsOf(binding.object);
    return false;
  }
  if (binding.event != event || (paused && !binding.RunsWhilePaused())) return false;
  // Read before the call, since the handler may change the flags; the event is judged by what they
  // were when the binding fired.
  const bool consumes = binding.Consumes();
  ran = true;
  if (!binding.function.IsNone())
    CallFunctionByName(target, binding.function);
  else
    binding.callable();
  return consumes;
}

void InputComponent::DispatchAxes(const PlayerInput& input, const InputMappingStore& mappings, bool paused,
                                  bool blocked, std::vector<NameValue>& takenKeys) {
  if (axes_.empty()) return;
  // The index must be current before the walk opens, because EnsureIndex builds nothing inside
  // one.
  EnsureIndex(mappings);
  WalkScope walk(*this);
  // Keys this component's own bindings consume are taken from the components below it only: two
  // axes of one component may share a key (the path ride's forward and backward axes share S).
  RunAxesFrom(0, input, paused, blocked, takenKeys.size(), takenKeys);
}

void InputComponent::RunAxesFrom(size_t start, const PlayerInput& input, bool paused, bool blocked,
                                 size_t takenAbove, std::vector<NameValue>& takenKeys) {
  for (size_t n = start; n < axes_.size(); ++n) {
    InputAxisBinding& binding = axes_[n];
    if (binding.dropped) continue;
    // A skipped binding reads 0, but its handler is not called and it takes no keys, so components
    // below can still use them.
    if (blocked || (paused && !binding.RunsWhilePaused())) {
      binding.value = 0.0f;
      continue;
    }
    float value = 0.0f;
    // Only the first takenAbove entries are searched, as those after them are this component's
    // own. With W at scale 1 and S at scale -1, both held at 1, the value is 0; if a component
    // above took S, it is 1.
    for (size_t k = 0; k < binding.keys.size(); ++k)
      if (const auto above = takenKeys.begin() + static_cast<std::ptrdiff_t>(takenAbove);
          std::find(takenKeys.begin(), above, binding.keys[k].key) == above)
        value += input.GetKeyValueAt(binding.keyIndices[k]) * binding.keys[k].scale;
    binding.value = value;
    // Keys are taken even at value 0 and before the target is looked up. RunAxisSteps keeps to
    // this by resuming with takenAfter when a target is gone.
    if (binding.Consumes())
      for (const AxisKeyMapping& key : binding.keys) takenKeys.push_back(key.key);
    if (binding.boundToObject) {
      ObjectBase* target = BoundTarget(binding);
      if (!target) {
        DropBindingsOf(binding.object);
        continue;
      }
      // A function name wins over the handler; an object binding without one falls through to the
      // handler below.
      if (!binding.function.IsNone()) {
        if (binding.CallsWith(value)) CallFunctionByName(target, binding.function, value);
        continue;
      }
    }
    if (binding.handler && binding.CallsWith(value)) binding.handler(value);
  }
}

bool InputComponent::AxisPass::Stale(const PlayerInput& input, const InputMappingStore& mappings) const {
  // The binding counter is shared by all components, so a change in another one also makes the
  // pass stale.
  return InputComponent::BindingChanges() != bindingChanges || mappings.Generation() != mappingsGeneration ||
         input.ValueChanges() != inputChanges;
}

bool InputComponent::RunAxisSteps(const AxisStep* steps, uint32_t count, const AxisPass& pass,
                                  const PlayerInput& input, const InputMappingStore& mappings, uint32_t takenAbove,
                                  std::vector<NameValue>& takenKeys) {
  WalkScope walk(*this);
  const uint32_t mode = pass.mode;
  // From here on as DispatchAxes, with the keys the plan's bindings took so far.
  const auto resume = [&](size_t binding, uint32_t taken) {
    // While the plan holds, takenKeys is not kept up to date, so the fallback first rebuilds it
    // from the leading part of the plan's own list.
    takenKeys.assign(pass.taken, pass.taken + taken);
    RunAxesFrom(binding, input, mode != 0, false, takenAbove, takenKeys);
    return false;
  };
  for (uint32_t n = 0; n < count; ++n) {
    const AxisStep& step = steps[n];
    InputAxisBinding& binding = axes_[step.binding];
    // Changed flags may alter what the binding consumes or whether it runs while paused, so the
    // planned terms cannot be relied on. It has not run yet, hence its own index and takenBefore;
    // the later exits use the next index and takenAfter, so that no binding runs twice.
    if (binding.dropped || binding.flags != step.flags) return resume(step.binding, step.takenBefore[mode]);
    if (mode != 0 && !binding.RunsWhilePaused()) {
      binding.value = 0.0f;
      continue;
    }
    float value = 0.0f;
    if (!pass.allZero) {
      // The terms already leave out keys taken above, so no search is needed. Key values 1 and 0.5
      // with scales 1 and -1 give 0.5.
      const AxisTerm* term = pass.terms + step.firstTerm[mode];
      for (uint32_t t = 0; t < step.termCount[mode]; ++t, ++term) value += pass.keyValues[term->key] * term->scale;
    }
    binding.value = value;
    if (binding.boundToObject) {
      ObjectBase* target = BoundTarget(binding);
      if (!target) {
        DropBindingsOf(binding.object);
        return resume(step.binding + 1, step.takenAfter[mode]);
      }
      if (!binding.function.IsNone()) {
        if (!binding.CallsWith(value)) continue;
        CallFunctionByName(target, binding.function, value);
        // Checked only after a call, because it is the called code that can change bindings,
        // mappings or key values in the middle of the pass.
        if (pass.Stale(input, mappings)) return resume(step.binding + 1, step.takenAfter[mode]);
        continue;
      }
    }
    if (binding.handler && binding.CallsWith(value)) {
      binding.handler(value);
      if (pass.Stale(input, mappings)) return resume(step.binding + 1, step.takenAfter[mode]);
    }
  }
  // On this path takenKeys was never touched; only a resume fills it.
  return true;
}
