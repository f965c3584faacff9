// -show-widget=CLASS: puts a widget of the class (a widget class name, or a class path such as
// /Data/ui/CaptureTestScreen.CaptureTestScreen) on the first player's screen when the engine has
// started (through the widget's ShowOnItsOwn), to look at a screen on its own (with -capture). A
// name that is no native class names the data-defined class of that name (data/<folder>/<Name>.json,
// data/ui first). A screen that starts hidden is made visible, as the game shows its screens. A
// class that does not make a widget is one error line, and the run's exit code is 1.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/TextEncoding.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/platform/ExitRequest.h"
#include "runtime/modules/RuntimeEvents.h"
#include "runtime/log/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/Paths.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/ui/Widget.h"

namespace {

const SwitchDeclaration gShowWidgetSwitch{"show-widget", SwitchForm::Value};

// The data-defined widget class of a short name: the class file of that name in data/ui, else in
// the first other data folder (in name order) that has one.
ClassRecord* LoadDataWidgetClassByName(const std::u16string& name) {
  std::vector<std::u16string> folders = {u"ui"};
  std::error_code error;
  std::vector<std::u16string> others;
  for (const auto& entry : std::filesystem::directory_iterator(GetDataDirectory(), error))
    if (entry.is_directory(error) && entry.path().filename() != "ui") others.push_back(entry.path().filename().u16string());
  std::sort(others.begin(), others.end());
  folders.insert(folders.end(), others.begin(), others.end());
  for (const std::u16string& folder : folders) {
    const std::u16string path = u"/Data/" + folder + u"/" + name + u"." + name;
    std::filesystem::path file;
    // The path's own check refuses names that would leave the data folder.
    if (!MapObjectPathToDataFile(path, file) || !std::filesystem::is_regular_file(file, error)) continue;
    return LoadClassByPath(WideText(path), Widget::StaticClass());
  }
  return nullptr;
}

void ShowWidgetOfSwitch() {
  std::u16string value;
  if (!GetSwitchValue(GetRuntimeCommandLine(), u"show-widget", value)) return;
  const WideText name(value);
  ClassRecord* cls = !value.empty() && value[0] == u'/' ? LoadClassByPath(name, Widget::StaticClass())
                                                          : LoadClassByName(name.View(), Widget::StaticClass());
  if (!cls && !value.empty() && value[0] != u'/') cls = LoadDataWidgetClassByName(value);
  UiApplication::Get();
  Widget* widget = CreateWidgetOfClass(cls, 0, nullptr, nullptr);
  if (!widget) {
    GW_LOG(LogUi, Error, "-show-widget=%s: no widget class of that name loads", QuoteForDisplay(value).c_str());
    ReportRunFailure();
    return;
  }
  widget->ShowOnItsOwn();
  if (!widget->IsVisible()) widget->SetVisibility(WidgetVisibility_Visible);
}

const RuntimeEventHandle gShowAtStart = AddRuntimeEventHandler(RuntimeEvent::EngineStarted, &ShowWidgetOfSwitch);

}  // namespace
