/*
 * Checks the configuration at two levels: IniDocument, which parses text and lists bad lines by
 * number, and ConfigStore, which lays a user folder over a data folder and writes to the user
 * folder alone. The store tests share one engine.ini in a temporary data folder and change values
 * through the store. A change is seen by reads at once but reaches the disk on a flush, so several
 * tests compare the files themselves afterwards.
 */
#include "runtime/config/ConfigStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>

#include "tests/support/TempDir.h"

namespace {

struct ConfigStoreTest : testing::Test {
  TempDir folder{"gw-config"};
  // Refers into folder, so it must stay declared after it.
  const std::filesystem::path& root = folder.Path();
  void SetUp() override {
    std::filesystem::create_directories(root / "data");
    Write(root / "data" / "engine.ini",
          "; comment\n[Engine]\nEngineClass = GameEngine\nFlag=yes\n\n[Other]\nkey=a=b;c\nkey=second\n");
  }
  // Binary mode keeps "\r\n" and "\n" as given, which the byte-for-byte comparisons need. The
  // temporary stream closes at the end of its statement, so the file is complete on return.
  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

TEST(IniDocumentTest, ParseKeepsGoodLinesAndReportsBadOnesByLine) {
  IniDocument document;
  const auto errors = document.Parse("\xEF\xBB\xBFloose=1\n[A]\nx = 1 \n# note\nnot a pair\n[]\ny=2\n[B]\n =3\nz=\n");
  std::vector<int> lines;
  for (const auto& error : errors) lines.push_back(error.line);
  // 1: key before any section; 6: empty section name, so y on 7 has no section; 9: empty key.
  EXPECT_EQ(lines, (std::vector<int>{1, 5, 6, 7, 9}));
  ASSERT_NE(document.FindValue("a", "X"), nullptr);
  EXPECT_EQ(*document.FindValue("a", "X"), "1");
  EXPECT_EQ(document.FindValue("A", "y"), nullptr);
  ASSERT_NE(document.FindValue("B", "z"), nullptr);
  // An empty value is still a value: the key is found and holds "", where a missing key gives
  // null.
  EXPECT_EQ(*document.FindValue("B", "z"), "");
}

TEST_F(ConfigStoreTest, UserLayerWinsAndWritesNeverTouchTheDataFolder) {
  ConfigStore store(root / "data", root / "user");
  EXPECT_EQ(store.GetText("engine", "engineclass", "Engine"), std::u16string(u"GameEngine"));  // names ignore case
  EXPECT_EQ(store.GetText("Engine", "EngineClass", "engine"), std::u16string(u"GameEngine"));
  // The data file has key twice; the later line wins.
  EXPECT_EQ(store.GetText("Other", "key", "engine"), std::u16string(u"second"));
  EXPECT_EQ(store.GetBool("Engine", "Flag", "engine"), true);
  EXPECT_EQ(store.GetBool("Engine", "EngineClass", "engine"), std::nullopt);
  EXPECT_EQ(store.GetText("Engine", "Missing", "engine"), std::nullopt);

  const std::string before = Read(root / "data" / "engine.ini");
  store.SetBool("Engine", "Flag", false, "engine");
  // A value takes one line in the file, so text with a line break is refused and no Bad key
  // reaches the flushed file.
  EXPECT_FALSE(store.SetText("Engine", "Bad", u"two\nlines", "engine"));
  EXPECT_EQ(store.GetBool("Engine", "Flag", "engine"), false);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(Read(root / "data" / "engine.ini"), before);
  // Only the changed key is written, not the merged view of both layers.
  EXPECT_EQ(Read(root / "user" / "engine.ini"), "[Engine]\nFlag=False\n");

  ConfigStore reread(root / "data", root / "user");
  EXPECT_EQ(reread.GetBool("Engine", "Flag", "engine"), false);
  EXPECT_EQ(reread.GetText("Engine", "EngineClass", "engine"), std::u16string(u"GameEngine"));
}

TEST_F(ConfigStoreTest, UnwritableUserFolderFailsTheFlushAndKeepsTheChange) {
  // A plain file in the path makes creating the folder fail even for the root user, whom
  // permission bits would not stop.
  Write(root / "blocker", "a file where the folder should be");
  ConfigStore store(root / "data", root / "blocker" / "user");
  store.SetBool("Engine", "Flag", false, "engine");
  EXPECT_FALSE(store.FlushFile("engine"));
  EXPECT_EQ(store.GetBool("Engine", "Flag", "engine"), false);
}

TEST(IniDocumentTest, OneFileReportsABoundedNumberOfErrors) {
  std::string junk;
  for (int i = 0; i < 200000; ++i) junk += "junk\n";
  IniDocument document;
  const auto errors = document.Parse(junk);
  // The 200000 bad lines give 100 errors and one closing entry for the other 199900. That entry
  // carries the line of the first error left out, 101.
  ASSERT_EQ(errors.size(), kMaxIniParseErrors + 1);
  EXPECT_EQ(errors.back().line, static_cast<int>(kMaxIniParseErrors) + 1);
  EXPECT_NE(errors.back().message.find("199900 more"), std::string::npos) << errors.back().message;
}

TEST_F(ConfigStoreTest, WritingKeepsCommentsAndLinesItDidNotUnderstand) {
  const std::string user =
      "; my settings\n"
      "loose=1\n"
      "[Engine]\n"
      "# keep this\n"
      "Flag=yes\n"
      "Flag=again\n"
      "not a pair\n"
      "Custom = mine\n"
      "\n"
      "[Broken\n"
      "orphan=1\n"
      "[Other]\r\n"
      "key=x\r\n";
  Write(root / "user" / "engine.ini", user);
  ConfigStore store(root / "data", root / "user");
  store.SetBool("Engine", "Flag", false, "engine");
  store.SetText("Engine", "Added", u"new", "engine");
  store.SetText("Fresh", "k", u"v", "engine");
  ASSERT_TRUE(store.Flush());
  // The two Flag lines become one, Custom loses the spaces around its equals sign, and "\r\n"
  // becomes "\n". Added goes after the last pair of Engine, ahead of the blank line, and the new
  // section comes last with a blank line before it.
  EXPECT_EQ(Read(root / "user" / "engine.ini"),
            "; my settings\n"
            "loose=1\n"
            "[Engine]\n"
            "# keep this\n"
            "Flag=False\n"
            "not a pair\n"
            "Custom=mine\n"
            "Added=new\n"
            "\n"
            "[Broken\n"
            "orphan=1\n"
            "[Other]\n"
            "key=x\n"
            "\n"
            "[Fresh]\n"
            "k=v\n");
}

TEST_F(ConfigStoreTest, AUserFileThatCouldNotBeReadIsNeverWritten) {
  // Larger than any configuration file may be, and a named pipe (read without waiting for a writer).
  std::string large = "[Engine]\nFlag=yes\n";
  // One byte over the limit, and the padding is a comment, so size is the only reason to refuse
  // the file.
  large.resize(kMaxIniFileBytes + 1, ';');
  Write(root / "large" / "engine.ini", large);
  std::filesystem::create_directories(root / "pipe");
  const auto pipe = root / "pipe" / "engine.ini";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  for (const char* folder : {"large", "pipe"}) {
    SCOPED_TRACE(folder);
    // Opening a pipe to read can block until a writer comes. On a thread of its own that becomes a
    // failure after 5 s; get() below would still wait, so the failure branch opens the write end
    // to release the reader.
    auto flushed = std::async(std::launch::async, [&] {
      ConfigStore store(root / "data", root / folder);
      EXPECT_EQ(store.GetBool("Engine", "Flag", "engine"), true);  // the data layer still counts
      store.SetBool("Engine", "Flag", false, "engine");
      EXPECT_EQ(store.GetBool("Engine", "Flag", "engine"), false);  // for this run
      return store.Flush();
    });
    if (flushed.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "reading the user file hung";
      ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets a blocked reader go on
    }
    EXPECT_FALSE(flushed.get());
  }
  EXPECT_EQ(Read(root / "large" / "engine.ini"), large);
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}
