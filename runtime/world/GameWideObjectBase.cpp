/*
 * Creates a world's game-wide object from the configured class and leads it through its life.
 * Starting links object and world in both directions before Initialize runs, so an override can
 * already reach its world. The later steps find the object through the world's slot and do nothing
 * when the world is null or the slot holds no such object.
 */
#include "runtime/world/GameWideObjectBase.h"

#include "runtime/config/ConfiguredClass.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/world/World.h"

namespace {
const ConfiguredClassKey gGameWideClassKey(kEngineConfigFile, kEngineConfigSection, "GameWideClass", "game-wide");

GameWideObjectBase* GameWideObjectOf(World* world) {
  return world ? CastObject<GameWideObjectBase>(world->GetGameWideOwner()) : nullptr;
}
}  // namespace

GameWideObjectBase* StartGameWideObject(World* world, const WideText& mapName, const WideText& options) {
  if (!world) return nullptr;
  ClassRecord* cls = gGameWideClassKey.Find(GameWideObjectBase::StaticClass(), "LogWorld");
  if (!cls) return nullptr;
  auto* object = CastObject<GameWideObjectBase>(CreateObject(cls, world));
  if (!object) return nullptr;
  object->SetOwningWorld(world);
  world->SetGameWideOwner(object);
  WideText error;
  object->Initialize(mapName, options, error);
  // An error text is logged but does not end the start: the object stays in its slot.
  if (!error.IsEmpty()) GW_LOG(LogWorld, Error, "%s", error.ToUtf8().c_str());
  object->OnRuntimeStart();
  return object;
}

void StartPlayOfGameWideObject(World* world) {
  if (GameWideObjectBase* object = GameWideObjectOf(world)) object->StartPlay();
}

void ShutDownGameWideObject(World* world) {
  GameWideObjectBase* object = GameWideObjectOf(world);
  // The base Shutdown sets this flag, so an override that skips its Super would run again on a
  // second call.
  if (object && !object->IsShutDown()) object->Shutdown();
}

World* GameWideObjectBase::GetWorld() const {
  ObjectBase* world = world_.Get();
  return world ? world->GetWorld() : nullptr;
}

void GameWideObjectBase::Initialize(const WideText&, const WideText&, WideText&) { initialized_ = true; }
bool GameWideObjectBase::OnRuntimeStart() { return true; }
void GameWideObjectBase::StartPlay() { startedPlay_ = true; }
void GameWideObjectBase::Shutdown() { shutDown_ = true; }
