#pragma once
// InputComponent: a holder of action and axis bindings. A player control keeps a stack of them
// (PlayerControl::PushInputComponent); each frame the player's key events go down the stack from
// the highest priority, and a binding that consumes (InputBindingFlags.h) stops the components
// below from seeing that event; a component with blockInput stops everything below it.
//
// A binding names an action or axis of the mappings (InputMappingStore.h) or a key directly. A
// name that is neither, or a function the object does not have, is reported once with the
// component as its source and the binding is not made. A binding bound to an object (by function name, or a callable with a weak object) is
// skipped and dropped once that object is gone; it is never called after.
//
// The action bindings are indexed by key (through the mappings), built again only when the
// bindings or the mappings change, so an event reaches just the bindings of its key. Handlers run
// in place: while a dispatch walks the component, bindings added wait and bindings removed are only
// marked, and both are settled when the walk ends.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/StdFunction.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/ActorComponent.h"

class PlayerInput;

// Aligned to its line: an event reaches a binding with one line read, not two.
struct alignas(64) InputActionBinding {
  NameValue action;
  InputEvent event = InputEvent::Pressed;
  bool boundToObject = false;
  bool dropped = false;  // beside the other small fields: a binding fills one cache line
  uint32_t flags = InputBindingFlag::kDefault;
  WeakObjectRef object;
  NameValue function;              // called by name on the object when set
  std::function<void()> callable;  // else this

  bool Consumes() const { return (flags & InputBindingFlag::kConsumeInput) != 0; }
  bool RunsWhilePaused() const { return (flags & InputBindingFlag::kExecuteWhenPaused) != 0; }
};

// What a frame's pass reads and writes fills the first cache line; the name and keys, read when
// the index is built, come after.
struct alignas(64) InputAxisBinding {
  uint32_t flags = InputBindingFlag::kDefault;
  bool boundToObject = false;
  bool dropped = false;
  bool hadZero = false;                 // the handler's last call was given 0
  float value = 0.0f;                   // this frame's value
  WeakObjectRef object;
  NameValue function;                   // called by name with the value (one float parameter)
  std::function<void(float)> handler;   // else this (may be empty: the value is still kept)
  NameValue axis;
  std::vector<AxisKeyMapping> keys;     // the axis's keys, built with the component's index
  std::vector<uint32_t> keyIndices;     // each key's index in InputKeys::All(), beside it

  bool Consumes() const { return (flags & InputBindingFlag::kConsumeInput) != 0; }
  bool RunsWhilePaused() const { return (flags & InputBindingFlag::kExecuteWhenPaused) != 0; }
  // Whether the handler is called with this value (kRestsAtZero), noting what it was given.
  bool CallsWith(float value) {
    const bool zero = value == 0.0f;
    if (zero && hadZero && (flags & InputBindingFlag::kRestsAtZero)) return false;
    hadZero = zero;
    return true;
  }
};

class InputComponent : public ActorComponent {
  GW_CLASS(InputComponent, ActorComponent)

 public:
  // Higher first; equal priorities: the one pushed last first.
  int32_t priority = 0;
  bool blockInput = false;
  // Still dispatched while the control's input mode keeps input from the game (UI only): the
  // menus' own bindings are such components.
  bool receivesInUiMode = false;

  // Each answers the new binding (its flags may be changed), valid until the next change of this
  // component's bindings; null when the name is not known.
  InputActionBinding* BindActionByFunctionName(NameValue action, InputEvent event, ObjectBase* object,
                                               NameValue function);
  InputActionBinding* BindAction(NameValue action, InputEvent event, std::function<void()> callable);
  // A callable that belongs to an object: dropped once the object is gone.
  InputActionBinding* BindActionForObject(NameValue action, InputEvent event, ObjectBase* object,
                                          std::function<void()> callable);
  InputAxisBinding* BindAxisByFunctionName(NameValue axis, ObjectBase* object, NameValue function);
  InputAxisBinding* BindAxis(NameValue axis, std::function<void(float)> handler = {});
  InputAxisBinding* BindAxisForObject(NameValue axis, ObjectBase* object, std::function<void(float)> handler);
  // An axis entry without a handler, so that the axis can be read by name (GetAxisValue).
  InputAxisBinding* AddDelegateEntry(NameValue axis) { return BindAxis(axis); }

  void RemoveActionBindings(NameValue action);
  void RemoveBindingsOfObject(const ObjectBase* object);
  void ClearBindings();

