#pragma once
// A world as the game runs it, for tests: the configured hub (a TravelRecordingHub, with its save
// data), the ProgramContext session object, and one local player whose control is a
// LocalPlayerControl. Play has not begun; BeginPlay starts the world and the hub. WorldT is the
// test world class (a TestWorld or one derived from it), made with the extra arguments.
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgramContext.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/world/GameWideObjectBase.h"
#include "runtime/world/LocalPlayer.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

template <class WorldT = TestWorld>
class LocalControlWorldIn {
 public:
  // controlClass: the class of the local player's control (a runtime PlayerControl for tests of
  // the other-class paths).
  template <class... WorldArgs>
  explicit LocalControlWorldIn(ClassRecord* controlClass = LocalPlayerControl::StaticClass(), WorldArgs&&... worldArgs)
      : test(std::forward<WorldArgs>(worldArgs)...) {
    hub = StartRecordingHub(test, config_.Path(), u"Start");
    session = CastObject<ProgramContext>(test.engine().GetSessionObject());
    test.world().playerControlClass = controlClass;
    test.world().CreateLocalPlayer(0);
    control = CastObject<LocalPlayerControl>(test.world().GetFirstLocalPlayerControl());
  }
  ~LocalControlWorldIn() { DeleteConfigStore(); }
  LocalControlWorldIn(const LocalControlWorldIn&) = delete;
  LocalControlWorldIn& operator=(const LocalControlWorldIn&) = delete;

  void BeginPlay() {
    test.BeginPlay();
    StartPlayOfGameWideObject(&test.world());
  }

 private:
  TempDir config_{"gw-localcontrol"};

 public:
  WorldT test;
  ProgramContext* session = nullptr;
  TravelRecordingHub* hub = nullptr;
  LocalPlayerControl* control = nullptr;  // null when the control is of another class
};

using LocalControlWorld = LocalControlWorldIn<>;
