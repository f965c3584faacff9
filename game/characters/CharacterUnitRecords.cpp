/*
 * Sorts keyed records in place, gathers components through nested child actors, and destroys an
 * object by its kind. The sort splits large ranges around a median key and hands small ones to a
 * selection sort, keeping waiting ranges in a fixed local array so it neither recurses nor
 * allocates. The component search does recurse, one level for each child actor.
 */
#include "game/characters/CharacterUnitRecords.h"

#include <utility>

#include "runtime/world/Actor.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/ChildActorComponent.h"

namespace {

constexpr int32_t kSmallRange = 8;
constexpr int32_t kMaxPendingRanges = 31;

void FinishSmallRange(KeyedRecord24* first, int32_t count) {
  // After each pass the largest remaining key sits at end, so the tail is already sorted. A count
  // of 0 or 1 runs no pass.
  for (int32_t end = count - 1; end > 0; --end) {
    int32_t largest = 0;
    for (int32_t i = 1; i <= end; ++i)
      if (first[i].Key > first[largest].Key) largest = i;
    if (largest != end) std::swap(first[largest], first[end]);
  }
}

int32_t MedianOfThree(const KeyedRecord24* r, int32_t a, int32_t b, int32_t c) {
  if (r[a].Key < r[b].Key) {
    if (r[b].Key < r[c].Key) return b;
    return r[a].Key < r[c].Key ? c : a;
  }
  if (r[a].Key < r[c].Key) return a;
  return r[b].Key < r[c].Key ? c : b;
}

}  // namespace

void SortRecordsByKey(KeyedRecord24* records, int32_t count) {
  if (!records || count < 2) return;
  struct Range {
    int32_t low, high;  // inclusive
  };
  Range stack[kMaxPendingRanges];
  int32_t pending = 0;
  Range current{0, count - 1};
  for (;;) {
    const int32_t size = current.high - current.low + 1;
    if (size <= kSmallRange) {
      FinishSmallRange(records + current.low, size);
      if (pending == 0) return;
      current = stack[--pending];
      continue;
    }
    const int32_t pivotIndex = MedianOfThree(records, current.low, current.low + size / 2, current.high);
    // The key is copied because the swaps below may move the pivot's record.
    const int32_t pivot = records[pivotIndex].Key;
    int32_t i = current.low, j = current.high;
    while (i <= j) {  // Hoare partition: [low, j] <= pivot <= [i, high]
      while (records[i].Key < pivot) ++i;
      while (records[j].Key > pivot) --j;
      // Both indices step even when the keys are equal, so a range of identical keys still shrinks
      // and the loop ends.
      if (i <= j) std::swap(records[i++], records[j--]);
    }
    Range left{current.low, j}, right{i, current.high};
    const bool leftSmaller = (left.high - left.low) < (right.high - right.low);
    Range smaller = leftSmaller ? left : right, larger = leftSmaller ? right : left;
    // The larger side waits; the smaller is at most half, so the stack stays within its bound.
    if (larger.high > larger.low) stack[pending++] = larger;
    // When the smaller side holds at most one record, it needs no sorting and the next waiting
    // range is taken.
    if (smaller.high > smaller.low) {
      current = smaller;
    } else {
      if (pending == 0) return;
      current = stack[--pending];
    }
  }
}

void CollectOwnedComponentsOfClass(const Actor* actor, std::vector<ActorComponent*>& out, bool recurse,
                                   const ClassRecord* cls) {
  out.clear();
  if (!actor) return;
  // Child holders are set aside first, so the actor's own matches come before anything nested.
  std::vector<ChildActorComponent*> children;
  for (ActorComponent* component : actor->GetComponents()) {
    if (ClassChainTest(component, cls)) out.push_back(component);
    if (recurse)
      if (auto* child = CastObject<ChildActorComponent>(component)) children.push_back(child);
  }
  std::vector<ActorComponent*> nested;
  for (ChildActorComponent* child : children) {
    // The call empties nested on entry, so one buffer serves every child and a holder without an
    // actor adds nothing.
    CollectOwnedComponentsOfClass(child->GetChildActor(), nested, true, cls);
    out.insert(out.end(), nested.begin(), nested.end());
  }
}

void DestroyHeldThing(ObjectBase* thing) {
  if (auto* actor = CastObject<Actor>(thing)) {
    actor->Destroy();
  } else if (auto* component = CastObject<ActorComponent>(thing)) {
    component->DestroyComponent(true);
  }
}
