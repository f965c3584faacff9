// Black-box runs of the hub: a run of the shipped start level loads the player's slot (written by the library into a
// temporary save folder) through its hub, or finds none; the save-info tool reads that slot.
#include "GridwalkProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/state/SaveSlotBlob.h"
#include "game/state/GameSaveData.h"
#include "runtime/object/Objects.h"
#include "runtime/save/SaveSystemHolder.h"
#include "tests/support/TempDir.h"

namespace {

class HubRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.Path().empty());
    saves = folder / "saves";
    std::filesystem::create_directories(saves);
  }
  using Result = GridwalkResult;
  Result Run(std::vector<std::string> arguments) {
    arguments.push_back("-save-dir=" + saves.string());
    return RunGridwalk(arguments, folder / "run", 30);
  }
  std::vector<std::string> GameRun() const { return {"-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=30"}; }
  // A slot of the player written by the library, for the platform's user 0.
  void WriteSlot() {
    const std::filesystem::path previous = GetSaveDirectory();
    SetSaveDirectory(saves);
    GameSaveData* data = CreateObject<GameSaveData>();
    data->Options.OptionText = u"Traveller";
    ASSERT_TRUE(SaveObjectToSlot(nullptr, data, data->SlotName, data->UserIndex, data->FormatValue));
    Destroy(data);
    CollectDestroyedObjects();
    SetSaveDirectory(previous);
    ASSERT_TRUE(std::filesystem::exists(saves / "PlayerSlot1.0.sav"));
  }

  TempDir folder{"gw-hubrun"};
  std::filesystem::path saves;
};

TEST_F(HubRunTest, ARunLoadsThePlayersSlotThroughItsHub) {
  WriteSlot();
  const Result run = Run(GameRun());
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("level Start:"), std::string::npos) << run.out;  // the shipped start level
  EXPECT_NE(run.out.find("Save data loaded"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("No save slot found."), std::string::npos) << run.out;
  // The first-run keys went to the user's configuration folder.
  EXPECT_TRUE(std::filesystem::exists(folder / "run" / "config" / "gridwalk" / "game.ini"));

  const Result info = Run({"tool=save-info", "-slot=PlayerSlot1"});
  EXPECT_EQ(info.code, 0) << info.err;
  EXPECT_NE(info.out.find("OptionText=\"Traveller\""), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("UserIndex = 0"), std::string::npos) << info.out;
}

TEST_F(HubRunTest, ARunWithAnEmptySaveFolderFindsNoSlot) {
  const Result run = Run(GameRun());
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("No save slot found."), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Save data loaded"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::is_empty(saves));
}

TEST_F(HubRunTest, AHeadlessRunOfTheShippedGameLogsNoWarning) {
  // Long enough for the hub's start of play, its travel back to the start level and the player's
  // input and widgets to be set up twice.
  const Result run = Run({"-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=300"});
  EXPECT_EQ(run.code, 0) << run.err;
  for (const char* part : {"Warning", "warning", "is not known", "No widget class"}) {
    EXPECT_EQ(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    EXPECT_EQ(run.err.find(part), std::string::npos) << part << "\n" << run.err;
  }
}

}  // namespace
