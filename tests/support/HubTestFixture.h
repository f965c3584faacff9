#pragma once
// A hub for tests: an engine object with its ProgramContext session object, a configuration store
// and a save folder in a temporary directory, and a WorldHub whose level travels are recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/central/ProgramContext.h"
#include "game/central/WorldHub.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/object/Objects.h"
#include "runtime/save/PlatformUserService.h"
#include "runtime/save/SaveSystemHolder.h"
#include "runtime/world/GameWideObjectBase.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

class TravelRecordingHub : public WorldHub {
  GW_CLASS(TravelRecordingHub, WorldHub)

 public:
  void OpenLevelByName(NameValue levelName, bool absoluteTravel, const WideText& options) override {
    travels.push_back({levelName, absoluteTravel, std::u16string(options.View())});
  }
  struct Travel {
    NameValue level;
    bool absolute;
    std::u16string options;
  };
  std::vector<Travel> travels;
};

// The hub of a test world as the game makes it: a configuration under configRoot whose engine.ini
// names the TravelRecordingHub, the ProgramContext session object, and the hub started on the map.
// The caller deletes the configuration store when done.
inline TravelRecordingHub* StartRecordingHub(TestWorld& test, const std::filesystem::path& configRoot,
                                             const char16_t* map) {
  std::filesystem::create_directories(configRoot / "data");
  std::ofstream(configRoot / "data" / "engine.ini") << "[Engine]\nGameWideClass=TravelRecordingHub\n";
  SetConfigStore(std::make_unique<ConfigStore>(configRoot / "data", configRoot / "user"));
  test.engine().SetSessionObject(CreateObject<ProgramContext>(&test.engine()));
  return CastObject<TravelRecordingHub>(StartGameWideObject(&test.world(), WideText(map), WideText()));
}

class HubTestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.Path().empty());
    root = temp.Path();
    std::filesystem::create_directories(root / "data" / "config");
    SetConfigStore(std::make_unique<ConfigStore>(root / "data" / "config", root / "user"));
    previousSaves = GetSaveDirectory();
    // The platform service is the process's: completions that earlier tests left land in a
    // folder of their own, and every test starts from a new service.
    SetSaveDirectory(root / "earlier");
    DeliverPlatformCompletions();
    SetPlatformUserServicePresent(true);
    SetSaveDirectory(root / "saves");
    SaveSystemHolder::SetPresent(true);
    engine = CreateObject<EngineObject>();
    SetEngineObject(engine);
    options = CreateObject<ProgramContext>(engine);
    engine->SetSessionObject(options);
  }
  void TearDown() override {
    for (WorldHub* hub : hubs)
      if (IsObjectUsable(hub) && !hub->IsShutDown()) hub->Shutdown();
    DeliverPlatformCompletions();
    SetPlatformUserServicePresent(true);
    SetEngineObject(nullptr);
    Destroy(engine);
    for (WorldHub* hub : hubs) Destroy(hub);
    CollectDestroyedObjects();
    DeleteConfigStore();
    SetSaveDirectory(previousSaves);
  }

  // A new hub, initialised (and started for the runtime when asked) on the given map.
  TravelRecordingHub* MakeHub(const char16_t* map = u"Start", bool runtimeStart = false) {
    auto* hub = CreateObject<TravelRecordingHub>();
    hubs.push_back(hub);
    WideText error;
    hub->Initialize(WideText(map), WideText(), error);
    if (runtimeStart) hub->OnRuntimeStart();
    return hub;
  }
  void WriteDataConfig(const std::string& text) const {
    std::FILE* file = std::fopen((root / "data" / "config" / "game.ini").c_str(), "w");
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
  std::string ReadFile(const std::filesystem::path& path) const {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "r")) {
      char buffer[256];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, n);
      std::fclose(file);
    }
    return text;
  }

  TempDir temp{"gw-hub"};
  std::filesystem::path root;
  std::filesystem::path previousSaves;
  EngineObject* engine = nullptr;
  ProgramContext* options = nullptr;
  std::vector<WorldHub*> hubs;
};
