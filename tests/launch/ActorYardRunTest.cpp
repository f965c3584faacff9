// Black-box run of the actor yard (the actor bases, a holdable and the stations placed by data):
// the level loads every actor and plays its frames without an error.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(ActorYardRunTest, TheActorYardLoadsAndPlays) {
  TempDir folder;
  const GridwalkResult run =
      RunGridwalk({"-map=ActorYard", "-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=100"}, folder.Path());
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("level ActorYard: 25 actor(s)"));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Error")));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Warning")));
}

}  // namespace
