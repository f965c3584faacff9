// gridwalk tool=save-info: the header and every member of a slot; a clear one-line error and exit
// code 1 for a slot that cannot be used, with nothing written.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/state/SaveSlotBlob.h"
#include "game/state/GameSaveData.h"
#include "runtime/object/Objects.h"
#include "runtime/save/ByteArrayWriterArchive.h"
#include "runtime/save/SaveSystemHolder.h"
#include "tests/support/SaveSlotHeader.h"
#include "tests/support/TempDir.h"

// Slots are made in the test process, either by SaveObjectToSlot or as raw bytes, and the built
// gridwalk program is then spawned as a child to read them. Both sides meet in one temporary
// folder: SetUp points the process-wide save directory at its saves subfolder, and Info passes the
// same folder as -save-dir. A test must therefore finish writing a slot before it calls Info. The
// child's exit code, output and error text come back in a ToolRun for the checks.
extern char** environ;

namespace {

// exitCode stays -1 when the spawn fails or a signal ends the child, so neither can pass for the
// tool's own 0 or 1.
struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class SaveInfoToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    std::filesystem::create_directories(folder_ / "saves");
    std::filesystem::create_directories(folder_ / "home");
    // Read before the directory is replaced, because TearDown puts this value back for later tests
    // in the same process.
    previous_ = GetSaveDirectory();
    SetSaveDirectory(folder_ / "saves");
  }
  void TearDown() override {
    SetSaveDirectory(previous_);
    CollectDestroyedObjects();
  }

  // Binary mode keeps the bytes as they are, which SlotBytes relies on. A file that cannot be
  // opened gives an empty string.
  static std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Blocks until the child has ended and only then reads its two streams. They go to files, so the
  // child cannot stall on a full pipe while the parent waits.
  ToolRun RunTool(const std::vector<std::string>& arguments) {
    const std::string program = std::string(GW_BINARY_DIR) + "/gridwalk";
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The pointers refer to the strings in args, so args must not grow or change after this loop.
    // The closing null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child gets just these three variables, so the home and configuration of whoever runs the
    // tests cannot affect the result. The strings are named locals because env only points into
    // them.
    const std::string home = "HOME=" + (folder_ / "home").string();
    const std::string config = "XDG_CONFIG_HOME=" + (folder_ / "home" / "config").string();
    const std::string data = "XDG_DATA_HOME=" + (folder_ / "home" / "data").string();
    std::vector<char*> env{const_cast<char*>(home.c_str()), const_cast<char*>(config.c_str()),
                           const_cast<char*>(data.c_str()), nullptr};
    const std::string outPath = (folder_ / "out.txt").string(), errPath = (folder_ / "err.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are the child's standard output and error. Each run reuses the same file
    // names, and O_TRUNC drops the text of the run before.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ToolRun run;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data()) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      // WEXITSTATUS has a meaning only after a normal exit.
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    return run;
  }

  ToolRun Info(const std::string& slot) { return RunTool({"tool=save-info", "-slot=" + slot, "-save-dir=" + Saves()}); }
  std::string Saves() const { return (folder_ / "saves").string(); }
  // For slot Good and user index 0 this gives Good.0.sav. It has to match the name
  // SaveObjectToSlot writes, since SlotBytes reads such files back.
  std::filesystem::path SlotFile(const std::string& slot) const {
    return folder_ / "saves" / (slot + "." + std::to_string(GetSaveUserIndex(nullptr)) + ".sav");
  }
  void WriteSlot(const std::string& slot, const std::vector<uint8_t>& bytes) {
    std::ofstream out(SlotFile(slot), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<uint8_t> SlotBytes(const std::string& slot) {
    const std::string text = ReadAll(SlotFile(slot));
    return std::vector<uint8_t>(text.begin(), text.end());
  }
  // Directory iteration has no fixed order, so the paths are sorted to make two listings
  // comparable. Only names are compared this way, not contents.
  std::vector<std::filesystem::path> SaveFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "saves")) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  TempDir temp_{"gw-saves"};
  // Refers to the path from temp_, so it must stay declared after temp_: members are initialized
  // in declaration order.
  const std::filesystem::path& folder_ = temp_.Path();
  std::filesystem::path previous_;
};

