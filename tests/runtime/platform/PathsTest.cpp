#include "runtime/platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(PathsTest, XdgFoldersWinOverHomeAndRelativeValuesAreIgnored) {
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
  setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(GetUserConfigDirectory(), "/xdg/config/gridwalk");
  EXPECT_EQ(GetDefaultSaveDirectory(), "/home/someone/.local/share/gridwalk/saves");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(GetUserConfigDirectory(), "/home/someone/.config/gridwalk");
}

TEST(PathsTest, DataDirectoryDefaultsToAnExistingFolderAndCanBeSet) {
  EXPECT_TRUE(std::filesystem::is_directory(GetDataDirectory()));
  SetDataDirectory("/elsewhere/data");
  EXPECT_EQ(GetDataDirectory(), "/elsewhere/data");
}
