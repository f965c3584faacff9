// Black-box run of the gate yard: its progress-gated actors and trigger play from data under the
// yard's rules, the player's debug commands run there, and what they change is in the slot.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(GateYardRunTest, TheGateYardPlaysAndItsCommandsReachTheSlot) {
  TempDir folder;
  const std::string saves = "-save-dir=" + (folder.Path() / "saves").string();
  std::filesystem::create_directories(folder.Path() / "saves");
  const GridwalkResult run = RunGridwalk({"-map=GateYard", "-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=40",
                                          "-cmd=MarkProgressByte 3", "-cmd=BumpProgressCounter", saves},
                                         folder.Path() / "run", 30);
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("level GateYard: 14 actor(s)"));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Error")));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("never ran")));

  const GridwalkResult info = RunGridwalk({"tool=save-info", "-slot=PlayerSlot1", saves}, folder.Path() / "run", 30);
  EXPECT_EQ(info.code, 0) << info.err;
  EXPECT_THAT(info.out, testing::HasSubstr("ProgressBytes=[3]"));
  EXPECT_THAT(info.out, testing::HasSubstr("ProgressCounter=1"));
  // The yard's actors keep their progress under the level's name.
  EXPECT_THAT(info.out, testing::HasSubstr("\"GateYard\": (Records=[]"));
}

}  // namespace
