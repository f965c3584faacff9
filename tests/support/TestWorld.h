#pragma once
// TestWorld: an engine with one world (empty), and a temporary save folder, for tests of any test
// executable. Tick runs frames the way the frame loop does: the engine tick (which ticks the
// world), then the end-of-frame collection of destroyed objects. The destructor tears the world
// and the engine down and frees everything.
//
// The temporary folder is our own small one (mkdtemp under /tmp) until a shared temp-folder
// helper is in tests/support.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/engine/EngineObject.h"
#include "runtime/object/Objects.h"
#include "runtime/save/SaveSystemHolder.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Level.h"
#include "runtime/world/World.h"

class TestWorld {
 public:
  TestWorld() {
    char pattern[] = "/tmp/gw-testworld-XXXXXX";
    if (mkdtemp(pattern)) saveFolder_ = pattern;
    previousSaveFolder_ = GetSaveDirectory();
    if (!saveFolder_.empty()) SetSaveDirectory(saveFolder_);
    previousEngine_ = GetEngineObject();
    engine_ = CreateObject<EngineObject>(GetTemporaryPackage());
    SetEngineObject(engine_);
    world_ = CreateWorldInEngine(engine_, NameValue("TestWorld"));
  }
  ~TestWorld() {
    DestroyWorld(world_);
    SetEngineObject(previousEngine_);
    Destroy(engine_);
    CollectDestroyedObjects();
    SetSaveDirectory(previousSaveFolder_);
    std::error_code ignored;
    if (!saveFolder_.empty()) std::filesystem::remove_all(saveFolder_, ignored);
  }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  World& world() const { return *world_; }
  EngineObject& engine() const { return *engine_; }
  const std::filesystem::path& saveFolder() const { return saveFolder_; }

  void BeginPlay() { world_->BeginPlay(); }
  // Runs frames of deltaSeconds each.
  void Tick(float deltaSeconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine_->Tick(deltaSeconds, false);
      CollectDestroyedObjects();
    }
  }

  template <class T>
  T* Spawn(const Transform& transform = Transform(), const ActorSpawnParameters& params = {}) {
    return world_->CreateActor<T>(transform, params);
  }
  template <class T>
  T* SpawnAt(const Vector3& location, const Rotation& rotation = Rotation(), const ActorSpawnParameters& params = {}) {
    return static_cast<T*>(world_->CreateActorAt(T::StaticClass(), location, rotation, params));
  }

 private:
  EngineObject* engine_ = nullptr;
  EngineObject* previousEngine_ = nullptr;
  World* world_ = nullptr;
  std::filesystem::path saveFolder_;
  std::filesystem::path previousSaveFolder_;
};
