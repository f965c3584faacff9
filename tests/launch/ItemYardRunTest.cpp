// Black-box run of the item yard: every use item placed with its use points plays its frames.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(ItemYardRunTest, TheItemYardPlaysWithoutAnError) {
  TempDir folder;
  const GridwalkResult run =
      RunGridwalk({"-map=ItemYard", "-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=200"}, folder.Path());
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("level ItemYard: 18 actor(s)"));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Error")));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("level Start")));
}

}  // namespace
