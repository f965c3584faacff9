#pragma once
// The local player control's item hand-out: an item of the given class is made at the control's
// character, and an item of the use-item family is prepared for the player's level. Which level
// number the caller passes is the caller's (the item sees only min(level + 1, 3)).
#include <cstdint>

class Actor;
class ClassRecord;
class LocalPlayerControl;

// The number each handed-out item is prepared with.
int32_t HandOutItemNumber(int32_t level);
// A counted item gets TryPrepare, a charge item RaiseReady, a stored-count item SetStoredMax,
// RaiseStoredEventB and RandomizeCount (in this order), a part-use item AskPartLimit; any other
// actor is left alone. Nothing for null.
void PrepareHandedOutItem(Actor* item, int32_t level);
// Makes the item (an actor class) at the control's character (its world's origin without one) and
// prepares it; null without a control, a world or an actor class.
Actor* HandOutItem(LocalPlayerControl* control, ClassRecord* itemClass, int32_t level);
