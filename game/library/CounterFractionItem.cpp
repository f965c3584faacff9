/*
 * Registers the maximum, the counted objects and the fraction getter for reflection; CounterCount
 * is not registered.
 */
#include "game/library/CounterFractionItem.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(CounterFractionItem, d) {
  d.Member("CounterMax", &CounterFractionItem::CounterMax).Member("CountedObjects", &CounterFractionItem::CountedObjects);
  d.Function("GetCounterFraction", &CounterFractionItem::GetCounterFraction, {});
}
