/*
 * Free functions that turn any object into its world and forward one request to it. Each world
 * query first walks the owner chain through FindWorldOfContext, then either calls the world or
 * returns a neutral value. No state is kept here, so the walk is repeated on each call and follows
 * the current owners. The level-opening calls all funnel into the string view form of
 * OpenLevelByName.
 */
#include "runtime/world/WorldQueries.h"

#include "runtime/world/Actor.h"
#include "runtime/world/Level.h"
#include "runtime/world/World.h"

World* FindWorldOfContext(const ObjectBase* context) {
  // The walk starts at the object itself, so a null context skips the loop and gives null.
  for (const ObjectBase* object = context; object; object = object->GetOwner())
    if (World* world = object->GetWorld()) return world;
  return nullptr;
}

Level* FindLevelOfObject(const ObjectBase* object) {
  // A level passed in is its own answer. The const_cast is there because the cast helper is given
  // a non-const pointer.
  for (const ObjectBase* o = object; o; o = o->GetOwner())
    if (auto* level = CastObject<Level>(const_cast<ObjectBase*>(o))) return level;
  return nullptr;
}

TimerService* GetWorldTimerService(const ObjectBase* context) {
  World* world = FindWorldOfContext(context);
  if (!world) return nullptr;
  // The override is returned as it is; otherwise the pointer is to the world's own service, so
  // callers must not delete it.
  return world->GetTimerServiceOverride() ? world->GetTimerServiceOverride() : &world->GetTimerService();
}

bool SetGamePaused(const ObjectBase* context, bool paused) {
  World* world = FindWorldOfContext(context);
  if (!world) return false;
  world->SetPaused(paused);
  return true;
}

bool IsGamePaused(const ObjectBase* context) {
  World* world = FindWorldOfContext(context);
  return world && world->IsPaused();
}

float GetWorldTimeScale(const ObjectBase* context) {
  World* world = FindWorldOfContext(context);
  return world ? world->GetTimeScale() : 1.0f;
}

void SetWorldTimeScale(const ObjectBase* context, float scale) {
  if (World* world = FindWorldOfContext(context)) world->SetTimeScale(scale);
}

void CollectWorldActorsOfClass(const ObjectBase* context, const ClassRecord* cls, std::vector<Actor*>& out) {
  // Cleared before the world lookup, so a missing world leaves an empty list and not the caller's
  // old contents.
  out.clear();
  if (World* world = FindWorldOfContext(context))
    world->ForEachActor([&](Actor* actor) {
      if (!cls || ClassChainTest(actor, cls)) out.push_back(actor);
    });
}

void CollectWorldActorsWithTag(const ObjectBase* context, NameValue tag, std::vector<Actor*>& out) {
  out.clear();
  // The None tag matches no actor, even though a null class in the call above matches all of them.
  if (tag.IsNone()) return;
  if (World* world = FindWorldOfContext(context))
    world->ForEachActor([&](Actor* actor) {
      if (actor->HasTag(tag)) out.push_back(actor);
    });
}

bool OpenLevelByName(const ObjectBase* context, std::u16string_view levelName, bool absolute, std::u16string_view options) {
  (void)absolute;
  World* world = FindWorldOfContext(context);
  // An empty name is refused here, so the world gets no travel request for it.
  if (!world || levelName.empty()) return false;
  world->RequestTravel(levelName, options);
  return true;
}

bool OpenLevelByName(const ObjectBase* context, NameValue levelName, bool absolute, std::u16string_view options) {
  // The None check comes first, so a None name is not turned into text and travelled to. The
  // explicit view selects the string overload.
  return !levelName.IsNone() && OpenLevelByName(context, std::u16string_view(levelName.ToString()), absolute, options);
}

bool TravelToNamedLevel(const ObjectBase* context, std::u16string_view levelName, int32_t mode, const void* record) {
  (void)mode;
  (void)record;
  return OpenLevelByName(context, levelName);
}

std::u16string GetCurrentLevelName(const ObjectBase* context, bool stripPrefix) {
  World* world = FindWorldOfContext(context);
  return world ? world->GetMapName(stripPrefix) : std::u16string();
}
