// -save-dir=DIR: the platform save system's folder for the whole run, applied once logging and
// configuration are up (before the game or a utility command touches a slot). A relative folder
// is taken from the working folder; a missing one is made by the first save. A value that names
// something other than a folder is an error and the default folder stays.
#include <filesystem>
#include <string>

#include "runtime/modules/RuntimeEvents.h"
#include "runtime/log/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "core/TextEncoding.h"
#include "runtime/save/SaveSystemHolder.h"

namespace {

const SwitchDeclaration gSaveDirSwitch{"save-dir", SwitchForm::Value};

void ApplySaveDirectorySwitch() {
  std::u16string value;
  if (!GetSwitchValue(GetRuntimeCommandLine(), u"save-dir", value)) return;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(std::filesystem::path(Utf16ToUtf8(value)), error);
  if (value.empty() || error || (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))) {
    GW_LOG(LogSave, Error, "-save-dir=%s is not a folder; the default save folder %s is used",
           QuoteForDisplay(value).c_str(), GetSaveDirectory().string().c_str());
    return;
  }
  SetSaveDirectory(folder);
}

const RuntimeEventHandle gApplyAtConfigurationReady =
    AddRuntimeEventHandler(RuntimeEvent::ConfigurationReady, &ApplySaveDirectorySwitch);

}  // namespace
