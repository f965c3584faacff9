#pragma once
// A world as the game runs it with its shipped screen manager and save, for the tests that make
// the shipped menus from the manager's menu map.
#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/ui/UiApplication.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/LogCapture.h"

class ShippedMenusFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world.BeginPlay();
    manager = world.hub->GetScreenManager();
    ASSERT_NE(manager, nullptr);
    save = world.hub->GetGameStateManager()->GetSaveData();
    ASSERT_NE(save, nullptr);
  }
  void TearDown() override { UiApplication::Shutdown(); }

  // The menu the manager's map names under key, made in the manager's world (null without one).
  template <class T>
  T* Make(const char* key) {
    ClassRecord* cls = manager->FindMenuClass(NameValue(key));
    return cls ? CastObject<T>(manager->MakeWidgetInOwnersWorld(cls)) : nullptr;
  }

  LogCapture log;
  LocalControlWorld world;
  ScreenManager* manager = nullptr;
  GameSaveData* save = nullptr;
};
