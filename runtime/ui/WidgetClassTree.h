#pragma once
// The tree of named children of a widget class: each node names its child (unique in the tree),
// its class (a widget class by name or by class path), its slot's values, its member defaults and
// its own children (for panels). A class file gives it in its "children" section:
//   "children": {"name": "Root", "class": "CanvasPanel", "children": [
//       {"name": "Title", "class": "TextWidget", "slot": {"Position": {"X": 40, "Y": 30}},
//        "defaults": {"Text": "Hello", "FontSize": 28}}]}
// Parsing checks every class and member name, so a bad file fails at load with a message naming
// the file and the child; building at creation then only applies values.
#include <memory>
#include <string>
#include <vector>

#include "runtime/assets/JsonValue.h"
#include "runtime/object/NameValue.h"

struct ClassRecord;
class UserWidget;
class Widget;

struct WidgetTreeNode {
  NameValue Name;
  ClassRecord* Class = nullptr;
  JsonValue Slot;      // slot member values by name (null: none)
  JsonValue Defaults;  // member defaults by name (null: none)
  std::vector<WidgetTreeNode> Children;
};

// Reads the tree from a class file's "children" value (an object for the root node, or an array
// holding the one root); false with error set ("<file>: child '<name>': ...", without the file
// when fileName is empty) on the first fault.
//
// The data-defined class loader hands this section to the toolkit: a class whose tree has a
// fault loads (the loader logs the problem, naming the file and the child) but makes no widgets.
bool ParseWidgetTree(const JsonValue& value, const std::string& fileName, WidgetTreeNode& root, std::string& error);

// The tree of a widget class (data-defined classes get theirs from their class file). A class
// without one uses the nearest ancestor's.
void SetWidgetClassTree(ClassRecord* cls, std::shared_ptr<const WidgetTreeNode> tree);
const WidgetTreeNode* FindWidgetClassTree(const ClassRecord* cls);
// Whether the class or a class above it has a "children" section with a fault.
bool IsWidgetClassTreeBroken(const ClassRecord* cls);

// Builds the tree under host (which owns every widget made) and makes its root the host's root.
// A value that does not apply is logged and skipped.
void BuildWidgetTree(UserWidget* host, const WidgetTreeNode& root);
