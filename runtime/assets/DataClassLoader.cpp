#include "runtime/assets/DataClassLoader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <utility>

#include "core/WideText.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataFileRead.h"
#include "runtime/assets/JsonFile.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/assets/JsonValueReader.h"
#include "runtime/log/Log.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/PropertyDescriptor.h"

namespace {

constexpr char kParentKey[] = "parent";
constexpr char kDefaultsKey[] = "defaults";

// What a loaded class file defines, kept with its class record for the process.
struct DataClassDefinition {
  std::string file;
  std::vector<std::pair<std::string, JsonValue>> defaults;  // checked at load
  std::vector<std::pair<const DataClassSectionHandler*, JsonValue>> sections;
};

std::map<std::string, std::unique_ptr<DataClassSectionHandler>>& Sections() {
  static std::map<std::string, std::unique_ptr<DataClassSectionHandler>> sections;
  return sections;
}

// Loaded class files by object path; a failed load is kept too (null class), with its problems.
struct LoadedClassFile {
  ClassRecord* cls = nullptr;
  std::vector<std::string> problems;
  std::filesystem::path file;  // the file the path named when it was loaded
};
std::map<std::u16string, LoadedClassFile>& Loaded() {
  static std::map<std::u16string, LoadedClassFile> loaded;
  return loaded;
}
// The class files being loaded, outermost first: each loads the next as its parent or as a class
// it holds (a widget class in its tree, say).
std::vector<std::u16string>& Loading() {
  static std::vector<std::u16string> loading;
  return loading;
}

// Class files load one another (a parent, a class a class holds) at most this deep at once: the
// shipped chains are a few long (our bound). It also bounds the calls a load makes.
constexpr size_t kMaxClassFileNesting = 32;

// The one error of a chain that goes deeper than the bound; outer files pass it on alone.
std::string& NestingProblem() {
  static std::string line;
  return line;
}

std::string NestingLine(std::u16string_view objectPath) {
  std::filesystem::path file;
  std::string where = MapObjectPathToDataFile(objectPath, file) ? file.string() : WideText(objectPath).ToUtf8();
  std::string chain;
  for (const std::u16string& path : Loading()) chain += WideText(path).ToUtf8() + " -> ";
  return where + ": class files load one another more than " + std::to_string(kMaxClassFileNesting) +
         " deep (parents and classes they hold): " + chain + WideText(objectPath).ToUtf8();
}

// Each problem line goes to the log once, however many class files pass it on.
void LogOnce(const std::string& line) {
  static auto* logged = new std::set<std::string>;
  if (logged->insert(line).second) GW_LOG(LogData, Error, "%s", line.c_str());
}

void ApplyDefinition(ObjectBase* object, const ClassRecord* dataClass) {
  const auto* definition = static_cast<const DataClassDefinition*>(dataClass->dataDefinition);
  if (!definition) return;
  const std::vector<PropertyDescriptor*>& members =
      GetClassReflection(const_cast<ClassRecord*>(dataClass))->AllMembers();
  for (const auto& [name, value] : definition->defaults) {
    std::string error;
    if (!SetMemberFromJsonByName(members, object, name, value, error))
      GW_LOG(LogData, Error, "%s: %s: %s", definition->file.c_str(), kDefaultsKey, error.c_str());
  }
  for (const auto& [handler, section] : definition->sections)
    if (handler->apply) handler->apply(object, section, dataClass);
}

// Whether the default value fits the member: read into scratch storage laid out like an object
// of the class, where only that member is initialised.
bool CheckDefault(const ClassRecord* parent, const std::vector<PropertyDescriptor*>& members, const std::string& name,
                  const JsonValue& value, std::string& error) {
  PropertyDescriptor* member = nullptr;
  for (PropertyDescriptor* candidate : members)
    if (NamesEqual(candidate->name, name.c_str())) member = candidate;
  if (!member) {
    error = "field '" + name + "': no such member";
    return false;
  }
  const size_t alignment = parent->alignment ? parent->alignment : alignof(std::max_align_t);
  void* scratch = ::operator new(parent->instanceSize, std::align_val_t(alignment));
  std::memset(scratch, 0, parent->instanceSize);  // as CreateObject hands memory to constructors
  member->InitializeValue(member->ValuePtr(scratch));
  const bool ok = SetMemberFromJsonByName({member}, scratch, name, value, error);
  member->DestroyValue(member->ValuePtr(scratch));
  ::operator delete(scratch, std::align_val_t(alignment));
  return ok && CheckDataNumberRange(parent, name, value, error);
}

ClassRecord* ResolveParent(const std::string& parentText, std::vector<std::string>& problems,
                           const std::string& fileName) {
  const WideText parent = WideText::FromUtf8(parentText);
  if (!parentText.empty() && parentText.front() == '/') {
    std::vector<std::string> parentProblems;
    ClassRecord* cls = LoadDataClass(parent.View(), &parentProblems);
    if (!cls) {
      if (parentProblems.size() != 1 || parentProblems[0] != NestingProblem())
        problems.push_back(fileName + ": " + kParentKey + ": '" + parentText + "' does not load");
      problems.insert(problems.end(), parentProblems.begin(), parentProblems.end());  // why not
    }
    return cls;
  }
  ClassRecord* cls = FindClassByName(parent.View());
  if (!cls) problems.push_back(fileName + ": " + kParentKey + ": no class named '" + parentText + "'");
  return cls;
}

ClassRecord* LoadClassFile(std::u16string_view objectPath, std::vector<std::string>& problems) {
  const std::string pathText = WideText(objectPath).ToUtf8();
  std::filesystem::path file;
  if (!MapObjectPathToDataFile(objectPath, file)) {
    problems.push_back("'" + pathText + "' is not a data path");
    return nullptr;
  }
  const std::string fileName = file.string();
  std::string problem;
  const JsonValue root = ReadJsonFile(file, problem, DataFileKind::Json, &problems);
  if (!root.IsObject()) {
    problems.push_back(root.IsDiscarded() ? problem : fileName + ": is not a JSON object");
    return nullptr;
  }

  const JsonValue* parentEntry = root.Find(kParentKey);
  if (!parentEntry || !parentEntry->IsString()) {
    problems.push_back(fileName + ": " + kParentKey + ": needs the parent class's name or path as a string");
    return nullptr;
  }
  ClassRecord* parent = ResolveParent(parentEntry->AsString(), problems, fileName);
  if (!parent) return nullptr;

  // "/Data/<folder>/<Name>.<Name>": the class is <Name> in the package "/Data/<folder>/<Name>".
  const std::u16string_view packagePath = objectPath.substr(0, objectPath.find(u'.'));
  const std::u16string_view className = packagePath.substr(packagePath.rfind(u'/') + 1);
  auto definition = std::make_unique<DataClassDefinition>();
  definition->file = fileName;

  const std::vector<PropertyDescriptor*>& members = GetClassReflection(parent)->AllMembers();
  const JsonValue* defaults = root.Find(kDefaultsKey);
  if (defaults && !defaults->IsObject()) {
    problems.push_back(fileName + ": " + kDefaultsKey + ": is not a JSON object");
  } else if (defaults) {
    for (const JsonMember& entry : defaults->Members()) {
      std::string error;
      if (CheckDefault(parent, members, entry.key, entry.value, error))
        definition->defaults.emplace_back(entry.key, entry.value);
      else
        problems.push_back(fileName + ": " + kDefaultsKey + ": " + error);
    }
  }
  for (const JsonMember& entry : root.Members()) {
    if (entry.key == kParentKey || entry.key == kDefaultsKey) continue;
    const auto handler = Sections().find(entry.key);
    if (handler == Sections().end()) {
      problems.push_back(fileName + ": " + entry.key + ": unknown section");
      continue;
    }
    if (handler->second->check) {
      std::vector<std::string> sectionProblems;
      handler->second->check(entry.value, sectionProblems);
      for (const std::string& line : sectionProblems) problems.push_back(fileName + ": " + entry.key + ": " + line);
    }
    definition->sections.emplace_back(handler->second.get(), entry.value);
  }

  ClassRecord* cls = MakeDataDefinedClass(parent, NameValue(className), NameValue(packagePath));
  if (!cls) {
    problems.push_back(fileName + ": a class named '" + WideText(className).ToUtf8() + "' exists already");
    return nullptr;
  }
  cls->origin = definition->file.c_str();
  cls->dataDefinition = definition.release();  // kept for the process, like the record
  cls->postConstruct = &ApplyDefinition;
  return cls;
}

}  // namespace