size_t CountLines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(SaveInfoToolTest, PrintsTheHeaderAndEveryMemberOneALine) {
  GameSaveData* data = CreateObject<GameSaveData>();
  data->Options.OptionInt = 17;
  data->Options.CollectedTexts = {u"a \"quoted\" text"};
  FindOrAddKeyedProgress(*data, u"Harbour").Counter7 = 3;
  // Only the first list is filled, so the expected text has an empty second one: [["Ch1Card2a"],
  // []].
  data->TrackProgress.ListC[0] = {NameValue("Ch1Card2a")};
  ASSERT_TRUE(SaveObjectToSlot(nullptr, data, u"Main", 0, data->FormatValue));
  const ToolRun run = Info("Main");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  // Five header lines and eleven members. This is an ASSERT because the checks below index up to
  // all[15].
  ASSERT_EQ(all.size(), 5u + 11u) << run.out;
  EXPECT_EQ(all[0], "Magic: 0x47536176");
  EXPECT_EQ(all[1], "Format value: 10001");
  EXPECT_EQ(all[2], "Package version: 1");
  EXPECT_EQ(all[3].rfind("Build: 1.0.0 build 1", 0), 0u) << all[3];
  EXPECT_EQ(all[4], "Class: GameSaveData");
  // rfind with position 0 is a starts-with test, so members further along the line are left open.
  EXPECT_EQ(all[5].rfind("Options = (OptionText=\"Player\", ", 0), 0u) << all[5];
  EXPECT_NE(all[5].find("OptionInt=17"), std::string::npos);
  EXPECT_NE(all[5].find("CollectedTexts=[\"a \\\"quoted\\\" text\"]"), std::string::npos) << all[5];
  EXPECT_EQ(all[6], "MeterValues = {}");
  EXPECT_EQ(all[7].rfind("KeyedProgress = {\"Harbour\": (Records=[], Counter1=0", 0), 0u) << all[7];
  EXPECT_NE(all[7].find("Counter7=3"), std::string::npos);
  EXPECT_NE(all[8].find("ListC=[[\"Ch1Card2a\"], []]"), std::string::npos) << all[8];
  EXPECT_EQ(all[9].rfind("KindTables = (FirstTable=[(Mode=1, BestLevel=0", 0), 0u) << all[9];
  EXPECT_EQ(all[10], "FormatDiffers = 0");
  EXPECT_EQ(all[11], "FormatValue = 10001");
  EXPECT_EQ(all[12], "UserIndex = 0");
  // The member's stored value is printed; it does not follow the slot name Main under which the
  // object was saved.
  EXPECT_EQ(all[13], "SlotName = \"PlayerSlot1\"");
  EXPECT_EQ(all[14].rfind("Settings = (Byte01=0, Int02=1", 0), 0u) << all[14];
  EXPECT_EQ(all[15], "StatisticsRecords = (First=[], Second=[])");
  Destroy(data);
}

