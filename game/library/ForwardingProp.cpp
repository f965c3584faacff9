/*
 * Changes entries in a list of counts, directly or through a prop that forwards to the list. Both
 * list operations check the index and then store through SetCount, which can raise the change
 * event. The prop remembers the index of each call it forwards and answers NoIndex when its inner
 * list is gone.
 */
#include "game/library/ForwardingProp.h"

#include <algorithm>

#include "runtime/reflect/Describe.h"

ForwardedCountList::ForwardedCountList() { primaryTick.canEverTick = false; }

int32_t ForwardedCountList::AddToCount(int32_t index, int32_t amount, bool notify) {
  if (index < 0 || index >= Counts.Num()) return ForwardingProp::NoIndex();
  return SetCount(index, Counts[index] + amount, notify);
}

int32_t ForwardedCountList::TakeFromCount(int32_t index, int32_t amount, bool notify) {
  if (index < 0 || index >= Counts.Num()) return ForwardingProp::NoIndex();
  // Taking 5 from a count of 2 leaves 0.
  return SetCount(index, std::max(0, Counts[index] - amount), notify);
}

// Does no range check of its own, so callers must have checked the index.
int32_t ForwardedCountList::SetCount(int32_t index, int32_t count, bool notify) {
  Counts[index] = count;
  // The count is stored before the event, so handlers that read the list see the new value.
  if (notify) OnCountChanged.Raise(this, index, count);
  return count;
}

ForwardingProp::ForwardingProp() { primaryTick.canEverTick = false; }

int32_t ForwardingProp::ForwardToInnerA(int32_t index, int32_t amount, bool notify) {
  ForwardedCountList* inner = Inner.Get();
  if (!inner) return NoIndex();
  // Set before the list checks the index, so a refused index is remembered too; without an inner
  // list the cursor keeps its old value.
  Cursor = index;
  return inner->AddToCount(index, amount, notify);
}

int32_t ForwardingProp::ForwardToInnerB(int32_t index, int32_t amount, bool notify) {
  ForwardedCountList* inner = Inner.Get();
  if (!inner) return NoIndex();
  Cursor = index;
  return inner->TakeFromCount(index, amount, notify);
}

ObjectBase* ForwardingProp::GetInnerObject() const { return Inner.Get(); }

int32_t ForwardingProp::ClampedCursor() const {
  const ForwardedCountList* inner = Inner.Get();
  // A cursor of 7 over 4 counts gives 4, one past the last entry. The comparison is done in 64
  // bits, so the cursor is narrowed only afterwards.
  return static_cast<int32_t>(std::min<int64_t>(Cursor, inner ? inner->Counts.Num() : 0));
}

GW_DESCRIBE_CLASS(ForwardedCountList, d) {
  d.Member("Counts", &ForwardedCountList::Counts);
  d.Event(ForwardedCountList::OnCountChanged);
  d.Function("AddToCount", &ForwardedCountList::AddToCount, {"Index", "Amount", "Notify"})
      .Function("TakeFromCount", &ForwardedCountList::TakeFromCount, {"Index", "Amount", "Notify"});
}

GW_DESCRIBE_CLASS(ForwardingProp, d) {
  d.Member("Inner", &ForwardingProp::Inner);
  d.Function("ForwardToInnerA", &ForwardingProp::ForwardToInnerA, {"Index", "Amount", "Notify"})
      .Function("ForwardToInnerB", &ForwardingProp::ForwardToInnerB, {"Index", "Amount", "Notify"})
      .Function("GetInnerObject", &ForwardingProp::GetInnerObject)
      .Function("ClampedCursor", &ForwardingProp::ClampedCursor)
      .Function("NoIndex", &ForwardingProp::NoIndex);
}
