#pragma once
// What the run's goals and screens read of the rules object: the held item and the run counters.
// Each answers 0 (or false) for a null owner or one that is not the rules object of play.
#include <cstdint>

class ObjectBase;
class RunRules;

// The held value of the item (0 for an object that is no item).
int32_t GetHeldItemValue(ObjectBase* item);
// The count of the item the owner's player holds, 0 without one.
int32_t GetHeldItemCount(ObjectBase* owner);
// Whether the owner's player holds an item of the item class (it exists, has that class and a
// held value above 0).
bool HoldsItemOfClass(ObjectBase* owner, int32_t itemClass);
// 1 - used/total charge of the held item; 0 without one.
float ItemChargeFraction(ObjectBase* owner);

// The run counters the goals count towards. Our choice of their sources: A the level's first
// event count, B the level's second event count, C the extra event count, D the reward total and
// E the current row's keyword event count.
int32_t GetRunCounterA(ObjectBase* owner);
int32_t GetRunCounterB(ObjectBase* owner);
int32_t GetRunCounterC(ObjectBase* owner);
int32_t GetRunCounterD(ObjectBase* owner);
int32_t GetRunCounterE(ObjectBase* owner);
