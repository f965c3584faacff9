/*
 * Runs ApplyLogTimeSetting on a local Setting with a temporary config and a switch string, then
 * changes the registered settings and reads the LogTimeMode and LogTimeUtc globals they drive.
 */
#include "launch/LogTimeSetting.h"

#include "LaunchTestSupport.h"
#include "launch/LaunchState.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/config/SettingsRegistry.h"
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

TEST(LogTimeSettingTest, ConfigurationThenSwitchesWithTheirSourcesAndTheFirstSwitchWins) {
  struct Case {
    const char* config;  // [Log] Times=...; null: no key
    const char16_t* switches;
    int32_t mode;
    uint32_t source;
  };
  // Position on the line does not decide between switches: -no-log-times beats a later
  // -log-wallclock (0), yet -log-times, written last, beats both (1).
  const Case cases[] = {
      {"wallclock", u"", 2, kSettingSourceConfig},
      {"True", u"", 1, kSettingSourceConfig},
      {"false", u"", 0, kSettingSourceDefault},  // a false value leaves the setting
      {"garbage", u"", 0, kSettingSourceDefault},
      {nullptr, u"-log-wallclock", 2, kSettingSourceCommandLine},
      {nullptr, u"-no-log-times -log-wallclock", 0, kSettingSourceCommandLine},
      {"WallClock", u"-log-wallclock -no-log-times -log-times", 1, kSettingSourceCommandLine},
  };
  for (const Case& c : cases) {
    TempDir folder;
    // A null config writes no file, so the store finds no key and the switches act alone.
    if (c.config) folder.Write("data/engine.ini", std::string("[Log]\nTimes=") + c.config + "\n");
    ConfigStore store(folder.Path() / "data", folder.Path() / "user");
    Setting setting("Log.TimeMode", "", SettingKind::Int, u"0");
    ApplyLogTimeSetting(setting, &store, c.switches);
    EXPECT_EQ(setting.GetInt(), c.mode) << (c.config ? c.config : "") << " " << Utf16ToUtf8(c.switches);
    // The mode alone cannot tell an untouched 0 from one set by -no-log-times; the source does.
    EXPECT_EQ(setting.SourceTag(), c.source);
  }
}

TEST(LogTimeSettingTest, TheChangeHandlerSetsTheModeAndItsCompanion) {
  Setting& mode = GetLogTimeSetting();
  Setting* utc = SettingsRegistry::Get().Find(kLogTimeUtcSettingName);
  ASSERT_NE(utc, nullptr);
  // 7 follows 1 so that falling back to 0 differs from keeping the previous mode.
  for (int32_t value : {2, 1, 7, 0}) {
    SetSettingFromInt(mode, value, kSettingSourceGame);
    EXPECT_EQ(LogTimeMode.load(), value == 7 ? 0 : value);
  }
  SetSettingFromInt(*utc, 1, kSettingSourceGame);
  EXPECT_TRUE(LogTimeUtc.load());
  SetSettingFromInt(*utc, 0, kSettingSourceGame);
  EXPECT_FALSE(LogTimeUtc.load());
}

