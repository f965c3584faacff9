/*
 * Checks the process-wide settings through their static functions: a screen size that waits until
 * it is applied, levels held within a range, and lists that can be replaced. The settings are
 * shared by the tests, so the fixture resets them after each one and the next begins from the
 * start values.
 */
#include "runtime/engine/RuntimeSettings.h"

#include <gtest/gtest.h>

namespace {
class RuntimeSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override { RuntimeSettings::Reset(); }
};

TEST_F(RuntimeSettingsTest, ASizeIsProvisionalUntilApplied) {
  const ScreenSize start = RuntimeSettings::GetResolution();
  RuntimeSettings::SetResolution({1920, 1080});
  EXPECT_EQ(RuntimeSettings::GetResolution(), start);
  EXPECT_EQ(RuntimeSettings::GetPendingResolution(), (ScreenSize{1920, 1080}));
  RuntimeSettings::ApplyPending(false);
  EXPECT_EQ(RuntimeSettings::GetResolution(), (ScreenSize{1920, 1080}));
  // One and not two: setting a size does not count as applying it.
  EXPECT_EQ(RuntimeSettings::GetApplyCount(), 1);
}

TEST_F(RuntimeSettingsTest, LevelsAreAnsweredBackWithinTheirRange) {
  RuntimeSettings::SetLevelA(1);
  // 7 lies above the range and reads back as 3; -2 lies below it and reads back as 0.
  RuntimeSettings::SetLevelB(7);
  RuntimeSettings::SetLevelC(-2);
  EXPECT_EQ(RuntimeSettings::GetLevelA(), 1);
  EXPECT_EQ(RuntimeSettings::GetLevelB(), 3);
  EXPECT_EQ(RuntimeSettings::GetLevelC(), 0);
}

TEST_F(RuntimeSettingsTest, ListsCanBeReplacedAndResetBringsTheStartValuesBack) {
  RuntimeSettings::SetSupportedResolutions({{800, 600}});
  // An empty list is taken as given, not exchanged for the start values.
  RuntimeSettings::SetCultures({});
  EXPECT_EQ(RuntimeSettings::ListSupportedResolutions().size(), 1u);
  EXPECT_TRUE(RuntimeSettings::ListCultures().empty());
  RuntimeSettings::Reset();
  EXPECT_FALSE(RuntimeSettings::ListCultures().empty());
  EXPECT_EQ(RuntimeSettings::ListSupportedResolutions().front(), (ScreenSize{1280, 720}));
}
}  // namespace
