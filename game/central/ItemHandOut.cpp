/*
 * Prepares use items for the player's level, whether they are made here or spawned elsewhere. Both
 * routes meet in HandOutMadeItem, which goes on to PrepareHandedOutItem only when there is a
 * control. HandOutItem takes the level from its caller, while HandOutSpawnedItem finds the local
 * control from a context object and reads the level from the save data.
 */
#include "game/central/ItemHandOut.h"

#include <algorithm>

#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/library/ChargeItem.h"
#include "game/library/DualCounterItem.h"
#include "game/library/PartUseItem.h"
#include "game/library/StoredCountItem.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/World.h"

// Levels 0 and 1 give 1 and 2, and level 2 or more gives 3. There is no lower bound, so level -1
// gives 0.
int32_t HandOutItemNumber(int32_t level) { return std::min(level + 1, 3); }

void PrepareHandedOutItem(Actor* item, int32_t level) {
  const int32_t n = HandOutItemNumber(level);
  if (auto* counted = CastObject<DualCounterItem>(item)) {
    counted->TryPrepare(n);
  } else if (auto* charged = CastObject<ChargeItem>(item)) {
    charged->RaiseReady();
  } else if (auto* stored = CastObject<StoredCountItem>(item)) {
    // Checked before each later call, so that if one step destroys the item the remaining steps
    // are skipped.
    const WeakObjectPtr<StoredCountItem> alive(stored);
    stored->SetStoredMax(n);
    if (alive) stored->RaiseStoredEventB();
    if (alive) stored->RandomizeCount();
  } else if (auto* parts = CastObject<PartUseItem>(item)) {
    parts->AskPartLimit(n);
  }
}

Actor* HandOutItem(LocalPlayerControl* control, ClassRecord* itemClass, int32_t level) {
  World* world = control ? control->GetWorld() : nullptr;
  if (!world || !itemClass || !ClassDerivesFrom(itemClass, Actor::StaticClass())) return nullptr;
  const Pawn* character = control->GetControlledCharacter();
  const Vector3 at = character && character->GetRootComponent() ? character->GetLocation() : Vector3{};
  Actor* item = world->CreateActorAt(itemClass, at, Rotation{});
  if (!item) return nullptr;
  // If the item is destroyed while being prepared, the caller gets null instead of a dangling
  // pointer.
  const WeakObjectPtr<Actor> alive(item);
  HandOutMadeItem(control, item, level);
  return alive.Get();
}

int32_t HandOutLevelOf(LocalPlayerControl* control) {
  GameStateManager* manager = control ? GetGameStateManager(control) : nullptr;
  return manager && manager->GetSaveData() ? manager->GetOptionLevel2() : 0;
}

void HandOutMadeItem(LocalPlayerControl* control, Actor* item, int32_t level) {
  if (control) PrepareHandedOutItem(item, level);
}

void HandOutSpawnedItem(ObjectBase* context, Actor* item) {
  LocalPlayerControl* control = context ? GetLocalPlayerControl(context) : nullptr;
  HandOutMadeItem(control, item, HandOutLevelOf(control));
}
