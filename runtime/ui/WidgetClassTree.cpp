#include "runtime/ui/WidgetClassTree.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/TextEncoding.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/assets/JsonValueReader.h"
#include "runtime/log/Log.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/UserWidget.h"

namespace {

std::map<const ClassRecord*, std::shared_ptr<const WidgetTreeNode>>& Trees() {
  static std::map<const ClassRecord*, std::shared_ptr<const WidgetTreeNode>> trees;
  return trees;
}

// Data classes whose "children" section has a fault: they make no widgets.
std::set<const ClassRecord*>& BrokenClasses() {
  static std::set<const ClassRecord*> broken;
  return broken;
}

void CheckChildrenSection(const JsonValue& section, std::vector<std::string>& problems) {
  WidgetTreeNode root;
  std::string error;
  if (!ParseWidgetTree(section, "", root, error)) problems.push_back(error + "; the class makes no widgets");
}

// Runs for each object of a data class with a "children" section (after its defaults): the tree
// is read once per class and kept as the class's tree; CreateWidgetOfClass builds it.
void ApplyChildrenSection(ObjectBase*, const JsonValue& section, const ClassRecord* dataClass) {
  if (Trees().count(dataClass) || BrokenClasses().count(dataClass)) return;
  auto tree = std::make_shared<WidgetTreeNode>();
  std::string error;
  if (ParseWidgetTree(section, "", *tree, error)) Trees()[dataClass] = std::move(tree);
  else BrokenClasses().insert(dataClass);
}

const bool gChildrenSectionRegistered =
    (RegisterDataClassSection("children", DataClassSectionHandler{&CheckChildrenSection, &ApplyChildrenSection}), true);

// "<file>: " in front of a problem, when the file is known (the class loader adds it itself).
std::string Prefix(const std::string& fileName) { return fileName.empty() ? std::string() : fileName + ": "; }

// A child class given by name ("TextWidget") or by class path ("/Data/ui/Row.Row").
ClassRecord* FindChildClass(const std::string& text) {
  const WideText wide = WideText::FromUtf8(text);
  if (!text.empty() && text[0] == '/') return LoadClassByPath(wide, Widget::StaticClass());
  return LoadClassByName(wide.View(), Widget::StaticClass());
}

bool CheckMembers(const JsonValue& values, ClassRecord* cls, const std::string& where, std::string& error) {
  if (values.IsNull()) return true;
  if (!values.IsObject()) {
    error = where + ": member values must be a JSON object";
    return false;
  }
  ClassReflection* reflection = GetClassReflection(cls);
  for (const JsonMember& member : values.Members()) {
    if (!reflection || !reflection->FindMember(member.key.c_str())) {
      error = where + ": class " + Utf16ToUtf8(cls->name.ToString()) + " has no member '" + member.key + "'";
      return false;
    }
    // The value as a class default of the class would be checked.
    std::string why;
    if (!CheckDataMemberValue(cls, member.key, member.value, why)) {
      error = where + ": " + why;
      return false;
    }
  }
  return true;
}

// A tree nests its widgets at most this deep: hand-made screens nest a handful (our bound). It
// also bounds the calls that read and build a tree.
constexpr size_t kMaxWidgetTreeDepth = 64;

// The names from the root to the newest child, as "a > b > c".
std::string ChainText(const std::vector<std::string>& chain) {
  std::string text;
  for (const std::string& name : chain) text += (text.empty() ? "" : " > ") + name;
  return text;
}

bool ParseNode(const JsonValue& value, const std::string& fileName, ClassRecord* parentSlotClass, WidgetTreeNode& node,
               std::set<NameValue>& names, std::vector<std::string>& chain, std::string& error) {
  if (!value.IsObject()) {
    error = Prefix(fileName) + "a child must be a JSON object";
    return false;
  }
  const JsonValue* name = value.Find("name");
  if (!name || !name->IsString() || name->AsString().empty()) {
    error = Prefix(fileName) + "a child needs a non-empty \"name\"";
    return false;
  }
  const std::string where = Prefix(fileName) + "child '" + name->AsString() + "'";
  if (chain.size() >= kMaxWidgetTreeDepth) {
    error = Prefix(fileName) + "widgets nest more than " + std::to_string(kMaxWidgetTreeDepth) +
            " deep: " + ChainText(chain) + " > " + name->AsString();
    return false;
  }
  node.Name = NameValue(WideText::FromUtf8(name->AsString()));
  if (!names.insert(node.Name).second) {
    error = where + ": the name is used twice in the tree";
    return false;
  }
  const JsonValue* cls = value.Find("class");
  if (!cls || !cls->IsString()) {
    error = where + ": needs a \"class\"";
    return false;
  }
  node.Class = FindChildClass(cls->AsString());
  if (!node.Class || node.Class->IsAbstract()) {
    error = where + ": unknown or abstract widget class '" + cls->AsString() + "'";
    // A class file refused at this call says why (the first of its problems).
    std::vector<std::string> why;
    if (!node.Class && !cls->AsString().empty() && cls->AsString()[0] == '/')
      LoadDataClass(WideText::FromUtf8(cls->AsString()).View(), &why);
    if (!why.empty()) error += " (" + why.front() + ")";
    return false;
  }
  for (const JsonMember& field : value.Members()) {
    const std::string& key = field.key;
    if (key != "name" && key != "class" && key != "slot" && key != "defaults" && key != "children") {
      error = where + ": unknown field '" + key + "'";
      return false;
    }
  }
  if (const JsonValue* defaults = value.Find("defaults")) node.Defaults = *defaults;
  if (!CheckMembers(node.Defaults, node.Class, where, error)) return false;
  if (const JsonValue* slot = value.Find("slot")) {
    if (!parentSlotClass) {
      error = where + ": the root has no slot";
      return false;
    }
    node.Slot = *slot;
    if (!CheckMembers(node.Slot, parentSlotClass, where + " (slot)", error)) return false;
  }
  if (const JsonValue* found = value.Find("children")) {
    const JsonValue& children = *found;
    if (!ClassRecordChainTest(node.Class, Panel::StaticClass())) {
      error = where + ": class " + cls->AsString() + " is not a panel and holds no children";
      return false;
    }
    if (!children.IsArray()) {
      error = where + ": \"children\" must be an array";
      return false;
    }
    // The slot class of the panel kind: its default object answers it.
    auto* panel = static_cast<Panel*>(GetClassDefaultObject(node.Class));
    ClassRecord* slotClass = panel ? panel->GetSlotClass() : PanelSlot::StaticClass();
    chain.push_back(name->AsString());
    for (const JsonValue& child : children.Items()) {
      WidgetTreeNode childNode;
      if (!ParseNode(child, fileName, slotClass, childNode, names, chain, error)) return false;
      node.Children.push_back(std::move(childNode));
    }
    chain.pop_back();
  }
  return true;
}

void ApplyValues(ObjectBase* object, const JsonValue& values, const char* what) {
  if (!object || !values.IsObject()) return;
  ClassReflection* reflection = GetClassReflection(object->GetClass());
  for (const JsonMember& member : values.Members()) {
    std::string error;
    if (!SetMemberFromJsonByName(reflection->AllMembers(), object, member.key, member.value, error))
      GW_LOG(LogUi, Error, "widget '%s' %s: %s", Utf16ToUtf8(object->GetName().ToString()).c_str(), what, error.c_str());
  }
}

// Trees of user widgets nested deeper than this are cut off: only a class that holds itself
// through other classes gets there (our bound).
constexpr int kMaxNestedTrees = 32;
int gTreeDepth = 0;

Widget* BuildNode(UserWidget* host, const WidgetTreeNode& node) {
  return CreateWidgetUnder(node.Class, host, node.Name, host->GetWorldContext(), host->GetOwningPlayer(), [&](Widget* widget) {
    ApplyValues(widget, node.Defaults, "defaults");
    auto* panel = CastObject<Panel>(widget);
    if (!panel) return;
    for (const WidgetTreeNode& childNode : node.Children) {
      Widget* child = BuildNode(host, childNode);
      if (!child) continue;
      if (PanelSlot* slot = panel->AddChild(child)) ApplyValues(slot, childNode.Slot, "slot");
    }
  });
}

}  // namespace

