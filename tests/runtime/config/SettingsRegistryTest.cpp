/*
 * Exercises named settings, which are registered with a kind and a default text, found without
 * regard to case, and set from text together with a tag for the source. The registry hands out
 * pointers that callers keep, so registering a name again must give the same setting. Apart from
 * the static registration, which lands in the shared registry, the tests build registries of their
 * own, so their settings do not mix.
 */
#include "runtime/config/SettingsRegistry.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {
// Constructed at namespace scope, so it is in the shared registry before the test looks it up.
SettingRegistration gStaticSetting("Test.RegisteredBeforeMain", SettingKind::Int, u"7", "static registration");
}

TEST(SettingsRegistryTest, StaticRegistrationIsFoundByNameWithoutCase) {
  Setting* found = SettingsRegistry::Get().Find("test.registeredbeforemain");
  ASSERT_EQ(found, gStaticSetting.Get());
  EXPECT_EQ(found->GetInt(), 7);
  EXPECT_EQ(GetSettingIntOrZero("Test.NotThere"), 0);
}

TEST(SettingsRegistryTest, LowerSourceNeverOverridesHigherAndEqualOrHigherRunsTheCallback) {
  SettingsRegistry registry;
  int calls = 0;
  Setting* setting = registry.Register("Log.Mode", "", SettingKind::Int, u"0", [&](Setting&) { ++calls; });
  const std::atomic<int32_t>* value = setting->IntValuePointer();
  struct Step {
    const char16_t* text;
    uint32_t tag;
    SettingSetResult result;
    int32_t after;
  };
  // Sections rank below config, and config below the command line. Four steps are applied, hence
  // the four calls; the last one sets the 4 already there and still runs the callback.
  const Step steps[] = {
      {u"1", kSettingSourceConfig, SettingSetResult::Applied, 1},
      {u"2", kSettingSourceSections, SettingSetResult::IgnoredLowerSource, 1},
      {u"3", kSettingSourceConfig, SettingSetResult::Applied, 3},
      {u"4", kSettingSourceCommandLine, SettingSetResult::Applied, 4},
      {u"5", kSettingSourceConfig, SettingSetResult::IgnoredLowerSource, 4},
      {u"x", kSettingSourceGame, SettingSetResult::Unparsable, 4},
      {u"4", kSettingSourceGame, SettingSetResult::Applied, 4},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(setting->SetFromText(step.text, step.tag), step.result) << static_cast<int>(step.tag);
    EXPECT_EQ(value->load(), step.after);
  }
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(setting->SourceTag(), kSettingSourceGame);
  EXPECT_EQ(registry.Register("LOG.MODE", "", SettingKind::Float, u"9"), setting);  // same setting, pointer kept
}

TEST(SettingsRegistryTest, ValuesParseInTheFixedFormWhateverTheLocale) {
  SettingsRegistry registry;
  Setting* number = registry.Register("F", "", SettingKind::Float, u"0.5");
  Setting* whole = registry.Register("I", "", SettingKind::Int, u"0");
  // This changes the whole process, so "C" is put back below. If the locale is not installed the
  // call changes nothing and the checks still hold.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a decimal comma locale, if installed
  EXPECT_FLOAT_EQ(number->GetFloat(), 0.5f);
  struct Case {
    Setting* setting;
    const char16_t* text;
    bool parses;
  };
  // 99999999999 is over the 32-bit limit of 2147483647, and an Int also takes words such as True.
  const Case cases[] = {{number, u"1.25", true},  {number, u"1,25", false}, {number, u"inf", false},
                        {number, u" 2e3 ", true}, {whole, u"12", true},     {whole, u"-3", true},
                        {whole, u"True", true},   {whole, u"1.5", false},   {whole, u"99999999999", false},
                        {whole, u"", false}};
  for (const Case& c : cases) EXPECT_EQ(c.setting->CanParse(c.text), c.parses);
  std::setlocale(LC_NUMERIC, "C");
  whole->SetFromText(u"on", kSettingSourceConfig);
  EXPECT_EQ(whole->GetInt(), 1);
}

TEST(SettingsRegistryTest, ShutdownDropsCallbacksButKeepsValues) {
  SettingsRegistry registry;
  int calls = 0;
  Setting* setting = registry.Register("S", "", SettingKind::Text, u"a", [&](Setting&) { ++calls; });
  // Pointers to settings stay usable after this; a later set is applied, but without the callback.
  registry.Shutdown();
  EXPECT_EQ(setting->SetFromText(u"b", kSettingSourceGame), SettingSetResult::Applied);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(setting->GetText(), u"b");
}
