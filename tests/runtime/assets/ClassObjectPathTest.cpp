/*
 * Covers finding a class through an object path whose object name carries a suffix, such as
 * ClassPathScreenCls in the package ClassPathScreen. The fixture points the global data directory
 * at a temporary folder with one class file and one plain asset file. One test expects the
 * suffixed path to give the plain path's record, the other runs a table of calls that must give
 * null.
 */
#include "runtime/assets/ClassObjectPath.h"

#include <gtest/gtest.h>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/platform/Paths.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UserWidget.h"
#include "tests/support/TempDir.h"

namespace {

class ClassObjectPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = GetDataDirectory();
    SetDataDirectory(folder_.Path());
    folder_.Write("ui/ClassPathScreen.json", R"({"parent": "UserWidget"})");
    folder_.Write("ui/PlainAsset.json", R"({"Width": 4, "Height": 4})");
  }
  // The data directory is global, so leaving it changed would send later tests to this folder.
  void TearDown() override { SetDataDirectory(previous_); }
  TempDir folder_{"gw-class-object-paths"};
  std::filesystem::path previous_;
};

TEST_F(ClassObjectPathTest, SuffixedObjectNameResolvesToThePackagesClass) {
  // The record comes from the plain path first, so the pointer comparison below shows that the
  // suffixed path makes no second class.
  ClassRecord* expected = LoadClassByPath(WideText(u"/Data/ui/ClassPathScreen.ClassPathScreen"), nullptr);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(LoadClassByClassObjectPath(WideText(u"/Data/ui/ClassPathScreen.ClassPathScreenCls"), u"Cls",
                                       UserWidget::StaticClass()),
            expected);
}

TEST_F(ClassObjectPathTest, OtherFormsAndClassesAnswerNull) {
  struct Case {
    const char16_t* path;
    const char16_t* suffix;
    const ClassRecord* base;
  };
  // Only the last row names a base; its path and suffix are those that load in the test above, so
  // the base alone makes it fail.
  const Case cases[] = {
      {u"/Data/ui/ClassPathScreen.ClassPathScreen", u"Cls", nullptr},       // no suffix on the name
      {u"/Data/ui/ClassPathScreen.ClassPathScreenCls", u"", nullptr},       // empty suffix
      {u"/Data/ui/ClassPathScreen.OtherNameCls", u"Cls", nullptr},          // not the package's name
      {u"/Data/ui/ClassPathScreen.ClassPathScreenClsCls", u"Cls", nullptr},  // suffix twice
      {u"/Data/ui/ClassPathScreenCls", u"Cls", nullptr},                    // no object name
      {u"/Data/ui/Missing.MissingCls", u"Cls", nullptr},                    // no file
      {u"/Data/ui/PlainAsset.PlainAssetCls", u"Cls", nullptr},              // an asset's file
      {u"/Data/../ui/ClassPathScreen.ClassPathScreenCls", u"Cls", nullptr},  // leaves the data folder
      {u"/Data/ui/ClassPathScreen.ClassPathScreenCls", u"Cls", TextWidget::StaticClass()},  // wrong base
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoadClassByClassObjectPath(WideText(c.path), c.suffix, c.base), nullptr) << WideText(c.path).ToUtf8();
}

}  // namespace
