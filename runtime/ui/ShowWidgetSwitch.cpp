// -show-widget=CLASS: puts a widget of the class (a widget class name, or a class path such as
// /Data/ui/CaptureTestScreen.CaptureTestScreen) on the first player's screen when the engine has
// started (through the widget's ShowOnItsOwn), to look at a screen on its own (with -capture). A class that does not make a widget is
// one error line, and the run's exit code is 1.
#include "core/TextEncoding.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/platform/ExitRequest.h"
#include "runtime/modules/RuntimeEvents.h"
#include "runtime/log/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/ui/Widget.h"

namespace {

const SwitchDeclaration gShowWidgetSwitch{"show-widget", SwitchForm::Value};

void ShowWidgetOfSwitch() {
  std::u16string value;
  if (!GetSwitchValue(GetRuntimeCommandLine(), u"show-widget", value)) return;
  const WideText name(value);
  ClassRecord* cls = !value.empty() && value[0] == u'/' ? LoadClassByPath(name, Widget::StaticClass())
                                                          : LoadClassByName(name.View(), Widget::StaticClass());
  UiApplication::Get();
  Widget* widget = CreateWidgetOfClass(cls, 0, nullptr, nullptr);
  if (!widget) {
    GW_LOG(LogUi, Error, "-show-widget=%s: no widget class of that name loads", QuoteForDisplay(value).c_str());
    ReportRunFailure();
    return;
  }
  widget->ShowOnItsOwn();
}

const RuntimeEventHandle gShowAtStart = AddRuntimeEventHandler(RuntimeEvent::EngineStarted, &ShowWidgetOfSwitch);

}  // namespace
