#pragma once
// The log-time setting ("Log.TimeMode": 0 none, 1 seconds since start, 2 wall clock) and its
// companion ("Log.TimeUtc": wall-clock times in UTC when non-zero). Configuration: engine.ini
// [Log] Times = the reserved word "WallClock" (mode 2) or a true value (mode 1). Switches:
// -log-times (1) wins over -no-log-times (0), which wins over -log-wallclock (2).
#include "runtime/config/Setting.h"

#include <cstdint>
#include <string_view>

inline constexpr const char* kLogTimeSettingName = "Log.TimeMode";
inline constexpr const char* kLogTimeUtcSettingName = "Log.TimeUtc";
inline constexpr const char* kLogConfigFile = "engine";
inline constexpr const char* kLogConfigSection = "Log";
inline constexpr const char* kLogTimeConfigKey = "Times";
inline constexpr const char16_t* kLogTimeReservedWord = u"WallClock";

void ApplyLogTimeSetting();
// The same on a given setting, store (may be null) and command line.
class ConfigStore;
void ApplyLogTimeSetting(Setting& setting, ConfigStore* store, std::u16string_view commandLine);
// The change handler of both settings: sets LogTimeMode and LogTimeUtc from them.
void OnLogTimeSettingChanged();
// Sets the setting to the decimal text of value with the tag.
SettingSetResult SetSettingFromInt(Setting& setting, int32_t value, uint32_t sourceTag);
Setting& GetLogTimeSetting();
