// Black-box run of the main road: the shipped program, driven by the scripted input file of
// tests/data, walks from the hub through a mode portal and the start trigger into a run, is
// hunted down by the run's creatures, and banks the run's results into the player's slot. Every
// stage leaves its line on the console; two runs write the same slot, byte for byte.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

class MainRoadTest : public ::testing::Test {
 protected:
  struct Road {
    GridwalkResult run;
    std::string slot;
  };
  Road Play(const std::string& name) {
    const std::filesystem::path saves = folder.Path() / name / "saves";
    std::filesystem::create_directories(saves);
    const std::string input = (std::filesystem::path(GW_SOURCE_DIR) / "tests" / "data" / "main-road.input").string();
    Road road{RunGridwalk({"-fixed-seed", "-fixed-dt=0.05", "-frames=1300", "-input=" + input,
                           "-save-dir=" + saves.string(), "-console"},
                          folder.Path() / name, 60),
              ReadFile(saves / "PlayerSlot1.0.sav")};
    return road;
  }
  GridwalkResult SaveInfo(const std::string& name) {
    return RunGridwalk({"tool=save-info", "-slot=PlayerSlot1", "-save-dir=" + (folder.Path() / name / "saves").string()},
                       folder.Path() / name);
  }

  TempDir folder{"gw-mainroad"};
};

TEST_F(MainRoadTest, TheScriptedRunGoesFromTheHubToItsResultsAndSavesTheSameSlotEveryTime) {
  const Road first = Play("first");
  ASSERT_EQ(first.run.code, 0) << first.run.err;
  const std::string& out = first.run.out;
  // The stages, in the order a run passes them.
  const std::vector<std::string> stages = {
      "LogWorld: level Start: 18 actor(s)",
      "LogInput: action Interact pressed (frame 75)",
      "LogRun: level laid out: row 1, counter 0, ",
      "LogRun: level streamed: ",
      "LogInput: action Interact pressed (frame 110)",
      "LogRun: run started: row 1, counter 0\n",
      "LogAi: NPC Creature_",
      "LogRun: the player's character died: the run ends",
      "LogRun: the player respawned as PlayerMain_1 at the return portal",
      "LogRun: results: Score of this run",
      "LogScreenMessage: Game saved",
  };
  size_t at = 0;
  for (const std::string& stage : stages) {
    const size_t found = out.find(stage, at);
    ASSERT_NE(found, std::string::npos) << "stage \"" << stage << "\" missing or out of order\n" << out;
    at = found + stage.size();
  }
  EXPECT_NE(out.find(" took its target PlayerMain_"), std::string::npos) << out;
  for (const char* part : {"Warning", "Error"}) EXPECT_EQ(out.find(part), std::string::npos) << part << "\n" << out;
  ASSERT_FALSE(first.slot.empty()) << "the slot was written";

  // The slot holds the total the results banked, and the practice mode's folded record.
  const std::smatch banked = [&] {
    std::smatch match;
    std::regex_search(out, match, std::regex("results: [^\n]*\\(banked total (-?[0-9]+)\\)"));
    return match;
  }();
  ASSERT_EQ(banked.size(), 2u) << out;
  const GridwalkResult info = SaveInfo("first");
  EXPECT_EQ(info.code, 0) << info.err;
  EXPECT_NE(info.out.find("(Mode=1, BestLevel=1,"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("], Total=" + banked[1].str() + ","), std::string::npos) << info.out;

  const Road second = Play("second");
  ASSERT_EQ(second.run.code, 0) << second.run.err;
  EXPECT_TRUE(second.slot == first.slot) << "two runs of the road write the same slot";
}

}  // namespace
