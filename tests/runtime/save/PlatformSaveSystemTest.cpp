/*
 * Tests saving, loading and backing up slots as files named slot, user and ".sav", in a folder
 * made fresh for each fixture test. A save goes through a ".tmp" file that is locked and then
 * renamed over the slot, and most tests break one step of that path and check that the slot is
 * still whole. Faults are made with real means: folders, links and pipes in the way, a held lock,
 * a killed child process, and an fsync that refuses folders. The holder test at the end works on
 * the process-wide system and puts its state back.
 */
#include "runtime/save/PlatformSaveSystem.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "runtime/save/SaveSystemHolder.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Fault injection: while set, syncing a folder fails as a failing disk would.
std::atomic<bool> gFailFolderSync{false};

}  // namespace

// Stands in for the C library's fsync in this test program and passes every call on, except the
// folder syncs refused above.
extern "C" int fsync(int fd) {
  using RealFsync = int (*)(int);
  // RTLD_NEXT finds the next fsync after this one; a plain call by name would come back here
  // without end. The static is looked up once, on the first call, also when several threads save
  // together.
  static const RealFsync real = reinterpret_cast<RealFsync>(::dlsym(RTLD_NEXT, "fsync"));
  struct stat info {};
  // Files still sync while the flag is set, so a save gets past writing its data and fails only at
  // the folder. If fstat itself fails, the call is passed on.
  if (gFailFolderSync.load() && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}

namespace {

// Runs a save on another thread; when it has not ended by the bound, unblock runs (so the save
// can end and the test with it) and the save counts as hung.
SaveSystemResult SaveWithin(std::chrono::seconds bound, const std::function<SaveSystemResult()>& save,
                            const std::function<void()>& unblock, bool& hung) {
  // launch::async forces a real thread; a deferred task would never count as ready and would run
  // only inside get().
  auto running = std::async(std::launch::async, save);
  hung = running.wait_for(bound) != std::future_status::ready;
  // get() below waits without a bound, so unblock must really let the save finish or the test
  // hangs here.
  if (hung) unblock();
  return running.get();
}

// Reads the file directly, so a check does not depend on Load. A file that cannot be opened gives
// an empty vector.
std::vector<std::uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Gives each test its own root and a save system pointed at "saves" below it. That folder is not
// created here, so tests can tell whether a save made it.
class PlatformSaveSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty root the folder would be the relative path "saves", and the tests would write
    // into the working directory.
    ASSERT_FALSE(root_.empty());
    folder_ = root_ / "saves";
    system_.SetDirectory(folder_);
  }

  // Sorted, because directories are listed in no set order and the tests compare whole lists. A
  // folder that does not exist gives an empty list instead of throwing.
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay ahead of root_, which refers to the path inside it: members are initialised in order
  // of declaration and destroyed in reverse.
  TempDir temp_{"gw-save"};
  const fs::path& root_ = temp_.Path();
  fs::path folder_;
  PlatformSaveSystem system_;
};

// The same size and seed give the same bytes, so a test can rebuild what it saved instead of
// keeping it. The 32-bit state wraps on purpose, and the top byte is taken because the low bits of
// such a generator repeat quickly. Seed 0 starts from state 1, which steps to 1015568748 and gives
// 60 as the first byte.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t state = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  return bytes;
}

}  // namespace

TEST_F(PlatformSaveSystemTest, SavedBytesLoadBackFromTheSlotFileAndASecondSaveReplacesThem) {
  const auto first = Pattern(1000, 1);
  const auto second = Pattern(10, 2);
  // The second Save, in the message, runs only when the first has failed.
  ASSERT_TRUE(system_.Save(u"Slot", 0, first)) << system_.Save(u"Slot", 0, first).errorText;
  std::vector<std::uint8_t> loaded;
  ASSERT_TRUE(system_.Load(u"Slot", 0, loaded));
  EXPECT_EQ(loaded, first);

  ASSERT_TRUE(system_.Save(u"Slot", 0, second));
  // The vector still holds 1000 bytes here; Load has to replace them with the 10 and not just
  // overwrite the front.
  ASSERT_TRUE(system_.Load(u"Slot", 0, loaded));
  EXPECT_EQ(loaded, second);

  ASSERT_TRUE(system_.Save(u"Slot", -1, {}));  // an unknown user and an empty slot are fine
  ASSERT_TRUE(system_.Load(u"Slot", -1, loaded));
  EXPECT_TRUE(loaded.empty());
  // The user number is part of the file name, minus sign included, so the empty save for -1 did
  // not touch user 0.
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"Slot.-1.sav", "Slot.0.sav"}));
}

