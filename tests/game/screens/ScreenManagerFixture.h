#pragma once
// A world with its hub (the configured game-wide class) and one local player, for the screen
// manager's tests: widget classes registered in the manager's map, made for that player.
#include <gtest/gtest.h>

#include <fstream>

#include "game/central/ProgramContext.h"
#include "game/central/WorldHub.h"
#include "game/screens/ScreenManager.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/GameWideObjectBase.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

class ScreenManagerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(config.Path() / "data");
    std::ofstream(config.Path() / "data" / "engine.ini") << "[Engine]\nGameWideClass=WorldHub\n";
    SetConfigStore(std::make_unique<ConfigStore>(config.Path() / "data", config.Path() / "user"));
    test.engine().SetSessionObject(CreateObject<ProgramContext>(&test.engine()));
    hub = CastObject<WorldHub>(StartGameWideObject(&test.world(), WideText(u"Start"), WideText()));
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(test.world().CreateLocalPlayer(0), nullptr);
    manager = hub->GetScreenManager();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    UiApplication::Shutdown();
    DeleteConfigStore();
  }
  // One layout pass and tick of the screens' widgets, as a frame does.
  void Frame(float delta = 0.1f) {
    UiApplication::Get().UpdateFrame(delta);
    UiApplication::Get().PostTickUpdate(true);
  }

  // Registers a native widget class (by its class name) under a name of the manager's widget map.
  void RegisterWidgetClass(const char16_t* name, const char16_t* className) {
    manager->WidgetClassMap.Add(NameValue(name), LazyObjectReference(WideText(className)));
  }

  TempDir config{"gw-screens"};
  TestWorld test;
  WorldHub* hub = nullptr;
  ScreenManager* manager = nullptr;
};
