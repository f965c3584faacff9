/*
 * Releases each activated ActorStateComponent of the selection before refreshing its flag, so the
 * refresh follows the release; null does nothing.
 */
#include "game/characters/OwnerSelection.h"

#include <vector>

#include "game/framework/ActorStateComponent.h"
#include "runtime/world/Actor.h"

void SyncOwnerSelection(Actor* selection) {
  if (!selection) return;
  std::vector<ActorStateComponent*> parts;
  selection->CollectComponentsOfClass(parts);
  for (ActorStateComponent* part : parts) {
    if (part->Activated) part->Release();
    part->RefreshComponentFlag();
  }
}
