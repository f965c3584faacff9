#include "runtime/engine/CheckDataUtilityCmd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
  EXPECT_EQ(problems.size(), 4u) << all;
  EXPECT_THAT(all, testing::HasSubstr("Bad.json: key 1: field 'keys'"));
  EXPECT_THAT(all, testing::HasSubstr("Bad.json: field 'interpolation'"));
  EXPECT_THAT(all, testing::HasSubstr("WtCheckBad.json"));
  EXPECT_THAT(all, testing::HasSubstr("Broken.json: is not valid JSON"));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_THAT(notes[0], testing::HasSubstr("Loose.json: not checked"));
}

}  // namespace
