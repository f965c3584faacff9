/*
 * Turns configuration and command-line switches into the log's time mode. ApplyLogTimeSetting
 * writes the setting from the store first and from the switches second; a set that applies calls
 * the record's OnChanged, which recomputes the shared atomics LogTimeMode and LogTimeUtc. Later
 * changes to either setting take the same path.
 */
#include "launch/LogTimeSetting.h"

#include "launch/LaunchState.h"
#include "launch/LaunchSwitches.h"
#include "launch/SettingWithCallback.h"
#include "runtime/config/ConfigSchema.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/config/IniDocument.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/platform/CommandLine.h"
#include "core/TextEncoding.h"

#include <string>

namespace {

// One handler serves both settings because it rereads both, so it need not know which one changed.
class LogTimeSettingRecord final : public SettingWithCallback {
 public:
  using SettingWithCallback::SettingWithCallback;

 protected:
  void OnChanged(Setting&) override { OnLogTimeSettingChanged(); }
};

LogTimeSettingRecord gLogTime(u"Log.TimeMode", u"log line times: 0 none, 1 seconds since start, 2 wall clock", 0, 0,
                              0);
LogTimeSettingRecord gLogTimeUtc(u"Log.TimeUtc", u"wall-clock log times in UTC", 0, 0, 0);
const ConfigDeclaration gTimesKey(kLogConfigFile, kLogConfigSection, kLogTimeConfigKey, ConfigValueKind::Text);

}  // namespace

Setting& GetLogTimeSetting() { return *gLogTime.GetSetting(); }

SettingSetResult SetSettingFromInt(Setting& setting, int32_t value, uint32_t sourceTag) {
  const std::string text = std::to_string(value);
  return setting.SetFromText(Utf8ToUtf16(text), sourceTag);
}

void OnLogTimeSettingChanged() {
  const int32_t value = gLogTime.GetSetting()->GetInt();
  // Values outside the known modes fall back to no times: 2 stays 2, but 7 or -1 stores 0.
  LogTimeMode.store(value == 1 ? 1 : value == 2 ? 2 : 0, std::memory_order_relaxed);
  LogTimeUtc.store(gLogTimeUtc.GetSetting()->GetInt() != 0, std::memory_order_relaxed);
}

void ApplyLogTimeSetting() { ApplyLogTimeSetting(GetLogTimeSetting(), GetConfigStore(), GetRuntimeCommandLine()); }

void ApplyLogTimeSetting(Setting& setting, ConfigStore* store, std::u16string_view commandLine) {
  if (store) {
    if (const auto text = store->GetText(kLogConfigSection, kLogTimeConfigKey, kLogConfigFile)) {
      // The word is tested before the boolean parse. A false or unparsable text sets nothing, so
      // the setting keeps the value it had.
      if (EqualsNoCase(*text, kLogTimeReservedWord)) {
        SetSettingFromInt(setting, 2, kSettingSourceConfig);
      } else if (ParseIniBool(Utf16ToUtf8(*text)).value_or(false)) {
        SetSettingFromInt(setting, 1, kSettingSourceConfig);
      }
    }
  }
  // At most one switch is applied: with both -no-log-times and -log-wallclock present, the value
  // set is 0.
  if (HasSwitch(commandLine, LaunchSwitch::kLogTimes)) {
    SetSettingFromInt(setting, 1, kSettingSourceCommandLine);
  } else if (HasSwitch(commandLine, LaunchSwitch::kNoLogTimes)) {
    SetSettingFromInt(setting, 0, kSettingSourceCommandLine);
  } else if (HasSwitch(commandLine, LaunchSwitch::kLogWallClock)) {
    SetSettingFromInt(setting, 2, kSettingSourceCommandLine);
  }
}
