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
// The player's level an item is handed out for (our choice: the saved option level the script
// library raises as the player earns it, GameStateManager::GetOptionLevel2); 0 without save data.
int32_t HandOutLevelOf(LocalPlayerControl* control);
// The hand-out of an item made elsewhere. Our choice of caller (no other names one): the level's
// spawners (CounterActorBase), whose made actors all pass here, since an item is prepared right
// after it is spawned; an actor of another class is left alone.
void HandOutMadeItem(LocalPlayerControl* control, Actor* item, int32_t level);
// Makes the item (an actor class) at the control's character (its world's origin without one) and
// prepares it; null without a control, a world or an actor class.
Actor* HandOutItem(LocalPlayerControl* control, ClassRecord* itemClass, int32_t level);