TEST_F(PlatformSaveSystemTest, MissingFoldersAreCreated) {
  system_.SetDirectory(root_ / "deep" / "er" / "saves");
  ASSERT_TRUE(system_.Save(u"Slot", 0, Pattern(4, 3)));
  EXPECT_TRUE(fs::is_regular_file(root_ / "deep" / "er" / "saves" / "Slot.0.sav"));
}

TEST_F(PlatformSaveSystemTest, AMissingSlotIsAnErrorWithNoBytes) {
  // Filled beforehand to show that a failed load clears the caller's vector.
  std::vector<std::uint8_t> loaded{1, 2, 3};
  const auto result = system_.Load(u"Nothing", 0, loaded);
  EXPECT_EQ(result.error, SaveSystemError::SlotMissing);
  EXPECT_NE(result.errorText.find("Nothing.0.sav"), std::string::npos) << result.errorText;
  EXPECT_TRUE(loaded.empty());
  // The same slot under another user is another file.
  ASSERT_TRUE(system_.Save(u"Nothing", 1, Pattern(4, 4)));
  EXPECT_EQ(system_.Load(u"Nothing", 0, loaded).error, SaveSystemError::SlotMissing);
}

TEST_F(PlatformSaveSystemTest, SlotNamesThatAreNotPlainFileNamesAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    std::u16string name;
  };
  // Length is counted in UTF-8 bytes, not characters: 101 letters of two bytes make 202 and are
  // refused, while 100 make exactly 200 and are accepted below. The NUL case passes its length of
  // 3, since a plain literal would end at the NUL and leave the valid name "a".
  const Case refused[] = {
      {"empty", u""},
      {"dot", u"."},
      {"dot dot", u".."},
      {"separator", u"a/b"},
      {"leading separator", u"/etc"},
      {"climbing", u"../outside"},
      {"backslash", u"a\\b"},
      {"NUL", std::u16string(u"a\0b", 3)},
      {"tab", u"a\tb"},
      {"newline", u"a\n"},
      {"delete", u"a\u007Fb"},
      {"C1 control", u"a\u0085b"},
      {"lone high surrogate", std::u16string{u'a', char16_t(0xD83D)}},
      {"lone low surrogate", std::u16string{char16_t(0xDE00), u'a'}},
      {"201 bytes", std::u16string(201, u'x')},
      {"101 two-byte characters", std::u16string(101, u'\u00E9')},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    const auto saved = system_.Save(WideText(c.name), 0, Pattern(8, 5));
    EXPECT_EQ(saved.error, SaveSystemError::InvalidSlotName);
    EXPECT_FALSE(saved.errorText.empty());
    std::vector<std::uint8_t> loaded;
    EXPECT_EQ(system_.Load(WideText(c.name), 0, loaded).error, SaveSystemError::InvalidSlotName);
  }
  EXPECT_FALSE(fs::exists(folder_));  // not even the folder was made
  // The root is checked as well because "../outside" would land there, next to the save folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 0);

  // Only the exact names "." and ".." are special; dots elsewhere are ordinary characters. Paired
  // surrogates are fine, unlike the lone ones above.
  const std::u16string accepted[] = {u"x", u"...", u"a..b", u".hidden", u"Grüße", u"smile\U0001F600",
                                     std::u16string(200, u'x'), std::u16string(100, u'\u00E9')};
  for (const auto& name : accepted) {
    const auto result = system_.Save(WideText(name), 0, Pattern(8, 6));
    EXPECT_TRUE(result) << result.errorText;
  }
  // One file per name, so no two accepted names share a file and no temporary is left.
  EXPECT_EQ(FilesInFolder().size(), std::size(accepted));
}

