// Black-box runs of the shipped program's start: one launch loads each level once, the user
// options of one run are there in the next, and -show-widget shows a screen by its class name.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

int CountLines(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The value of a key in an INI text ("" when missing).
std::string IniValue(const std::string& text, const std::string& key) {
  std::smatch match;
  return std::regex_search(text, match, std::regex("(^|\n)" + key + "=([^\n]*)")) ? match[2].str() : std::string();
}

class ShippedLaunchTest : public ::testing::Test {
 protected:
  GridwalkResult Run(std::vector<std::string> arguments, const std::string& name = "run") {
    const std::filesystem::path saves = folder.Path() / name / "saves";
    std::filesystem::create_directories(saves);
    arguments.push_back("-save-dir=" + saves.string());
    return RunGridwalk(arguments, folder.Path() / name, 30);
  }
  std::filesystem::path OptionsFile(const std::string& name = "run") const {
    return folder.Path() / name / "config" / "gridwalk" / "options.ini";
  }

  TempDir folder{"gw-shippedlaunch"};
};

TEST_F(ShippedLaunchTest, ALaunchLoadsEachLevelOnce) {
  const GridwalkResult run = Run({"-console", "-fixed-dt=0.05", "-frames=40"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(CountLines(run.out, "LogWorld: level "), 1) << run.out;
  EXPECT_EQ(CountLines(run.out, "LogWorld: level Start: 18 actor(s)"), 1) << run.out;
  EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
}

// The first run applies the default options and keeps them; the second run, which does not apply
// the defaults again, reads what the first kept (and a value the user chose) and keeps it too.
TEST_F(ShippedLaunchTest, TheUserOptionsOfOneRunAreThereInTheNext) {
  const std::vector<std::string> arguments = {"-console", "-fixed-dt=0.05", "-frames=20"};
  ASSERT_EQ(Run(arguments).code, 0);
  const std::string first = ReadFile(OptionsFile());
  ASSERT_NE(first.find("[UserOptions]"), std::string::npos) << first;
  EXPECT_EQ(IniValue(first, "MirroredEngineFloat"), "2.5") << first;  // the defaults, not the constructor's 1
  EXPECT_EQ(IniValue(first, "Option2"), "0") << first;
  // The user changes one option between the runs.
  std::string changed = std::regex_replace(first, std::regex("\nOption9=1\n"), "\nOption9=4\n");
  ASSERT_NE(changed, first);
  std::ofstream(OptionsFile()) << changed;

  const GridwalkResult second = Run(arguments);
  ASSERT_EQ(second.code, 0) << second.err;
  const std::string kept = ReadFile(OptionsFile());
  EXPECT_EQ(IniValue(kept, "MirroredEngineFloat"), "2.5") << kept;
  EXPECT_EQ(IniValue(kept, "Option2"), "0") << kept;
  EXPECT_EQ(IniValue(kept, "Option9"), "4") << kept;
}

// Each run captures frame 3 of the shipped start with or without a screen shown by -show-widget.
TEST_F(ShippedLaunchTest, ShowWidgetTakesAClassNameAndShowsAHiddenScreen) {
  auto capture = [&](const std::string& name, const std::string& widget) {
    const std::string shot = (folder.Path() / (name + ".png")).string();
    std::vector<std::string> arguments = {"-console", "-fixed-dt=0.125", "-frames=4", "-capture=" + shot,
                                          "-capture-frame=3"};
    if (!widget.empty()) arguments.push_back("-show-widget=" + widget);
    const GridwalkResult run = Run(arguments, name);
    EXPECT_EQ(run.code, 0) << widget << "\n" << run.out << run.err;
    EXPECT_EQ(run.out.find("no widget class of that name loads"), std::string::npos) << run.out;
    return ReadFile(shot);
  };
  const std::string byPath = capture("path", "/Data/ui/CaptureTestScreen.CaptureTestScreen");
  const std::string byName = capture("name", "CaptureTestScreen");
  ASSERT_FALSE(byPath.empty());
  EXPECT_EQ(byName, byPath) << "the name finds the same class as its path";

  const std::string plain = capture("plain", "");
  const std::string results = capture("results", "ResultsMenu");  // starts hidden
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(results, plain) << "the shown screen is drawn";

  const GridwalkResult unknown = Run({"-console", "-fixed-dt=0.125", "-frames=2", "-show-widget=NoSuchScreen"}, "unknown");
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(CountLines(unknown.out + unknown.err, "no widget class of that name loads"), 1) << unknown.out;
}

}  // namespace
