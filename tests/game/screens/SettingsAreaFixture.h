#pragma once
// The screen manager's world with a program-wide options object as the engine's session object
// and the runtime's settings at their start values; shipped widget classes are loaded by name.
#include <gtest/gtest.h>

#include "game/central/ProgramContext.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "runtime/engine/RuntimeSettings.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/Widget.h"
#include "tests/game/screens/ScreenManagerFixture.h"

class SettingsAreaFixture : public ScreenManagerFixture {
 protected:
  void SetUp() override {
    ScreenManagerFixture::SetUp();
    RuntimeSettings::Reset();
    GameQueries::SetModeA(nullptr, 0);
    engine = GetEngineObject();
    if (!engine) {
      engine = made = CreateObject<EngineObject>();
      SetEngineObject(engine);
    }
    previous = engine->GetSessionObject();
    options = CreateObject<ProgramContext>(engine);
    engine->SetSessionObject(options);
    RegisterWidgetClass(u"MessageScreen", u"/Data/ui/MessageScreen.MessageScreen");
  }
  void TearDown() override {
    engine->SetSessionObject(previous);
    if (made) {
      SetEngineObject(nullptr);
      Destroy(made);
    }
    RuntimeSettings::Reset();
    GameQueries::SetModeA(nullptr, 0);
    ScreenManagerFixture::TearDown();
  }
  static ClassRecord* Shipped(const char* name) {
    const std::string path = std::string("/Data/ui/") + name + "." + name;
    return LoadClassByPath(WideText::FromUtf8(path), Widget::StaticClass());
  }
  // Opens the shipped class as the in-game menu under menu key B.
  template <class T>
  T* OpenUnderKeyB(const char* name) {
    manager->MenuClassMap.Add(NameValue(ScreenManager::MenuKeyNames[1]), Shipped(name));
    manager->ToggleMenuKeyB();
    // The show completes once the fade has run.
    for (int i = 0; i < 10; ++i) Frame();
    return CastObject<T>(manager->OpenMenu.Get());
  }

  EngineObject* engine = nullptr;
  EngineObject* made = nullptr;
  ObjectBase* previous = nullptr;
  ProgramContext* options = nullptr;
};
