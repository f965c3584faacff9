// Black-box runs of -map: the prop yard (every prop class placed) plays its frames, its path ride
// carries the player's character from end to end, and a level that does not load falls back to
// the default map with one error line.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

struct PropYardRunTest : testing::Test {
  TempDir folder;
  GridwalkResult Run(const std::vector<std::string>& arguments) { return RunGridwalk(arguments, folder.Path()); }
};

TEST_F(PropYardRunTest, ThePropYardPlaysWithoutAnError) {
  const GridwalkResult run = Run({"-map=PropYard", "-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=300"});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("level PropYard: 34 actor(s)"));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Error")));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("level Start")));
}

TEST_F(PropYardRunTest, ThePlayerWalksOntoThePathRideRidesItBackAndGetsOff) {
  // Forward from the start into the ride's far end, then the backward axis along the whole path.
  const std::filesystem::path input = folder.Path() / "ride.input";
  std::ofstream(input) << "2 W 1\n30 W 0\n31 S 1\n200 S 0\n";
  const GridwalkResult run = Run({"-map=PropYard", "-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=210",
                                  "-input=" + input.string()});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  const size_t boarded = run.out.find("LogActors: PathRide boarded by PlayerMain_0 at distance 450.0\n");
  const size_t left = run.out.find("LogActors: PathRide left by PlayerMain_0 at distance 0.0\n");
  ASSERT_NE(boarded, std::string::npos) << run.out;
  ASSERT_NE(left, std::string::npos) << run.out;
  EXPECT_LT(boarded, left);
  EXPECT_EQ(run.out.find(" boarded by ", left), std::string::npos) << "no second ride: " << run.out;
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Error")));
}

TEST_F(PropYardRunTest, ALevelThatDoesNotLoadGivesTheStartLevel) {
  const GridwalkResult run = Run({"-map=NoSuchLevel", "-console", "-fixed-dt=0.1", "-frames=10"});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("the level \"NoSuchLevel\" given with -map cannot be loaded; the run starts as without it"));
  EXPECT_THAT(run.out, testing::HasSubstr("level Start: 18 actor(s)"));
}

}  // namespace

namespace {

TEST_F(PropYardRunTest, CheckDataNamesTheFileOfAMissingFixedPathObject) {
  const std::filesystem::path shipped = std::filesystem::path(GW_SOURCE_DIR) / "data";
  const std::filesystem::path copy = folder.Path() / "data";
  std::filesystem::copy(shipped, copy, std::filesystem::copy_options::recursive);
  const std::filesystem::path missing = copy / "materials" / "LargeComponentLook.json";
  std::filesystem::remove(missing);
  const GridwalkResult bad = Run({"tool=check-data", "-data-dir=" + copy.string()});
  EXPECT_EQ(bad.code, 1) << bad.out << bad.err;
  EXPECT_THAT(bad.out, testing::HasSubstr(missing.string() + ": missing (loaded by a fixed path)"));
}

}  // namespace
