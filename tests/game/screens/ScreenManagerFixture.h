#pragma once
// A world as the game runs it (its hub, one local player with a LocalPlayerControl and its
// overlay, play begun), for the screen manager's tests; widget classes are registered in the
// manager's map by class name and made for that player.
#include <gtest/gtest.h>

#include "game/central/PlayerScreenOverlay.h"
#include "game/screens/ScreenManager.h"
#include "runtime/ui/UiApplication.h"
#include "tests/support/LocalControlWorld.h"

class ScreenManagerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(control, nullptr);
    // The native class: each test registers the classes it needs (the shipped class's own test
    // sets this back).
    hub->ScreenManagerClass = ScreenManager::StaticClass();
    // The travel flight's values outlive a manager: each test starts from the program's own.
    ScreenManager::ResetTravelFlight();
    world.BeginPlay();
    manager = hub->GetScreenManager();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override { UiApplication::Shutdown(); }

  // Registers a native widget class (by its class name) under a name of the manager's widget map.
  void RegisterWidgetClass(const char16_t* name, const char16_t* className) {
    manager->WidgetClassMap.Add(NameValue(name), LazyObjectReference(WideText(className)));
  }
  // One layout pass and tick of the screens' widgets, as a frame does.
  void Frame(float delta = 0.1f) {
    UiApplication::Get().UpdateFrame(delta);
    UiApplication::Get().PostTickUpdate(true);
  }
  PlayerScreenOverlay* Overlay() const { return GetOverlayOfControl(control); }

  LocalControlWorld world;
  TestWorld& test = world.test;
  WorldHub* hub = world.hub;
  LocalPlayerControl* control = world.control;
  ScreenManager* manager = nullptr;
};
