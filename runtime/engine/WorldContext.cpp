/*
 * Creates worlds owned by an engine and keeps that engine's context list in step: creation appends
 * an entry, and a hook installed during static initialisation takes the entry out when the world
 * is destroyed.
 */
#include "runtime/engine/WorldContext.h"

#include "runtime/engine/EngineObject.h"
#include "runtime/object/Objects.h"
#include "runtime/world/World.h"

namespace {

// A world owned by an engine leaves its context list when it is destroyed.
void LeaveEngineContexts(World& world) {
  auto* engine = CastObject<EngineObject>(world.GetOwner());
  if (!engine) return;
  auto& contexts = engine->GetWorldContexts();
  // Walks backwards so that RemoveAt does not shift entries still to be visited.
  for (int32_t i = contexts.Num() - 1; i >= 0; --i)
    if (contexts[i].world.GetEvenIfDestroying() == &world) contexts.RemoveAt(i);
}

const bool gLeaveContextsHookSet = (SetWorldDestroyedHook(&LeaveEngineContexts), true);

}  // namespace

World* CreateWorldInEngine(EngineObject* engine, NameValue name) {
  if (!engine) return nullptr;
  auto* world = CreateObject<World>(engine, name);
  if (!world) return nullptr;
  WorldContext context;
  context.world.Set(world);
  engine->GetWorldContexts().Add(context);
  return world;
}
