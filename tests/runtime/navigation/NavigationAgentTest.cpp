/*
 * Writes an engine.ini into a temporary folder, installs a config store over it and checks the
 * agent read back.
 */
#include "runtime/navigation/NavigationAgent.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/config/ConfigStore.h"
#include "tests/support/TempDir.h"

TEST(NavigationAgentTest, TheAgentComesFromTheConfigurationAndBadValuesKeepTheDefaults) {
  const NavigationAgent defaults;
  TempDir folder;
  // Only the radius is usable: abc is no number, -3 is negative and a slope of 90 is refused. Each
  // bad value falls back alone, without spoiling the good one.
  folder.Write("data/engine.ini",
               "[Navigation]\nAgentRadius=42.5\nAgentHeight=abc\nAgentMaxClimb=-3\nAgentMaxSlope=90\n");
  SetConfigStore(std::make_unique<ConfigStore>(folder.Path() / "data", folder.Path() / "user"));
  const NavigationAgent agent = ReadConfiguredNavigationAgent();
  DeleteConfigStore();
  EXPECT_EQ(agent.radius, 42.5f);
  EXPECT_EQ(agent.height, defaults.height);
  EXPECT_EQ(agent.maxClimb, defaults.maxClimb);
  EXPECT_EQ(agent.maxSlopeDegrees, defaults.maxSlopeDegrees);
  // Without a store: the defaults.
  EXPECT_EQ(ReadConfiguredNavigationAgent().radius, defaults.radius);
}