TEST_F(PlatformSaveSystemTest, AFailedSaveKeepsTheOldSlotAndLeavesNoTemporary) {
  const auto old = Pattern(64, 7);
  ASSERT_TRUE(system_.Save(u"Slot", 0, old));
  // A folder where the slot file should go makes the rename fail.
  ASSERT_TRUE(system_.Save(u"Blocked", 0, old));
  fs::remove(folder_ / "Blocked.0.sav");
  // A file cannot be renamed over a folder, so the save gets as far as its finished temporary and
  // fails at the last step.
  fs::create_directory(folder_ / "Blocked.0.sav");
  fs::create_directory(folder_ / "Blocked.0.sav" / "inside");
  const auto result = system_.Save(u"Blocked", 0, Pattern(64, 8));
  EXPECT_EQ(result.error, SaveSystemError::IoFailure);
  EXPECT_FALSE(result.errorText.empty());
  EXPECT_FALSE(fs::exists(folder_ / "Blocked.0.sav.tmp"));

  // A save folder that is a file cannot be made.
  system_.SetDirectory(folder_ / "Slot.0.sav");
  EXPECT_EQ(system_.Save(u"Slot", 0, Pattern(4, 9)).error, SaveSystemError::IoFailure);
  // Back to the real folder: the file that stood in for a folder must still hold its old bytes.
  system_.SetDirectory(folder_);
  std::vector<std::uint8_t> loaded;
  ASSERT_TRUE(system_.Load(u"Slot", 0, loaded));
  EXPECT_EQ(loaded, old);
}

// A process killed at any moment of a save leaves the slot whole: old or new, never torn.
TEST_F(PlatformSaveSystemTest, ASaveKilledMidWriteLeavesTheOldOrTheNewSlotWhole) {
  constexpr std::size_t kSize = 1 << 20;
  constexpr int kKills = 25;
  // The generation is the pattern's seed and also sits in the first four bytes, so a loaded slot
  // tells which content it is and can be checked byte for byte.
  auto stamped = [](std::uint32_t generation) {
    auto bytes = Pattern(kSize, generation);
    std::memcpy(bytes.data(), &generation, sizeof(generation));
    return bytes;
  };
  // How long one save takes here, so the kills land before, during and after writes.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(system_.Save(u"Big", 0, stamped(0)));
  // At least 200 microseconds, so the random delay below has a range to draw from even if the
  // clock measured next to nothing.
  const long saveMicros = std::max<long>(
      200, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());

  // A fixed seed repeats the same draws in each run, though where a kill lands still depends on
  // timing.
  std::mt19937 random(12345);
  std::uint32_t onDisk = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    // Rounds start at 100000, 200000 and so on. A child lives for a few saves only, so the ranges
    // do not meet and a loaded generation tells which round wrote it.
    const std::uint32_t firstGeneration = static_cast<std::uint32_t>(kill + 1) * 100000;
    // Every other kill waits until the child has finished one save, so new content must show.
    const bool afterASave = kill % 2 == 1;
    // Made before the fork so that both processes share it: the child sends one byte through it
    // after its first finished save.
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(done[0]);
      for (std::uint32_t generation = firstGeneration;; ++generation) {
        // _exit skips destructors and exit handlers; a normal exit in the child could run cleanup
        // meant for the parent. The codes 3 and 4 only show that the child ended by itself, which
        // the parent treats as a failure.
        if (!system_.Save(u"Big", 0, stamped(generation))) ::_exit(3);
        const char mark = 1;
        if (generation == firstGeneration && ::write(done[1], &mark, 1) != 1) ::_exit(4);
      }
    }
    ::close(done[1]);
    // Kills and reaps the child on every way out, a failed assertion included.
    struct Reaper {
      pid_t pid;
      int status = 0;
      ~Reaper() {
        if (pid > 0) Reap();
      }
      pid_t Reap() {
        ::kill(pid, SIGKILL);
        const pid_t reaped = ::waitpid(pid, &status, 0);
        // Marks the child as reaped, so the destructor does not signal a process id that may by
        // now belong to another process.
        pid = -1;
        return reaped;
      }
    } reaper{child};
    if (afterASave) {
      char mark = 0;
      // The parent has closed its own write end, so if the child dies early the read returns 0 and
      // fails the check instead of waiting forever.
      ASSERT_EQ(::read(done[0], &mark, 1), 1);
    }
    // Waits from nothing up to just under three save times, so over the rounds the kill falls at
    // different points of a save.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (3 * saveMicros)));
    ASSERT_EQ(reaper.Reap(), child);
    ::close(done[0]);
    // SIGKILL has to be what ended the child. A normal exit means a save or the pipe write failed,
    // and the round would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(reaper.status)) << "the saving child failed on its own";

    std::vector<std::uint8_t> loaded;
    ASSERT_TRUE(system_.Load(u"Big", 0, loaded));
    ASSERT_EQ(loaded.size(), kSize) << "torn slot after kill " << kill;
    std::uint32_t generation = 0;
    std::memcpy(&generation, loaded.data(), sizeof(generation));
    // Old means what the previous round left. Anything from firstGeneration on was written by this
    // child, however many saves it got through.
    ASSERT_TRUE(generation == onDisk || generation >= firstGeneration) << "neither old nor new: " << generation;
    if (afterASave) {
      ASSERT_GE(generation, firstGeneration) << "a finished save was lost";
    }
    // Size and stamp alone could survive a half-written slot; the full comparison finds older
    // bytes further back.
    ASSERT_TRUE(loaded == stamped(generation)) << "torn slot after kill " << kill;
    // The next round may find this content again if its child is killed before its first rename.
    onDisk = generation;

    const auto files = FilesInFolder();
    ASSERT_LE(files.size(), 2u);  // the slot, and at most one stale temporary
    if (files.size() == 2) {
      // The names are sorted and the slot's name is a prefix of the temporary's, so the temporary
      // comes second.
      EXPECT_EQ(files[1], "Big.0.sav.tmp");
    }
  }

  // The next save takes over the stale temporary.
  ASSERT_TRUE(system_.Save(u"Big", 0, Pattern(16, 77)));
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"Big.0.sav"});
}

