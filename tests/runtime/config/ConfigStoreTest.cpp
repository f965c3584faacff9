#include "runtime/config/ConfigStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/TempDir.h"

namespace {

struct ConfigStoreTest : testing::Test {
  TempDir folder{"gw-config"};
  const std::filesystem::path& root = folder.Path();
  void SetUp() override {
    std::filesystem::create_directories(root / "data");
    Write(root / "data" / "engine.ini",
          "; comment\n[Engine]\nEngineClass = GameEngine\nFlag=yes\n\n[Other]\nkey=a=b;c\nkey=second\n");
  }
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
  EXPECT_EQ(*document.FindValue("B", "z"), "");
}

TEST_F(ConfigStoreTest, UserLayerWinsAndWritesNeverTouchTheDataFolder) {
  ConfigStore store(root / "data", root / "user");
  EXPECT_EQ(store.GetText("engine", "engineclass", "Engine"), std::u16string(u"GameEngine"));  // names ignore case
  EXPECT_EQ(store.GetText("Engine", "EngineClass", "engine"), std::u16string(u"GameEngine"));
  EXPECT_EQ(store.GetText("Other", "key", "engine"), std::u16string(u"second"));
  EXPECT_EQ(store.GetBool("Engine", "Flag", "engine"), true);
  EXPECT_EQ(store.GetBool("Engine", "EngineClass", "engine"), std::nullopt);
  EXPECT_EQ(store.GetText("Engine", "Missing", "engine"), std::nullopt);

  const std::string before = Read(root / "data" / "engine.ini");
  store.SetBool("Engine", "Flag", false, "engine");
  EXPECT_FALSE(store.SetText("Engine", "Bad", u"two\nlines", "engine"));
  EXPECT_EQ(store.GetBool("Engine", "Flag", "engine"), false);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(Read(root / "data" / "engine.ini"), before);
  EXPECT_EQ(Read(root / "user" / "engine.ini"), "[Engine]\nFlag=False\n");

  ConfigStore reread(root / "data", root / "user");
  EXPECT_EQ(reread.GetBool("Engine", "Flag", "engine"), false);
  EXPECT_EQ(reread.GetText("Engine", "EngineClass", "engine"), std::u16string(u"GameEngine"));
}

TEST_F(ConfigStoreTest, UnwritableUserFolderFailsTheFlushAndKeepsTheChange) {
  Write(root / "blocker", "a file where the folder should be");
  ConfigStore store(root / "data", root / "blocker" / "user");
  store.SetBool("Engine", "Flag", false, "engine");
  EXPECT_FALSE(store.FlushFile("engine"));
  EXPECT_EQ(store.GetBool("Engine", "Flag", "engine"), false);
}
