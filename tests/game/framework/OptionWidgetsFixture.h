/*
 * Lets tests write widget classes as JSON into a temporary folder, load them by path and make
 * widgets of them. Set-up points the data directory at that folder, empties the script event log
 * and creates the listener; tear-down destroys the listener and restores the directory. Broadcasts
 * reach the listener through bindings made by handler name, and its list keeps them in call order.
 */
#pragma once
// A data folder with the option widgets' test classes, and a listener whose handlers log every
// call as "<handler>:<value>" so tests read the order of broadcasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/NamedBindingList.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Paths.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/Widget.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "tests/support/TempDir.h"

class OptionListener : public ObjectBase {
  GW_CLASS(OptionListener, ObjectBase)
 public:
  std::vector<std::string> calls;
  void OnIndex(int32_t value) { calls.push_back("index:" + std::to_string(value)); }
  void OnEnd(int32_t value) { calls.push_back("end:" + std::to_string(value)); }
  void OnStepped(bool backwards) { calls.push_back(std::string("stepped:") + (backwards ? "true" : "false")); }
  void OnChosen(Widget* instigator) {
    // What the script event log held when the handler ran shows what was raised before it.
    calls.push_back("chosen:" + std::to_string(GetProcessScriptEventLog().Entries().size()));
    (void)instigator;
  }
  void OnActive(ObjectBase* menu, ObjectBase* entry) {
    (void)menu;
    calls.push_back("active:" + (entry ? entry->GetName().ToNarrowString() : std::string("none")));
  }
  // The handler goes in as a name, so it has to be one registered in the class description, such
  // as "OnIndex".
  void Bind(NamedBindingList& list, const char* handler) { AddUniqueDynamicBinding(list, this, NameValue(handler)); }
};

class OptionWidgetsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Saved before the directory is changed, so that TearDown can put it back and later tests do
    // not look in this folder.
    previous_ = GetDataDirectory();
    SetDataDirectory(folder_.Path());
    GetProcessScriptEventLog().Clear();
    listener_ = CreateObject<OptionListener>(nullptr, NameValue("Listener"));
  }
  void TearDown() override {
    Destroy(listener_);
    UiTest::TearDown();
    SetDataDirectory(previous_);
  }
  ClassRecord* Load(const std::string& name, const std::string& json) {
    // File and class share one name: "Note" is written to ui/Note.json and loaded as
    // /Data/ui/Note.Note.
    folder_.Write("ui/" + name + ".json", json);
    return LoadClassByPath(WideText::FromUtf8("/Data/ui/" + name + "." + name), Widget::StaticClass());
  }
  template <class T>
  T* MakeOf(ClassRecord* cls) {
    auto* widget = CastObject<T>(CreateWidgetOfClass(cls, 0, nullptr, nullptr));
    made_.push_back(widget);
    return widget;
  }
  static int32_t Count(const char* event, const ObjectBase* object = nullptr) {
    return GetProcessScriptEventLog().Count(NameValue(event), object);
  }

  TempDir folder_{"gw-option-widgets"};
  std::filesystem::path previous_;
  OptionListener* listener_ = nullptr;
};
