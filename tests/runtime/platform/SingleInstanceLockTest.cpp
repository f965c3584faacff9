/*
 * Checks that a named lock admits one holder at a time, using a file in the folder XDG_RUNTIME_DIR
 * names, and that it comes free on Close or when the holding process ends.
 */
#include "runtime/platform/SingleInstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace {

struct SingleInstanceLockTest : testing::Test {
  TempDir temp{"gw-lock"};
  // Refers into temp, so temp has to be declared first.
  const std::filesystem::path& folder = temp.Path();
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
  }
};

}  // namespace

TEST_F(SingleInstanceLockTest, SecondHolderSeesExistingUntilTheFirstCloses) {
  SingleInstanceLock first, second;
  EXPECT_EQ(first.Create("gw-test"), InstanceLockResult::Created);
  EXPECT_TRUE(std::filesystem::exists(folder / "gw-test.lock"));
  EXPECT_EQ(second.Create("gw-test"), InstanceLockResult::AlreadyExists);
  EXPECT_FALSE(second.IsOpen());
  first.Close();
  // A repeated Close must do no harm, and the refused second lock can then try again on the same
  // object.
  first.Close();
  EXPECT_EQ(second.Create("gw-test"), InstanceLockResult::Created);
}

TEST_F(SingleInstanceLockTest, ACrashedHolderLeavesNoStaleLock) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SingleInstanceLock lock;
    // _exit skips the destructor, so only the end of the process can release the lock. The exit
    // code carries the result to the parent.
    _exit(lock.Create("gw-crash") == InstanceLockResult::Created ? 0 : 3);  // no Close
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  SingleInstanceLock lock;
  EXPECT_EQ(lock.Create("gw-crash"), InstanceLockResult::Created);
}

TEST_F(SingleInstanceLockTest, UnusableFolderOrNameFails) {
  SingleInstanceLock lock;
  EXPECT_EQ(lock.Create("a/b"), InstanceLockResult::Failed);
  setenv("XDG_RUNTIME_DIR", (folder / "missing").c_str(), 1);
  EXPECT_EQ(lock.Create("gw-test"), InstanceLockResult::Failed);
}
