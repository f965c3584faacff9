// Black-box runs of the utility commands on files that are not what they claim to be: a named
// pipe must not hang the program, and a huge file must not be read into memory.
#include "GridwalkProcess.h"
#include "HostileRunBounds.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/state/SaveSlotBlob.h"

namespace {


// Plants named pipes, a device link and huge sparse files where the program looks for a save slot
// or the user's engine.ini, then checks that save-info and check-config exit with 1 and give a
// reason. The path helpers place both under the test's own temporary folder, which is also the
// folder handed to each run. A run that hangs is killed at kBoundSeconds and fails on its exit
// code, while the peak memory shows whether a huge or endless file was read.
struct HostileFilesTest : testing::Test {
  TempDir folder;
  using Result = GridwalkResult;
  Result Run(const std::vector<std::string>& arguments) { return RunGridwalk(arguments, folder.Path(), kBoundSeconds); }
  std::filesystem::path Saves() const { return folder.Path() / "saves"; }
  // Takes the user index from the library instead of writing it out, so the name follows the index
  // the library gives; for user 0, slot Pipe becomes Pipe.0.sav.
  std::filesystem::path SlotFile(const std::string& slot) const {
    return Saves() / (slot + "." + std::to_string(GetSaveUserIndex(nullptr)) + ".sav");
  }
  std::filesystem::path UserEngineIni() const { return folder.Path() / "config" / "gridwalk" / "engine.ini"; }
  Result SaveInfo(const std::string& slot) {
    return Run({"tool=save-info", "-slot=" + slot, "-save-dir=" + Saves().string()});
  }
  // Writes the first bytes, then stretches the file with a hole of zeros. A failed ASSERT leaves
  // only this helper, not the test that called it.
  static void MakeHuge(const std::filesystem::path& file, const std::string& start) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << start;
    ASSERT_EQ(::truncate(file.c_str(), kHugeFileBytes), 0);
  }
  static void MakePipe(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  }
};

}  // namespace

TEST_F(HostileFilesTest, ANamedPipeAsASlotOrAConfigurationFileIsAnErrorNotAHang) {
  MakePipe(SlotFile("Pipe"));
  const Result slot = SaveInfo("Pipe");
  EXPECT_EQ(slot.code, 1) << slot.err;
  EXPECT_THAT(slot.err, testing::HasSubstr("could not be read"));

  MakePipe(UserEngineIni());
  const Result config = Run({"tool=check-config"});
  EXPECT_EQ(config.code, 1) << config.out << config.err;
  EXPECT_THAT(config.out, testing::HasSubstr("engine.ini: cannot be read: not a regular file"));
}

TEST_F(HostileFilesTest, AConfigurationFileLinkedToADeviceIsRefusedUnread) {
  std::filesystem::create_directories(UserEngineIni().parent_path());
  std::filesystem::create_symlink("/dev/zero", UserEngineIni());
  const Result config = Run({"tool=check-config"});
  EXPECT_EQ(config.code, 1) << config.out << config.err;
  EXPECT_THAT(config.out, testing::HasSubstr("not a regular file"));
  EXPECT_LT(config.peakKilobytes, kPeakLimitKilobytes);
}

TEST_F(HostileFilesTest, HugeSparseFilesAreRefusedWithoutBeingRead) {
  // One that begins as a slot does (so only its size can refuse it), one that does not.
  const char magic[] = {0x76, 0x61, 0x53, 0x47};
  // The length is passed because the array has no terminating null.
  MakeHuge(SlotFile("Huge"), std::string(magic, sizeof magic));
  // With no start bytes the file reads as zeros throughout, so the magic check is what refuses it.
  MakeHuge(SlotFile("Zeros"), "");
  MakeHuge(UserEngineIni(), "[Engine]\n");
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  for (const Case& c : {Case{{"tool=save-info", "-slot=Huge", "-save-dir=" + Saves().string()}, "larger than"},
                        Case{{"tool=save-info", "-slot=Zeros", "-save-dir=" + Saves().string()}, "wrong magic"},
                        Case{{"tool=check-config"}, "larger than"}}) {
    const Result run = Run(c.arguments);
    EXPECT_EQ(run.code, 1) << c.arguments[0] << run.out << run.err;
    EXPECT_THAT(run.out + run.err, testing::HasSubstr(c.says)) << c.arguments[0];
    EXPECT_LT(run.peakKilobytes, kPeakLimitKilobytes) << c.arguments[0];
  }
}
