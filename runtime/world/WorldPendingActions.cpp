/*
 * Dropping an action only nulls its pointer; the entry itself is erased at the end of Tick, and
 * lookups skip nulled entries until then. This keeps indexes steady while an Update or a resume
 * calls back into Add, Remove or Clear. Clear reads ticking_ to choose between nulling and erasing
 * at once.
 */
#include "runtime/world/WorldPendingActions.h"

#include <algorithm>

#include "runtime/object/ObjectBase.h"

bool WorldPendingActions::Add(ObjectBase* target, int32_t id, std::unique_ptr<PendingAction> action) {
  if (!target || !action || Find(target, id)) return false;
  entries_.push_back({WeakObjectRef(target), id, std::move(action)});
  return true;
}

PendingAction* WorldPendingActions::Find(const ObjectBase* target, int32_t id) const {
  if (!target) return nullptr;
  for (const Entry& entry : entries_)
    if (entry.action && entry.id == id && entry.target.Get() == target) return entry.action.get();
  return nullptr;
}

bool WorldPendingActions::Remove(const ObjectBase* target, int32_t id) {
  for (Entry& entry : entries_)
    if (entry.action && entry.id == id && entry.target.Get() == target) {
      entry.action.reset();
      return true;
    }
  return false;
}

void WorldPendingActions::RemoveAllFor(const ObjectBase* target) {
  // Matches through GetEvenIfDestroying, not Get as Remove does, so a target can still drop its
  // waits while it is being destroyed.
  for (Entry& entry : entries_)
    if (entry.action && entry.target.GetEvenIfDestroying() == target) entry.action.reset();
}

void WorldPendingActions::Clear() {
  if (ticking_) {
    for (Entry& entry : entries_) entry.action.reset();
  } else {
    entries_.clear();
  }
}

int32_t WorldPendingActions::Num() const {
  return static_cast<int32_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.action != nullptr; }));
}

void WorldPendingActions::Tick(float deltaSeconds) {
  if (ticking_) return;
  ticking_ = true;
  // An Add during the loop may reallocate the vector, so entries are reached by index and the
  // count is fixed first.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!entries_[i].action) continue;
    // An empty resume target is no reason to drop the action; one that was set and no longer
    // resolves is.
    const bool gone = !entries_[i].target.Get() ||
                      (!entries_[i].action->resume.target.IsEmpty() && !entries_[i].action->resume.target.Get());
    if (gone) {
      entries_[i].action.reset();
      continue;
    }
    if (!entries_[i].action->Update(deltaSeconds)) continue;
    // Off the list before it resumes, so the resume may add a new wait for the same (target, id).
    std::unique_ptr<PendingAction> done = std::move(entries_[i].action);
    if (done->resume.resume) done->resume.resume();
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.action; });
  ticking_ = false;
}
