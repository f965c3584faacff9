/*
 * Writes widget classes as JSON files into a temporary data folder, loads them as class records
 * and creates widgets from them. Load writes the file and then asks for the class by its path, and
 * Create makes a widget and leaves it to the base fixture to destroy. A class that another file
 * names by path, as a parent or as a child's class, needs its own file written first. One test
 * follows a correct tree down to nested members, the other shows where a faulty tree is noticed.
 */
#include <gtest/gtest.h>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/platform/Paths.h"
#include "runtime/ui/CompositeWidget.h"
#include "runtime/ui/StackPanel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UserWidget.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

// Widget class files in a data folder of their own (class names are the process's: each test
// file name is used once).
class DataWidgetClassTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The data directory belongs to the whole process, so the old one is kept for TearDown;
    // without that, later tests would go on looking in this folder.
    previous_ = GetDataDirectory();
    SetDataDirectory(folder_.Path());
  }
  void TearDown() override {
    // The base class destroys the widgets first, while the data directory is still the one their
    // classes came from.
    UiTest::TearDown();
    SetDataDirectory(previous_);
  }
  ClassRecord* Load(const std::string& name, const std::string& json) {
    // File and class share one name: "UiJsonRow" is written to ui/UiJsonRow.json and loaded as
    // /Data/ui/UiJsonRow.UiJsonRow, with the class name after the dot.
    folder_.Write("ui/" + name + ".json", json);
    return LoadClassByPath(WideText::FromUtf8("/Data/ui/" + name + "." + name), Widget::StaticClass());
  }
  Widget* Create(ClassRecord* cls) {
    Widget* widget = CreateWidgetOfClass(cls, 0, nullptr, nullptr);
    made_.push_back(widget);
    return widget;
  }
  TempDir folder_{"gw-widget-classes"};
  std::filesystem::path previous_;
};

TEST_F(DataWidgetClassTest, ClassFileBuildsItsTreeWithDefaultsAndNestedDataWidgets) {
  ClassRecord* row = Load("UiJsonRow", R"({"parent": "UserWidget", "children": {"name": "Frame", "class": "CompositeWidget",
      "defaults": {"BackgroundColour": {"R": 1, "A": 1}},
      "children": [{"name": "Caption", "class": "TextWidget", "defaults": {"Text": "row"}}]}})");
  ASSERT_NE(row, nullptr);
  ClassRecord* menu = Load("UiJsonMenu", R"({"parent": "UserWidget", "defaults": {"Visibility": 4},
      "children": {"name": "Entries", "class": "StackPanel", "children": [
        {"name": "Heading", "class": "TextWidget", "slot": {"Padding": {"Bottom": 6}},
         "defaults": {"Text": "Options", "FontSize": 26}},
        {"name": "FirstRow", "class": "/Data/ui/UiJsonRow.UiJsonRow"}]}})");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(ClassDerivesFrom(menu, UserWidget::StaticClass()));

  Widget* widget = Create(menu);
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(ClassChainTest(widget, menu));
  EXPECT_TRUE(ClassChainTest(widget, UserWidget::StaticClass()));
  // The menu contains a row but does not derive from it, so the chain test must not take
  // containment for inheritance.
  EXPECT_FALSE(ClassChainTest(widget, row));
  EXPECT_EQ(widget->GetVisibility(), 4) << "the class's own defaults";
  auto* heading = CastObject<TextWidget>(widget->FindChildByName(NameValue("Heading")));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->GetText().GetText(), WideText(u"Options"));
  EXPECT_EQ(heading->FontSize, 26.0f);
  // The padding was given under "slot", not under "defaults": it belongs to the slot that the
  // parent panel holds for the heading, so it is read through GetSlot.
  EXPECT_EQ(heading->GetSlot()->Padding.Bottom, 6.0f);
  EXPECT_TRUE(CastObject<StackPanel>(heading->GetParentPanel()));

  Widget* firstRow = widget->FindChildByName(NameValue("FirstRow"));
  ASSERT_TRUE(ClassChainTest(firstRow, row)) << "a data-defined child keeps its tree name";
  // Caption comes from the row's own file, so the search starts at the nested row widget and not
  // at the menu.
  auto* caption = CastObject<TextWidget>(firstRow->FindChildByName(NameValue("Caption")));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetText().GetText(), WideText(u"row"));
  // The file gives only R and A, and G and B stay at 0, hence {1, 0, 0, 1}.
  EXPECT_EQ(CastObject<CompositeWidget>(caption->GetParentWidget())->BackgroundColour, (LinearColour{1, 0, 0, 1}))
      << "members not given keep their defaults";

  // A data class without a tree of its own uses its parent's.
  ClassRecord* derived = Load("UiJsonMenuVariant", R"({"parent": "/Data/ui/UiJsonMenu.UiJsonMenu"})");
  Widget* variant = Create(derived);
  ASSERT_NE(variant, nullptr);
  EXPECT_NE(variant->FindChildByName(NameValue("Heading")), nullptr);
}

// The faults lie inside the tree, so the class record is still made; CheckDataClassFile then
// describes the fault and CreateWidgetOfClass answers null.
TEST_F(DataWidgetClassTest, FaultyTreesNameFileAndChildAndMakeNoWidgets) {
  struct Case {
    const char* name;
    const char* json;
    const char* problem;
  };
  const Case cases[] = {
      {"UiJsonUnknownChild",
       R"({"parent": "UserWidget", "children": {"name": "Root", "class": "StackPanel",
           "children": [{"name": "Ghost", "class": "NoSuchWidget"}]}})",
       "UiJsonUnknownChild.json: children: child 'Ghost': unknown or abstract widget class 'NoSuchWidget'"},
      {"UiJsonUnknownMember",
       R"({"parent": "UserWidget", "children": {"name": "Root", "class": "StackPanel",
           "children": [{"name": "Label", "class": "TextWidget", "defaults": {"Size": 3}}]}})",
       "UiJsonUnknownMember.json: children: child 'Label': class TextWidget has no member 'Size'"},
  };
  for (const Case& c : cases) {
    ClassRecord* cls = Load(c.name, c.json);
    ASSERT_NE(cls, nullptr) << c.name << ": the class itself loads";
    const std::vector<std::string> problems = CheckDataClassFile(WideText::FromUtf8(std::string("/Data/ui/") + c.name + "." + c.name).View());
    ASSERT_EQ(problems.size(), 1u) << c.name;
    // A search within the message, so it does not matter what path stands before the file name.
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    EXPECT_EQ(CreateWidgetOfClass(cls, 0, nullptr, nullptr), nullptr) << c.name;
  }
  // An unknown parent is worse than a faulty tree: there is nothing to derive the class from, so
  // the load itself gives null.
  EXPECT_EQ(Load("UiJsonUnknownParent", R"({"parent": "NoSuchParentWidget", "children": {"name": "R", "class": "StackPanel"}})"),
            nullptr);
  EXPECT_EQ(CreateWidgetOfClass(nullptr, 0, nullptr, nullptr), nullptr);
}

}  // namespace
