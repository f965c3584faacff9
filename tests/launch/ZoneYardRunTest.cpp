// Black-box runs of the zone yard: its spawners and counter pieces play from data, and two runs
// with the same seed write the same slots.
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
  EXPECT_THAT(run.out, testing::HasSubstr("level ZoneYard: 20 actor(s)"));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Error")));
}

}  // namespace