  // This frame's value of the first binding of the axis; 0 when unbound.
  float GetAxisValue(NameValue axis) const;
  // This frame's value of the first live binding of the axis; false when there is none.
  bool FindAxisValue(NameValue axis, float& value) const;
  bool HasBindings() const {
    return !actions_.empty() || !axes_.empty() || !pendingActions_.empty() || !pendingAxes_.empty();
  }

  // The bindings made (those added during a dispatch of this component come at its end). Changing
  // them through the writable form builds the index again.
  std::vector<InputActionBinding>& ActionBindings() {
    MarkChanged();
    return actions_;
  }
  std::vector<InputAxisBinding>& AxisBindings() {
    MarkChanged();
    return axes_;
  }
  const std::vector<InputActionBinding>& ActionBindings() const { return actions_; }
  const std::vector<InputAxisBinding>& AxisBindings() const { return axes_; }

  // Steps on every change of any component's bindings (game thread), so a dispatch knows when
  // what it learnt of the stack may be out of date.
  static uint64_t BindingChanges() { return bindingChanges_; }
  // Which events any action binding takes: bit 0 press, bit 1 release.
  uint32_t BoundEvents(const InputMappingStore& mappings) {
    if (actions_.empty()) return 0;
    EnsureIndex(mappings);
    return (actionIndex_[0].slots.empty() ? 0u : 1u) | (actionIndex_[1].slots.empty() ? 0u : 2u);
  }
  // The dispatch's steps (InputDispatch.cpp). One key event through the action bindings: true
  // when one that fired consumes it; ran is set when a handler ran.
  bool DispatchKeyEvent(NameValue key, InputEvent event, const InputMappingStore& mappings, bool paused, bool& ran) {
    if (actions_.empty()) return false;
    EnsureIndex(mappings);
    const KeyIndex& index = actionIndex_[event == InputEvent::Pressed ? 0 : 1];
    if (index.slots.empty()) return false;
    const KeyIndex::Slot* slot = index.Find(key);
    return slot &&
           RunKeyBindings(slot->count == 1 ? &slot->first : index.lists.data() + slot->first, slot->count, event,
                          paused, ran);
  }
  // For an index of a whole stack (InputDispatch.cpp): every (key, binding) pair of the action
  // bindings of the event, a key's bindings in binding order; binding is an index into
  // ActionBindings(), valid until the next change of this component's bindings.
  void CollectKeyBindings(const InputMappingStore& mappings, InputEvent event,
                          std::vector<std::pair<NameValue, uint32_t>>& out);
  // One key event through the listed action bindings (in binding order): true when one that fired
  // consumes it; ran is set when a handler ran.
  // In the header: it runs for every component an event reaches.
  bool RunKeyBindings(const uint32_t* bindings, uint32_t count, InputEvent event, bool paused, bool& ran) {
    WalkScope walk(*this);
    bool consumed = false;
    for (uint32_t n = 0; n < count; ++n) {
      InputActionBinding& binding = actions_[bindings[n]];
      if (binding.dropped) continue;
      if (binding.boundToObject) {
        consumed = RunObjectBinding(binding, event, paused, ran) || consumed;
        continue;
      }
      if (binding.event != event || (paused && !binding.RunsWhilePaused())) continue;
      const bool consumes = binding.Consumes();
      ran = true;
      binding.callable();
      consumed = consumed || consumes;
    }
    return consumed;
  }
  // Every axis binding gets this frame's value (0 when blocked or paused and not running while
  // paused) and its handler runs; keys a consuming binding uses join takenKeys, and keys already
  // there add nothing.
  void DispatchAxes(const PlayerInput& input, const InputMappingStore& mappings, bool paused, bool blocked,
                    std::vector<NameValue>& takenKeys);