TEST_F(PlatformSaveSystemTest, ConcurrentSavesOfOneSlotNeverInterleave) {
  constexpr std::size_t kSize = 256 * 1024;
  std::vector<std::thread> savers;
  for (std::uint32_t t = 1; t <= 4; ++t) {
    savers.emplace_back([&, t] {
      // A thread saves the same content five times, so whichever save comes last, the slot must
      // equal one of four patterns in full. A mix of two would match none.
      for (int i = 0; i < 5; ++i) EXPECT_TRUE(system_.Save(u"Shared", 0, Pattern(kSize, t)));
    });
  }
  for (auto& saver : savers) saver.join();
  std::vector<std::uint8_t> loaded;
  ASSERT_TRUE(system_.Load(u"Shared", 0, loaded));
  bool matchesOne = false;
  for (std::uint32_t t = 1; t <= 4; ++t) matchesOne |= loaded == Pattern(kSize, t);
  EXPECT_TRUE(matchesOne);
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"Shared.0.sav"});
}

TEST_F(PlatformSaveSystemTest, WhatStandsAtTheTemporaryAndIsNoRegularFileIsReplacedNeverFollowed) {
  const auto bytes = Pattern(32, 11);
  fs::create_directories(folder_);
  const fs::path temporary = folder_ / "Slot.0.sav.tmp";
  const fs::path victim = root_ / "victim";
  // Several cases place a link at the temporary's path. If a save wrote through the link to this
  // file, its text would change.
  std::ofstream(victim) << "not to be touched";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"link to a file", [&] { fs::create_symlink(victim, temporary); }},
      {"dangling link", [&] { fs::create_symlink(root_ / "nowhere", temporary); }},
      {"link to a folder", [&] { fs::create_directory_symlink(root_, temporary); }},
      {"empty folder", [&] { fs::create_directory(temporary); }},
      {"named pipe", [&] { ASSERT_EQ(::mkfifo(temporary.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    bool hung = false;
    // The bound matters for the named pipe: opening one for writing waits until somebody reads.
    // The unblock opens it for reading without waiting, which releases such a save so the test can
    // report it.
    const auto saved = SaveWithin(
        std::chrono::seconds(5), [&] { return system_.Save(u"Slot", 0, bytes); },
        [&] { ::close(::open(temporary.c_str(), O_RDONLY | O_NONBLOCK)); }, hung);
    EXPECT_FALSE(hung);
    EXPECT_TRUE(saved) << saved.errorText;
    // symlink_status looks at the entry itself. A plain status would follow a link and take its
    // target for the slot.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder_ / "Slot.0.sav")));
    EXPECT_EQ(FileBytes(folder_ / "Slot.0.sav"), bytes);
    EXPECT_EQ(FileBytes(victim), std::vector<std::uint8_t>({'n', 'o', 't', ' ', 't', 'o', ' ', 'b', 'e', ' ', 't',
                                                            'o', 'u', 'c', 'h', 'e', 'd'}));
    // Also asked without following: a dangling link left behind would otherwise count as not
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
    std::error_code ignored;
    // Clears the path for the next case if this one failed; the error is ignored because normally
    // nothing is there.
    fs::remove(temporary, ignored);
  }
  // A folder with something in it is not ours to delete: the save fails and says why.
  fs::create_directories(temporary / "kept");
  const auto blocked = system_.Save(u"Slot", 0, Pattern(32, 12));
  EXPECT_EQ(blocked.error, SaveSystemError::IoFailure);
  EXPECT_NE(blocked.errorText.find("Slot.0.sav.tmp"), std::string::npos) << blocked.errorText;
  EXPECT_TRUE(fs::is_directory(temporary / "kept"));
  // Still the bytes from the cases above: the failed save did not reach the slot.
  EXPECT_EQ(FileBytes(folder_ / "Slot.0.sav"), bytes);
}

TEST_F(PlatformSaveSystemTest, ASaverHoldingTheLockTooLongMakesTheSaveFailAsBusy) {
  const auto old = Pattern(16, 13);
  ASSERT_TRUE(system_.Save(u"Slot", 0, old));
  // Another process's lock: a lock of a separate open of the temporary.
  const fs::path temporary = folder_ / "Slot.0.sav.tmp";
  int holder = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(holder, 0);
  // flock ties the lock to the open file and not to the process, so this descriptor shuts out the
  // save even though both run in one process.
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  bool hung = false;
  const auto saved = SaveWithin(
      std::chrono::duration_cast<std::chrono::seconds>(kSaveLockWait) + std::chrono::seconds(5),
      [&] { return system_.Save(u"Slot", 0, Pattern(16, 14)); },
      [&] {
        ::close(holder);
        // Closing drops the lock. The -1 keeps the line after the checks from closing the same
        // number twice.
        holder = -1;
      },
      hung);
  EXPECT_FALSE(hung);
  EXPECT_EQ(saved.error, SaveSystemError::Busy) << saved.errorText;
  EXPECT_EQ(FileBytes(folder_ / "Slot.0.sav"), old);
  if (holder >= 0) ::close(holder);
  EXPECT_TRUE(system_.Save(u"Slot", 0, Pattern(16, 14)));  // free again: the save goes through
}

TEST_F(PlatformSaveSystemTest, AFailedFolderSyncAfterTheRenameIsNoFailedSave) {
  ASSERT_TRUE(system_.Save(u"Slot", 0, Pattern(16, 15)));
  // Set only around the second save, so the folder and the old slot come from an undisturbed one.
  // The new content must count as saved, since the slot file already holds it.
  gFailFolderSync = true;
  const auto saved = system_.Save(u"Slot", 0, Pattern(16, 16));
  gFailFolderSync = false;
  EXPECT_TRUE(saved) << saved.errorText;
  EXPECT_EQ(FileBytes(folder_ / "Slot.0.sav"), Pattern(16, 16));
}

TEST_F(PlatformSaveSystemTest, AFailedBackupKeepsTheSlotFromBeingReplacedUntilACopySucceeds) {
  const auto unusable = Pattern(100, 17);
  ASSERT_TRUE(system_.Save(u"Slot", 0, unusable));
  // A folder with something in it where the backup goes: the copy cannot be renamed there.
  fs::create_directories(folder_ / "Slot.0.sav.bak" / "inside");
  // The failed backup leaves a hold on the slot: the save that follows tries the copy again first
  // and, as that still fails, refuses with BackupFailed instead of replacing bytes that exist
  // nowhere else.
  EXPECT_EQ(system_.BackUpSlot(u"Slot", 0).error, SaveSystemError::IoFailure);
  EXPECT_EQ(system_.Save(u"Slot", 0, Pattern(8, 18)).error, SaveSystemError::BackupFailed);
  EXPECT_EQ(FileBytes(folder_ / "Slot.0.sav"), unusable);
  EXPECT_FALSE(fs::exists(folder_ / "Slot.0.sav.bak.tmp"));

  // Once the way is free, the next save keeps the bytes first, then replaces the slot.
  fs::remove_all(folder_ / "Slot.0.sav.bak");
  ASSERT_TRUE(system_.Save(u"Slot", 0, Pattern(8, 18)));
  EXPECT_EQ(FileBytes(folder_ / "Slot.0.sav.bak"), unusable);
  EXPECT_EQ(FileBytes(folder_ / "Slot.0.sav"), Pattern(8, 18));
  ASSERT_TRUE(system_.Save(u"Slot", 0, Pattern(8, 19)));
  EXPECT_EQ(FileBytes(folder_ / "Slot.0.sav.bak"), unusable);  // no hold any more: not copied again

  // A slot larger than any slot may be is moved aside, not copied (it may claim gigabytes).
  ASSERT_EQ(::truncate((folder_ / "Slot.0.sav").c_str(), kMaxSlotFileBytes + 1), 0);
  // After a move the slot is gone and the backup has its full size; a copy would have left both
  // files.
  ASSERT_TRUE(system_.BackUpSlot(u"Slot", 0));
  EXPECT_FALSE(fs::exists(folder_ / "Slot.0.sav"));
  EXPECT_EQ(fs::file_size(folder_ / "Slot.0.sav.bak"), static_cast<std::uintmax_t>(kMaxSlotFileBytes + 1));
}

TEST_F(PlatformSaveSystemTest, ASlotIsReadOnlyWhenItIsARegularFileOfBoundedSizeThatBeginsAsAsked) {
  fs::create_directories(folder_);
  // Opening a pipe for reading waits for a writer, and none ever comes here, so a Load that
  // treated it as a file would hang.
  ASSERT_EQ(::mkfifo((folder_ / "Pipe.0.sav").c_str(), 0644), 0);
  std::vector<std::uint8_t> loaded;
  EXPECT_EQ(system_.Load(u"Pipe", 0, loaded).error, SaveSystemError::IoFailure);
  // Passed as Load's last argument, these are the bytes a slot has to begin with.
  const std::uint8_t start[] = {'G', 'W'};
  ASSERT_TRUE(system_.Save(u"Other", 0, Pattern(8, 20)));
  EXPECT_EQ(system_.Load(u"Other", 0, loaded, start).error, SaveSystemError::WrongContent);
  EXPECT_TRUE(loaded.empty());
  // One matching byte is not enough: a slot shorter than the wanted start is refused as well.
  ASSERT_TRUE(system_.Save(u"Small", 0, std::vector<std::uint8_t>{'G'}));
  EXPECT_EQ(system_.Load(u"Small", 0, loaded, start).error, SaveSystemError::WrongContent);
  std::vector<std::uint8_t> big(static_cast<std::size_t>(kMaxSlotFileBytes) + 1, 'G');
  EXPECT_EQ(system_.Save(u"Big", 0, big).error, SaveSystemError::TooLarge);  // never written if not readable
  { std::ofstream(folder_ / "Big.0.sav", std::ios::binary) << "GW"; }
  // The file begins with "GW", so only its size can be the reason for refusal. Cut back to those
  // two bytes, it loads.
  ASSERT_EQ(::truncate((folder_ / "Big.0.sav").c_str(), kMaxSlotFileBytes + 1), 0);
  EXPECT_EQ(system_.Load(u"Big", 0, loaded, start).error, SaveSystemError::TooLarge);
  ASSERT_EQ(::truncate((folder_ / "Big.0.sav").c_str(), 2), 0);
  ASSERT_TRUE(system_.Load(u"Big", 0, loaded, start));
  EXPECT_EQ(loaded, std::vector<std::uint8_t>({'G', 'W'}));
}

TEST_F(PlatformSaveSystemTest, TextProvidersAreAskedInOrderAndTheLastToSetWins) {
  EXPECT_EQ(system_.RequestSaveText(1), u"");
  // The providers run in the order they were added, on one text that starts empty for each
  // request. For kind 1 the second finds "first" and appends; for kind 2 the first leaves the text
  // alone, so only "+second" comes out.
  system_.AddTextProvider([](std::uint16_t kind, WideText& text) {
    if (kind == 1) text = u"first";
  });
  system_.AddTextProvider([](std::uint16_t kind, WideText& text) {
    if (kind == 1 || kind == 2) text += u"+second";
  });
  EXPECT_EQ(system_.RequestSaveText(1), u"first+second");
  EXPECT_EQ(system_.RequestSaveText(2), u"+second");
  EXPECT_EQ(system_.RequestSaveText(3), u"");
}

TEST(SaveSystemHolderTest, OneSystemForTheProcessThatCanBeMarkedAbsent) {
  PlatformSaveSystem* system = SaveSystemHolder::Get();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(SaveSystemHolder::Get(), system);
  // Kept so the last line can put it back: the directory belongs to the whole process, not to this
  // test.
  const auto before = GetSaveDirectory();
  SetSaveDirectory("/some/where/saves");
  EXPECT_EQ(system->GetDirectory(), "/some/where/saves");
  // Absent only hides the system from Get. It is not destroyed: the directory can still be read
  // and the same object returns once it is marked present again.
  SaveSystemHolder::SetPresent(false);
  EXPECT_EQ(SaveSystemHolder::Get(), nullptr);
  EXPECT_EQ(GetSaveDirectory(), "/some/where/saves");
  SaveSystemHolder::SetPresent(true);
  EXPECT_EQ(SaveSystemHolder::Get(), system);
  SetSaveDirectory(before);
}
