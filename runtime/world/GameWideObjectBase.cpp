#include "runtime/world/GameWideObjectBase.h"

#include "core/TextEncoding.h"
#include "runtime/config/ConfigSchema.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/world/World.h"

namespace {
inline constexpr const char* kEngineConfigFile = "engine";
inline constexpr const char* kEngineConfigSection = "Engine";
inline constexpr const char* kGameWideClassKey = "GameWideClass";
const ConfigDeclaration gGameWideClassKey(kEngineConfigFile, kEngineConfigSection, kGameWideClassKey,
                                          ConfigValueKind::Text);

GameWideObjectBase* GameWideObjectOf(World* world) {
  return world ? CastObject<GameWideObjectBase>(world->GetGameWideOwner()) : nullptr;
}
}  // namespace

GameWideObjectBase* StartGameWideObject(World* world, const WideText& mapName, const WideText& options) {
  ConfigStore* store = GetConfigStore();
  if (!world || !store) return nullptr;
  const std::u16string className = store->GetText(kEngineConfigSection, kGameWideClassKey, kEngineConfigFile).value_or(u"");
  if (className.empty()) return nullptr;
  ClassRecord* cls = FindClassByName(className);
  if (!cls || cls->IsAbstract() || !ClassDerivesFrom(cls, GameWideObjectBase::StaticClass())) {
    GW_LOG(LogWorld, Error, "no game-wide class \"%s\" (engine.ini [Engine] GameWideClass)",
           Utf16ToUtf8(className).c_str());
    return nullptr;
  }
  auto* object = CastObject<GameWideObjectBase>(CreateObject(cls, world));
  if (!object) return nullptr;
  object->SetOwningWorld(world);
  world->SetGameWideOwner(object);
  WideText error;
  object->Initialize(mapName, options, error);
  if (!error.IsEmpty()) GW_LOG(LogWorld, Error, "%s", error.ToUtf8().c_str());
  object->OnRuntimeStart();
  return object;
}

void StartPlayOfGameWideObject(World* world) {
  if (GameWideObjectBase* object = GameWideObjectOf(world)) object->StartPlay();
}

void ShutDownGameWideObject(World* world) {
  GameWideObjectBase* object = GameWideObjectOf(world);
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
