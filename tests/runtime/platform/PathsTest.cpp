#include "runtime/platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The folders are process-wide: every test gives back the data folder and the environment it
// found, so the tests after it (font and asset loading among them) still find the data.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDirectory = GetDataDirectory();
    for (int i = 0; i < kVariables; ++i)
      if (const char* value = std::getenv(kNames[i])) saved[i] = value;
  }
  void TearDown() override {
    SetDataDirectory(dataDirectory);
    for (int i = 0; i < kVariables; ++i) {
      if (saved[i]) setenv(kNames[i], saved[i]->c_str(), 1);
      else unsetenv(kNames[i]);
    }
  }

  static constexpr int kVariables = 3;
  static constexpr const char* kNames[kVariables] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  std::filesystem::path dataDirectory;
  std::optional<std::string> saved[kVariables];
};

}  // namespace

TEST_F(PathsTest, XdgFoldersWinOverHomeAndRelativeValuesAreIgnored) {
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
  setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(GetUserConfigDirectory(), "/xdg/config/gridwalk");
  EXPECT_EQ(GetDefaultSaveDirectory(), "/home/someone/.local/share/gridwalk/saves");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(GetUserConfigDirectory(), "/home/someone/.config/gridwalk");
}

TEST_F(PathsTest, DataDirectoryDefaultsToAnExistingFolderAndCanBeSet) {
  EXPECT_TRUE(std::filesystem::is_directory(GetDataDirectory()));
  SetDataDirectory("/elsewhere/data");
  EXPECT_EQ(GetDataDirectory(), "/elsewhere/data");
}