TEST_F(SaveInfoToolTest, NamesAndTextsFromTheSlotAreEscapedTheSameWay) {
  GameSaveData* data = CreateObject<GameSaveData>();
  // The newline would begin a false member line if printed raw, and both ESC and U+009B can start
  // a terminal control sequence.
  const char16_t* forged = u"x\nSlotName = \"Forged\"\x1b[2J\x9b";
  data->TrackProgress.ListC[0] = {NameValue(forged)};
  data->Options.CollectedTexts = {forged};
  ASSERT_TRUE(SaveObjectToSlot(nullptr, data, u"Forged", 0, data->FormatValue));
  const ToolRun run = Info("Forged");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The same 5 + 11 lines as for ordinary text, so the embedded newlines added none.
  EXPECT_EQ(CountLines(run.out), 16u) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  // C2 9B is the UTF-8 form of U+009B.
  EXPECT_EQ(run.out.find("\xc2\x9b"), std::string::npos);
  const std::string escaped = "\"x\\nSlotName = \\\"Forged\\\"\\u001b[2J\\u009b\"";
  EXPECT_NE(run.out.find("ListC=[[" + escaped + "], []]"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("CollectedTexts=[" + escaped + "]"), std::string::npos) << run.out;
  Destroy(data);
}

TEST_F(SaveInfoToolTest, UnusableSlotsAreOneErrorLineAndExitCodeOne) {
  GameSaveData* data = CreateObject<GameSaveData>();
  ASSERT_TRUE(SaveObjectToSlot(nullptr, data, u"Good", 0, data->FormatValue));
  std::vector<uint8_t> good = SlotBytes("Good");

  // A header naming another class with no object data after it, so the class has to be rejected
  // from the header alone.
  std::vector<uint8_t> foreign;
  {
    ByteArrayWriterArchive writer(foreign);
    WriteSaveSlotHeader(writer, 10001, u"GameStateManager");
  }
  std::vector<uint8_t> wrongMagic = good;
  // The magic's outer bytes 0x47 and 0x76 change places, which turns 0x47536176 into 0x76536147.
  std::swap(wrongMagic[0], wrongMagic[3]);
  // Cutting nine bytes off the end leaves the magic intact, so this case gets past that check and
  // fails later.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 9);

  WriteSlot("Foreign", foreign);
  WriteSlot("WrongMagic", wrongMagic);
  WriteSlot("Truncated", truncated);
  // Taken after the three bad slots are written, so any difference later comes from the tool runs.
  const auto before = SaveFiles();
  struct Case {
    const char* slot;
    const char* says;
  };
  for (Case c : {Case{"Missing", "no such slot"}, Case{"Foreign", "class other than"}, Case{"WrongMagic", "wrong magic"},
                 Case{"Truncated", "truncated or corrupt"}}) {
    const ToolRun run = Info(c.slot);
    EXPECT_EQ(run.exitCode, 1) << c.slot;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(CountLines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(c.slot), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  EXPECT_EQ(SaveFiles(), before); // nothing written, no backups
  // The listing above compares names only; this shows that the damaged file was not rewritten in
  // place.
  EXPECT_EQ(SlotBytes("Truncated"), truncated);

  // Invalid UTF-8 must not be read as the slot whose name has a replacement character there.
  GameSaveData* other = CreateObject<GameSaveData>();
  // This slot really exists, so a decoder that replaced bad bytes with U+FFFD would open it and
  // print its header.
  ASSERT_TRUE(SaveObjectToSlot(nullptr, other, u"Caf\uFFFD", 0, other->FormatValue));
  // In order: a lead byte with no continuation, the first two of the three bytes of U+FFFD, and an
  // overlong encoding of a slash.
  for (const char* name : {"Caf\xE9", "Caf\xEF\xBF", "\xC0\xAF"}) {
    const ToolRun invalid = Info(name);
    EXPECT_EQ(invalid.exitCode, 1) << name;
    EXPECT_EQ(invalid.out.find("Magic"), std::string::npos) << invalid.out;
    EXPECT_EQ(CountLines(invalid.err), 1u) << invalid.err;
    EXPECT_NE(invalid.err.find("not a plain file name"), std::string::npos) << invalid.err;
  }
  Destroy(other);

  const ToolRun noSlot = RunTool({"tool=save-info", "-save-dir=" + Saves()});
  EXPECT_EQ(noSlot.exitCode, 1);
  EXPECT_EQ(CountLines(noSlot.err), 1u) << noSlot.err;
  Destroy(data);
}

} // namespace
