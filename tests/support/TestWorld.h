#pragma once
// TestWorld: an engine with one world, empty or loaded from a level file (data/levels/<Name>.json
// of the data folder in use), and a temporary save folder, for tests of any test executable. Tick runs frames the way the frame loop does: the engine tick (which ticks the
// world), then the end-of-frame collection of destroyed objects. The destructor tears the world
// and the engine down and frees everything.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/engine/EngineObject.h"
#include "runtime/object/Objects.h"
#include "runtime/save/SaveSystemHolder.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Level.h"
#include "runtime/world/World.h"
#include "tests/support/TempDir.h"

class TestWorld {
 public:
  TestWorld() : saveFolder_("gw-testworld") {
    previousSaveFolder_ = GetSaveDirectory();
    if (!saveFolder_.Path().empty()) SetSaveDirectory(saveFolder_.Path());
    previousEngine_ = GetEngineObject();
    engine_ = CreateObject<EngineObject>(GetTemporaryPackage());
    SetEngineObject(engine_);
    world_ = CreateWorldInEngine(engine_, NameValue("TestWorld"));
    worldRef_.Set(world_);
  }
  // The world with the level loaded (not playing yet); loadedActors is -1 when it did not load.
  explicit TestWorld(std::u16string_view levelName) : TestWorld() { loadedActors = world_->LoadMap(levelName, &problems); }
  ~TestWorld() {
    DestroyWorld(worldRef_.GetAs<World>());  // a test may have destroyed it already
    SetEngineObject(previousEngine_);
    Destroy(engine_);
    CollectDestroyedObjects();
    SetSaveDirectory(previousSaveFolder_);
  }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  World& world() const { return *world_; }
  EngineObject& engine() const { return *engine_; }
  const std::filesystem::path& saveFolder() const { return saveFolder_.Path(); }

  void BeginPlay() { world_->BeginPlay(); }
  int32_t loadedActors = 0;
  std::vector<std::string> problems;  // of the level file given to the constructor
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
  WeakObjectRef worldRef_;
  TempDir saveFolder_;
  std::filesystem::path previousSaveFolder_;
};
