/*
 * Settles a requested point count against the slot count, the minimum and the shared pool, then
 * brings the slot records into line. SetValue ends in RefreshSlots, so handlers see the new value.
 */
#include "game/framework/PointAllocationBar.h"

#include <algorithm>

#include "runtime/reflect/Describe.h"

void PointAllocationBar::SetValue(int32_t requested) {
  int32_t v = SlotCount;
  if (requested < SlotCount) v = std::max(requested, Minimum);
  if (Pool) {
    // Only the change is charged: with 2 in the pool, Value 1 and a request for 3, left is 2 + 1 -
    // 3 = 0. Lowering the value pays points back.
    const int64_t left = int64_t(*Pool) + Value - v;
    if (left < 0) v = Value;
    else *Pool = static_cast<int32_t>(left);
  }
  Value = v;
  RefreshSlots();
}

void PointAllocationBar::RefreshSlots() {
  while (Slots.Num() < SlotCount) {
    PointSlotRecord slot;
    slot.Index = Slots.Num();
    Slots.Add(slot);
  }
  for (int32_t i = 0; i < SlotCount; ++i) {
    const uint8_t filled = i < Value ? 1 : 0;
    // Unchanged slots raise nothing.
    if (Slots[i].Filled == filled) continue;
    Slots[i].Filled = filled;
    SlotChangedEvent.Raise(this, Slots[i]);
  }
}

GW_DESCRIBE_STRUCT(PointSlotRecord, d) { d.Member("Index", &PointSlotRecord::Index).Member("Filled", &PointSlotRecord::Filled); }

GW_DESCRIBE_CLASS(PointAllocationBar, d) {
  d.Member("SlotCount", &PointAllocationBar::SlotCount)
      .Member("Value", &PointAllocationBar::Value)
      .Member("Minimum", &PointAllocationBar::Minimum);
  d.Event(PointAllocationBar::SlotChangedEvent);
  d.Function("SetValue", &PointAllocationBar::SetValue, {"Requested"}).Function("RefreshSlots", &PointAllocationBar::RefreshSlots);
}
