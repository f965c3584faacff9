// The engine's start: the game world and its local player, whose control is of the configured class.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "runtime/config/ConfigStore.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/object/Objects.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

class StartTestControl : public PlayerControl {
  GW_CLASS(StartTestControl, PlayerControl)
};


// The class of the game world's first local player control after a start with that engine.ini
// value (none: the key left out).
ClassRecord* ControlClassAfterStart(const char* configuredClass, LogCapture& log) {
  TempDir folder("gw-enginestart");
  std::filesystem::create_directories(folder.Path() / "data");
  std::ofstream(folder.Path() / "data" / "engine.ini")
      << "[Engine]\n" << (configuredClass ? std::string("PlayerControlClass=") + configuredClass + "\n" : "");
  SetConfigStore(std::make_unique<ConfigStore>(folder.Path() / "data", folder.Path() / "user"));
  EngineObject* previous = GetEngineObject();
  auto* engine = CreateObject<EngineObject>(GetTemporaryPackage());
  SetEngineObject(engine);
  log.Clear();
  engine->Start();
  World* world = engine->GetGameWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  ClassRecord* cls = control ? control->GetClass() : nullptr;
  DestroyWorld(world);
  SetEngineObject(previous);
  Destroy(engine);
  CollectDestroyedObjects();
  DeleteConfigStore();
  return cls;
}

TEST(EngineStartTest, TheLocalPlayersControlIsOfTheConfiguredClass) {
  LogCapture log;
  EXPECT_EQ(ControlClassAfterStart("StartTestControl", log), StartTestControl::StaticClass());
  EXPECT_EQ(ControlClassAfterStart(nullptr, log), PlayerControl::StaticClass());
  // A class that is missing or no player control: an error, and the runtime's own control.
  for (const char* wrong : {"NoSuchControl", "World"}) {
    EXPECT_EQ(ControlClassAfterStart(wrong, log), PlayerControl::StaticClass()) << wrong;
    EXPECT_TRUE(log.HasError("PlayerControlClass")) << wrong;
  }
}

}  // namespace