bool ParseWidgetTree(const JsonValue& value, const std::string& fileName, WidgetTreeNode& root, std::string& error) {
  const JsonValue* rootValue = &value;
  if (value.IsArray()) {
    if (value.Items().size() != 1) {
      error = Prefix(fileName) + "\"children\" holds one root child";
      return false;
    }
    rootValue = &value.Items()[0];
  }
  std::set<NameValue> names;
  std::vector<std::string> chain;
  root = WidgetTreeNode();
  return ParseNode(*rootValue, fileName, nullptr, root, names, chain, error);
}

bool IsWidgetClassTreeBroken(const ClassRecord* cls) {
  for (; cls; cls = cls->superClass)
    if (BrokenClasses().count(cls)) return true;
  return false;
}

void SetWidgetClassTree(ClassRecord* cls, std::shared_ptr<const WidgetTreeNode> tree) {
  if (!cls) return;
  if (tree) Trees()[cls] = std::move(tree);
  else Trees().erase(cls);
}

const WidgetTreeNode* FindWidgetClassTree(const ClassRecord* cls) {
  for (; cls; cls = cls->superClass) {
    auto found = Trees().find(cls);
    if (found != Trees().end()) return found->second.get();
  }
  return nullptr;
}

void BuildWidgetTree(UserWidget* host, const WidgetTreeNode& root) {
  if (!host) return;
  if (gTreeDepth >= kMaxNestedTrees) {
    GW_LOG(LogUi, Error, "widget class %s: user widgets nested more than %d deep (a class holds itself); the tree stops here",
           Utf16ToUtf8(host->GetClass()->name.ToString()).c_str(), kMaxNestedTrees);
    return;
  }
  ++gTreeDepth;
  Widget* widget = BuildNode(host, root);
  --gTreeDepth;
  if (widget) host->SetRootWidget(widget);
}
