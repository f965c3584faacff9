// Black-box runs of the yards: the zone yard's spawners, pieces, zones and props play from data,
// and so do the check yard's checkpoints.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(ZoneYardRunTest, TheZoneYardPlaysWithoutAnError) {
  TempDir folder;
  const GridwalkResult run =
      RunGridwalk({"-map=ZoneYard", "-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=300"}, folder.Path());
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("level ZoneYard: 26 actor(s)"));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Error")));
}

TEST(ZoneYardRunTest, TheCheckYardPlaysWithoutAnError) {
  TempDir folder;
  const GridwalkResult run =
      RunGridwalk({"-map=CheckYard", "-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=100"}, folder.Path());
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("level CheckYard: 4 actor(s)"));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Error")));
}

// The zone kills the yard's creature, but the death is the zone's: the player neither caused nor
// marked it, so it is counted nowhere, nothing asks for a save, and a yard run writes no slot.
TEST(ZoneYardRunTest, TheZonesKillIsNotThePlayersSoTheRunWritesNoSlot) {
  TempDir folder;
  const std::string saves = (folder.Path() / "saves").string();
  const GridwalkResult run = RunGridwalk(
      {"-map=ZoneYard", "-save-dir=" + saves, "-fixed-seed", "-fixed-dt=0.1", "-frames=600"}, folder.Path(), 30);
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const GridwalkResult info = RunGridwalk({"tool=save-info", "-slot=PlayerSlot1", "-save-dir=" + saves}, folder.Path());
  EXPECT_EQ(info.code, 1);
  EXPECT_THAT(info.out + info.err, testing::HasSubstr("no such slot"));
}

}  // namespace