void RegisterDataClassSection(std::string_view sectionName, DataClassSectionHandler handler) {
  Sections()[std::string(sectionName)] = std::make_unique<DataClassSectionHandler>(std::move(handler));
}

ClassRecord* LoadDataClass(std::u16string_view objectPath, std::vector<std::string>* problems) {
  const std::u16string key(objectPath);
  auto found = Loaded().find(key);
  std::filesystem::path file;
  const bool mapped = MapObjectPathToDataFile(objectPath, file);
  // A failed load is remembered for its file only: once the path names another file (the data
  // folder was changed) it is tried again. A class that loaded stays, as its name is taken.
  if (found != Loaded().end() && !found->second.cls && found->second.file != file) {
    Loaded().erase(found);
    found = Loaded().end();
  }
  if (found == Loaded().end()) {
    if (std::find(Loading().begin(), Loading().end(), key) != Loading().end()) {
      const std::string line = "'" + WideText(objectPath).ToUtf8() + "': its parent chain leads back to it";
      LogOnce(line);
      if (problems) problems->push_back(line);
      return nullptr;
    }
    if (Loading().size() >= kMaxClassFileNesting) {
      // Not remembered: from a shallower start the file may load.
      NestingProblem() = NestingLine(objectPath);
      LogOnce(NestingProblem());
      if (problems) problems->push_back(NestingProblem());
      return nullptr;
    }
    Loading().push_back(key);
    LoadedClassFile loaded;
    loaded.cls = LoadClassFile(objectPath, loaded.problems);
    Loading().pop_back();
    loaded.file = file;
    CapFileProblems(loaded.problems, mapped ? file.string() : WideText(objectPath).ToUtf8());
    for (const std::string& line : loaded.problems) LogOnce(line);
    found = Loaded().emplace(key, std::move(loaded)).first;
    if (problems) problems->insert(problems->end(), found->second.problems.begin(), found->second.problems.end());
  }
  return found->second.cls;
}

bool CheckDataMemberValue(const ClassRecord* cls, const std::string& name, const JsonValue& value, std::string& error) {
  return CheckDefault(cls, GetClassReflection(const_cast<ClassRecord*>(cls))->AllMembers(), name, value, error);
}

std::vector<std::string> CheckDataClassFile(std::u16string_view objectPath) {
  LoadDataClass(objectPath);
  return Loaded()[std::u16string(objectPath)].problems;
}
