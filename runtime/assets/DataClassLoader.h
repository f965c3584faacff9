#pragma once
// Data-defined classes: a class file data/<folder>/<Name>.json (object path
// "/Data/<folder>/<Name>.<Name>") of the form
//
//   { "parent": "Lamp" | "/Data/<folder>/<Other>.<Other>",
//     "defaults": { "Brightness": 4, ... },
//     "<section>": ... }
//
// makes a class at run time named <Name> whose super is the parent (a class known by name, or
// another class file, loaded on the way). An object of it is built by the parent's construction,
// then gets the defaults by member name, then each section's handler runs; along a chain of data
// classes the root side goes first. Sections other than "parent" and "defaults" belong to the
// handler registered under their name (the world: "components", the widget toolkit:
// "children"); register handlers before loading classes.
//
// Problems are lines "<file>: <entry>: <field>: <what>", logged as errors: a bad default or
// section entry is dropped and the rest still loads; an unknown or missing parent, an unreadable
// file or one that is not a JSON object makes no class (null).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class JsonValue;
class ObjectBase;
struct ClassRecord;

struct DataClassSectionHandler {
  // At load: checks the section, adding each problem as a line (the loader puts the file and the
  // section in front). Problems drop nothing by themselves; may be empty.
  std::function<void(const JsonValue& section, std::vector<std::string>& problems)> check;
  // For each object of the class, after its defaults (and those of data classes above it).
  std::function<void(ObjectBase* object, const JsonValue& section, const ClassRecord* dataClass)> apply;
};

// A second handler for one section name replaces the first.
void RegisterDataClassSection(std::string_view sectionName, DataClassSectionHandler handler);

// The class of the class file at the object path, loaded on first request (the same record on
// every later call, problems or not). Null when the path is no data path, the file cannot be read
// or parsed, the parent is missing or unknown (or the parent chain loops), or another class has
// the name already. The loading call logs the problems and, when problems is given, appends
// them to it. Game thread only.
ClassRecord* LoadDataClass(std::u16string_view objectPath, std::vector<std::string>* problems = nullptr);

// Every problem of the class file, as text lines; empty when it is sound. Loads the class (and
// its parents) when it was not loaded yet; for a class loaded earlier it answers the problems
// found then.
std::vector<std::string> CheckDataClassFile(std::u16string_view objectPath);

// Whether data may give the member of that name of cls this value, as a class default would be
// checked (its kind, and a range the class registered); false with error otherwise.
bool CheckDataMemberValue(const ClassRecord* cls, const std::string& name, const JsonValue& value, std::string& error);