  // The axis pass of a whole stack by a plan its index makes when it is built (InputDispatch.cpp),
  // so a frame does no search for keys taken above. A term of an axis value: the frame's value of
  // a key (its place in the pass's list of key values) times the scale.
  struct AxisTerm {
    uint32_t key;
    float scale;
  };
  // One axis binding of the plan, for the pass running [0] and paused [1]: its terms (the keys a
  // consuming binding of a component above takes left out, in the binding's key order) and how
  // many keys the plan's consuming bindings have taken before it and with it.
  struct AxisStep {
    uint32_t binding;  // in AxisBindings()
    uint32_t flags;    // the binding's flags when planned
    uint32_t firstTerm[2];
    uint32_t termCount[2];
    uint32_t takenBefore[2];
    uint32_t takenAfter[2];
  };
  struct AxisPass {
    const float* keyValues;
    const AxisTerm* terms;
    const NameValue* taken;  // the keys the plan's consuming bindings take, in order (of this mode)
    uint32_t mode;           // 0 running, 1 paused
    // Every key value is 0 (the frame at rest): every axis value is then 0 (the scales are finite,
    // and a sum of zeros from +0 stays +0), with no term to add.
    bool allZero;
    uint64_t bindingChanges;
    uint64_t mappingsGeneration;
    uint64_t inputChanges;
    // Something the plan rests on changed (bindings, mappings or key values).
    bool Stale(const PlayerInput& input, const InputMappingStore& mappings) const;
  };
  // Runs this component's axis bindings by its steps; takenAbove is where its own keys start in
  // the plan's taken keys. False when the plan stopped holding on the way (a binding's flags
  // changed or it was dropped, or the pass went stale after a handler): the rest of the bindings
  // then ran as DispatchAxes runs them, and takenKeys holds every key taken so far for the
  // components below.
  bool RunAxisSteps(const AxisStep* steps, uint32_t count, const AxisPass& pass, const PlayerInput& input,
                    const InputMappingStore& mappings, uint32_t takenAbove, std::vector<NameValue>& takenKeys);
  // The axis bindings with their keys current, for a plan.
  const std::vector<InputAxisBinding>& IndexedAxisBindings(const InputMappingStore& mappings) {
    EnsureIndex(mappings);
    return axes_;
  }

 private:
  // Holds the component's bindings in place while a dispatch walks them.
  class WalkScope {
   public:
    explicit WalkScope(InputComponent& component) : component_(component) { ++component_.walkDepth_; }
    ~WalkScope() {
      if (--component_.walkDepth_ == 0 && component_.HasChangesToSettle()) component_.SettleChanges();
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

   private:
    InputComponent& component_;
  };

  bool CheckName(NameValue name, bool axis) const;
  bool CheckFunction(const ObjectBase* object, NameValue function) const;
  std::string SourceText() const;
  InputActionBinding& NewActionBinding();
  InputAxisBinding& NewAxisBinding();
  // A binding met with its object gone: every binding of that object is marked dropped, and they
  // leave the lists when the walk ends.
  void DropBindingsOf(WeakObjectRef object);
  // A binding of an object, met by RunKeyBindings: dropped with the others of its object when that
  // is gone, else run as any other. True when it ran and consumes.
  bool RunObjectBinding(InputActionBinding& binding, InputEvent event, bool paused, bool& ran);
  void SettleChanges();
  void MarkChanged() {
    indexDirty_ = true;
    ++bindingChanges_;
  }
  static inline uint64_t bindingChanges_ = 0;
  bool HasChangesToSettle() const { return needsCompact_ || !pendingActions_.empty() || !pendingAxes_.empty(); }
  void EnsureIndex(const InputMappingStore& mappings) {
    // Inside a walk the lists stand still, so the index built before it still answers them.
    if (walkDepth_ == 0 && (indexDirty_ || indexGeneration_ != mappings.Generation())) BuildIndex(mappings);
  }
  void BuildIndex(const InputMappingStore& mappings);
  // DispatchAxes from a binding on, inside a walk; this component's own taken keys start at takenAbove.
  void RunAxesFrom(size_t start, const PlayerInput& input, bool paused, bool blocked, size_t takenAbove,
                   std::vector<NameValue>& takenKeys);

  std::vector<InputActionBinding> actions_;
  std::vector<InputAxisBinding> axes_;
  // Made while a dispatch walks the component: joined to the lists at the walk's end.
  std::vector<InputActionBinding> pendingActions_;
  std::vector<InputAxisBinding> pendingAxes_;
  // Per event (press, release): key -> the action bindings it reaches, in binding order. An open
  // table in one block, so a lookup is one probe and, for a key of one binding, reaches the binding
  // with no further list.
  struct KeyIndex {
    struct Slot {
      NameValue key;           // none: empty
      uint32_t first = 0;      // the binding, or with more than one, where they start in lists
      uint32_t count = 0;
    };
    std::vector<Slot> slots;   // a power of two, at most three quarters full
    std::vector<uint32_t> lists;

    void Build(const std::vector<std::pair<NameValue, uint32_t>>& pairs);
    // The key's slot (count bindings: first itself when one, else lists[first...]); null for none.
    const Slot* Find(NameValue key) const {
      if (slots.empty()) return nullptr;
      const size_t mask = slots.size() - 1;
      for (size_t i = (key.GetHash() * 2654435761u) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.key == key) return &slot;
        if (slot.key.IsNone()) return nullptr;
      }
    }
  };
  KeyIndex actionIndex_[2];
  uint64_t indexGeneration_ = 0;  // the mappings' generation the index was built from
  bool indexDirty_ = true;
  bool needsCompact_ = false;
  int32_t walkDepth_ = 0;
};
