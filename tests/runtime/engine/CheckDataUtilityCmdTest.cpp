/*
 * Runs the data check over small temporary folders and compares the problems, notes and counts it
 * gives back. A problem is a fault in an entry, while a note names a file that was left unchecked.
 * The folder a file lies in decides what its content must look like, and a bad entry does not stop
 * the walk over the rest.
 */
#include "runtime/engine/CheckDataUtilityCmd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "tests/support/ScopedDataFolder.h"

namespace {

class CheckDataTest : public testing::Test {
 protected:
  ScopedDataFolder data_;
};

TEST_F(CheckDataTest, CheckDataFindsEachKindsProblems) {
  data_.Write("curves/Bad.json", R"({ "keys": [[0, 1], [2]], "interpolation": "wobbly" })");
  data_.Write("levels/Good.json", R"({ "actors": [ { "class": "Actor" } ] })");
  data_.Write("classes/WtCheckBad.json", R"({ "parent": "NoSuchParent" })");
  data_.Write("tables/Loose.json", R"([ { "Name": "A" } ])");
  data_.Write("misc/Broken.json", "[ 1, ");
  std::vector<std::string> notes;
  int files = 0;
  const std::vector<std::string> problems = CheckDataUtilityCmd::CheckFolder(data_.Path(), &notes, &files);
  EXPECT_EQ(files, 5);
  std::string all;
  for (const std::string& line : problems) all += line + "\n";
  // Bad.json gives two problems, one for key 1, which has a single number, and one for the
  // interpolation. WtCheckBad.json and Broken.json give one each: 2 + 1 + 1 = 4. Loose.json is
  // only a note.
  EXPECT_EQ(problems.size(), 4u) << all;
  EXPECT_THAT(all, testing::HasSubstr("Bad.json: key 1: field 'keys'"));
  EXPECT_THAT(all, testing::HasSubstr("Bad.json: field 'interpolation'"));
  EXPECT_THAT(all, testing::HasSubstr("WtCheckBad.json"));
  EXPECT_THAT(all, testing::HasSubstr("Broken.json: is not valid JSON"));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_THAT(notes[0], testing::HasSubstr("Loose.json: not checked"));
}

TEST_F(CheckDataTest, ARootOfTheWrongTypeIsAProblemNotANote) {
  const char* roots[] = {"42", "null", "\"text\"", "true", "{\"no\": \"parent\"}"};
  for (const char* folder : {"classes", "ui", "catalog", "levels", "curves", "sounds", "meshes"}) {
    for (const char* root : roots) {
      // A new folder for each pair, so the one problem expected can come only from this root.
      ScopedDataFolder data;
      data.Write(std::string(folder) + "/WtRoot.json", root);
      std::vector<std::string> notes;
      int files = 0;
      const std::vector<std::string> problems = CheckDataUtilityCmd::CheckFolder(data.Path(), &notes, &files);
      const std::string file = (data.Path() / folder / "WtRoot.json").string();
      const std::string kind = folder;
      if (root[0] == '{' && kind != "classes" && kind != "ui" && kind != "catalog")
        continue;  // an object without a parent is what the other kinds hold
      ASSERT_EQ(problems.size(), 1u) << folder << " " << root << (notes.empty() ? "" : "\n" + notes[0]);
      // A search back from position 0 can match only at the start, so this tests for a prefix.
      EXPECT_EQ(problems[0].rfind(file + ":", 0), 0u) << problems[0];
      // The message is evaluated only when the check fails, so notes[0] is not read from an empty
      // list.
      EXPECT_TRUE(notes.empty()) << notes[0];
    }
  }
}

TEST_F(CheckDataTest, AnEntryThatIsNoRegularFileIsAProblemAndNoWait) {
  namespace fs = std::filesystem;
  // A plain read of these would fail or never finish: a pipe waits for a writer and /dev/zero has
  // no end. The ASSERT in the first one leaves only its own lambda.
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
      {"a named pipe", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
      {"a dangling link", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "Gone.json", at); }},
      {"a link loop", [](const fs::path& at) { fs::create_symlink(at, at); }},
      {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
  };
  for (const auto& [what, make] : cases) {
    ScopedDataFolder data;
    data.Write("levels/Good.json", R"({ "actors": [ { "class": "Actor" } ] })");
    // Reported after the odd entry, so its problem shows that the walk went on to another folder.
    data.Write("ui/Later.json", R"({ "parent": "NoSuchParent" })");
    const fs::path at = data.Path() / "levels" / "Odd.json";
    make(at);
    std::vector<std::string> notes;
    int files = 0;
    int unreadable = 0;
    const std::vector<std::string> problems = CheckDataUtilityCmd::CheckFolder(data.Path(), &notes, &files, &unreadable);
    std::string all;
    for (const std::string& line : problems) all += line + "\n";
    // The unreadable entry counts as a file too: Good, Odd and Later.
    EXPECT_EQ(files, 3) << what;
    EXPECT_EQ(unreadable, 1) << what;
    ASSERT_EQ(problems.size(), 2u) << what << "\n" << all;
    EXPECT_EQ(problems[0].rfind(at.string() + ": cannot be read", 0), 0u) << what << "\n" << all;
    EXPECT_NE(problems[1].find("Later.json"), std::string::npos) << what << ": the walk goes on\n" << all;
  }
}

}  // namespace
