/*
 * Answers a level's queries from its owning world, its actor list and a weak script reference;
 * null entries are not counted.
 */
#include "runtime/world/Level.h"

#include <algorithm>

#include "runtime/world/Actor.h"
#include "runtime/world/World.h"

bool Level::IsPersistentLevel() const { return world_ && world_->GetPersistentLevel() == this; }

int32_t Level::GetActorCount() const {
  return static_cast<int32_t>(std::count_if(actors_.begin(), actors_.end(), [](const Actor* a) { return a != nullptr; }));
}

Actor* Level::GetScriptActor() const { return scriptActor_.GetAs<Actor>(); }
