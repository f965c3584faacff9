// Black-box runs of the program's world: the start level, and tool=check-data on the shipped
// data and on a copy with one broken level.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

struct WorldRunTest : testing::Test {
  TempDir folder;
  using Result = GridwalkResult;
  Result Run(const std::vector<std::string>& arguments) { return RunGridwalk(arguments, folder.Path()); }
  static std::filesystem::path ShippedData() { return std::filesystem::path(GW_SOURCE_DIR) / "data"; }
};

TEST_F(WorldRunTest, TheStartLevelLoadsAndLogsItsNameAndActorCount) {
  // The hub's start of play travels to the first level a few frames in.
  const Result run = Run({"-console", "-fixed-dt=0.1", "-frames=8"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("level Start: 18 actor(s)"));
  EXPECT_THAT(run.out, testing::HasSubstr("Frames: 10"));
}

TEST_F(WorldRunTest, CheckDataPassesTheShippedDataAndNamesTheFileOfABrokenLevel) {
  const Result good = Run({"tool=check-data", "-data-dir=" + ShippedData().string()});
  EXPECT_EQ(good.code, 0) << good.out << good.err;
  EXPECT_THAT(good.out, testing::HasSubstr("check-data: "));
  EXPECT_THAT(good.out, testing::HasSubstr("no problems"));

  const std::filesystem::path copy = folder / "data";
  std::filesystem::copy(ShippedData(), copy, std::filesystem::copy_options::recursive);
  const std::filesystem::path broken = copy / "levels" / "Broken.json";
  std::ofstream(broken) << R"({ "actors": [ { "class": "NoSuchClass", "name": "Ghost" } ] })";
  const Result bad = Run({"tool=check-data", "-data-dir=" + copy.string()});
  EXPECT_EQ(bad.code, 1) << bad.out << bad.err;
  EXPECT_THAT(bad.out, testing::HasSubstr(broken.string() + ": actor 0 'Ghost': field 'class'"));
  EXPECT_THAT(bad.out, testing::HasSubstr("1 problem(s)"));
}

}  // namespace
