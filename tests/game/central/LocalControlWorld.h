#pragma once
// A world as the game runs it, for tests: the configured hub (a TravelRecordingHub, with its save
// data), the ProgramContext session object, and one local player whose control is a
// LocalPlayerControl. Play has not begun; BeginPlay starts the world and the hub.
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgramContext.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/world/GameWideObjectBase.h"
#include "runtime/world/LocalPlayer.h"
#include "tests/game/central/HubTestFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

class LocalControlWorld {
 public:
  // controlClass: the class of the local player's control (a runtime PlayerControl for tests of
  // the other-class paths).
  explicit LocalControlWorld(ClassRecord* controlClass = LocalPlayerControl::StaticClass()) {
    std::filesystem::create_directories(config_.Path() / "data");
    std::ofstream(config_.Path() / "data" / "engine.ini") << "[Engine]\nGameWideClass=TravelRecordingHub\n";
    SetConfigStore(std::make_unique<ConfigStore>(config_.Path() / "data", config_.Path() / "user"));
    session = CreateObject<ProgramContext>(&test.engine());
    test.engine().SetSessionObject(session);
    hub = CastObject<TravelRecordingHub>(StartGameWideObject(&test.world(), WideText(u"Start"), WideText()));
    test.world().playerControlClass = controlClass;
    test.world().CreateLocalPlayer(0);
    control = CastObject<LocalPlayerControl>(test.world().GetFirstLocalPlayerControl());
  }
  ~LocalControlWorld() { DeleteConfigStore(); }
  LocalControlWorld(const LocalControlWorld&) = delete;
  LocalControlWorld& operator=(const LocalControlWorld&) = delete;

  void BeginPlay() {
    test.BeginPlay();
    StartPlayOfGameWideObject(&test.world());
  }

 private:
  TempDir config_{"gw-localcontrol"};

 public:
  TestWorld test;
  ProgramContext* session = nullptr;
  TravelRecordingHub* hub = nullptr;
  LocalPlayerControl* control = nullptr;  // null when the control is of another class
};
