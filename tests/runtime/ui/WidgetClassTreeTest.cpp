/*
 * Checks how the JSON tree of a widget class is parsed into WidgetTreeNode records.
 * ParseWidgetTree resolves class names, checks member names against the class or its slot type,
 * and keeps the slot and default values as JSON for later use. When it finds a fault it returns
 * false and fills in an error that starts with the source name it was given.
 */
#include "runtime/ui/WidgetClassTree.h"

#include <gtest/gtest.h>

#include "runtime/ui/StackPanel.h"
#include "runtime/ui/TextWidget.h"

namespace {

TEST(WidgetClassTreeTest, FaultsNameTheFileAndTheChild) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The expected texts are fragments to search for, so they may leave out the file name, whose
  // place is checked separately. Classes that exist but cannot stand in a tree, such as Panel, get
  // the same message as a made-up name.
  const Case cases[] = {
      {R"({"name": "Root", "class": "NoSuchPanel"})", "Screen.json: child 'Root': unknown or abstract widget class 'NoSuchPanel'"},
      {R"({"name": "Root", "class": "Panel"})", "child 'Root': unknown or abstract widget class 'Panel'"},
      {R"({"name": "Root", "class": "StackPanel", "children": [{"name": "Label", "class": "ObjectBase"}]})",
       "child 'Label': unknown or abstract widget class 'ObjectBase'"},
      {R"({"name": "Root", "class": "StackPanel", "children": [{"name": "Label", "class": "TextWidget",
           "defaults": {"Colour": 1}}]})",
       "child 'Label': class TextWidget has no member 'Colour'"},
      {R"({"name": "Root", "class": "StackPanel", "children": [{"name": "Label", "class": "TextWidget",
           "slot": {"Position": {"X": 1}}}]})",
       "child 'Label' (slot): class SizingSlot has no member 'Position'"},
      {R"({"name": "Root", "class": "TextWidget", "children": []})", "child 'Root': class TextWidget is not a panel"},
      {R"({"name": "Root", "class": "StackPanel", "children": [{"name": "Root", "class": "TextWidget"}]})",
       "child 'Root': the name is used twice"},
      {R"({"class": "StackPanel"})", "a child needs a non-empty \"name\""},
      {R"({"name": "Root", "class": "StackPanel", "colour": 3})", "child 'Root': unknown field 'colour'"},
      {R"([{"name": "A", "class": "StackPanel"}, {"name": "B", "class": "StackPanel"}])", "holds one root child"},
  };
  for (const Case& c : cases) {
    WidgetTreeNode root;
    std::string error;
    EXPECT_FALSE(ParseWidgetTree(ParseJson(c.json), "Screen.json", root, error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // rfind with a start of 0 can match at index 0 only, so this asks whether the message begins
    // with the file name.
    EXPECT_EQ(error.rfind("Screen.json", 0), 0u) << error;
  }
}

TEST(WidgetClassTreeTest, ParsesNestedChildrenWithTheirSlotsAndDefaults) {
  WidgetTreeNode root;
  std::string error;
  // The root stands in an array of one here, while the fault cases mostly use a bare object; both
  // forms are taken, but an array of two roots is refused.
  ASSERT_TRUE(ParseWidgetTree(ParseJson(R"([{"name": "Root", "class": "StackPanel", "children": [
      {"name": "Label", "class": "TextWidget", "slot": {"SizeRule": 1}, "defaults": {"FontSize": 30}}]}])"),
                              "Screen.json", root, error))
      << error;
  EXPECT_EQ(root.Class, StackPanel::StaticClass());
  ASSERT_EQ(root.Children.size(), 1u);
  EXPECT_EQ(root.Children[0].Name, NameValue("Label"));
  EXPECT_EQ(root.Children[0].Class, TextWidget::StaticClass());
  // Asserted before the next line, which dereferences what Find returns.
  ASSERT_TRUE(root.Children[0].Slot.Contains("SizeRule"));
  EXPECT_EQ(root.Children[0].Slot.Find("SizeRule")->AsDouble(), 1);
  ASSERT_TRUE(root.Children[0].Defaults.Contains("FontSize"));
  EXPECT_EQ(root.Children[0].Defaults.Find("FontSize")->AsDouble(), 30);
}

}  // namespace
