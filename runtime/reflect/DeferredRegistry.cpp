#include "runtime/reflect/DeferredRegistry.h"

#include <mutex>
#include <vector>

#include "runtime/reflect/EnumDescriptor.h"
#include "runtime/reflect/StructDescriptor.h"

namespace {

struct ClassEntry {
  ClassInfoGetter getter;
  ClassDescribeFunction describe;
  NameValue name;
};
struct StructEntry {
  StructGetter getter;
  NameValue name;
};
struct EnumEntryRecord {
  EnumGetter getter;
  NameValue name;
};

struct Registry {
  std::mutex lock;
  std::vector<ClassEntry> classes;
  std::vector<StructEntry> structs;
  std::vector<EnumEntryRecord> enums;
  NameMap nameMap;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void DeferredRegistry::AddClass(ClassInfoGetter getter, ClassDescribeFunction describe, NameValue typeName, bool) {
  Registry& r = GetRegistry();
  std::lock_guard guard(r.lock);
  r.classes.push_back({getter, describe, typeName});
}

void DeferredRegistry::AddEnum(EnumGetter getter, NameValue typeName, bool) {
  Registry& r = GetRegistry();
  std::lock_guard guard(r.lock);
  r.enums.push_back({getter, typeName});
}

void DeferredRegistry::AddStruct(StructGetter getter, NameValue typeName, bool) {
  Registry& r = GetRegistry();
  std::lock_guard guard(r.lock);
  r.structs.push_back({getter, typeName});
}

NameMap& DeferredRegistry::GetNameMap() { return GetRegistry().nameMap; }

ClassDescribeFunction DeferredRegistry::FindClassDescribe(NameValue className) {
  Registry& r = GetRegistry();
  std::lock_guard guard(r.lock);
  for (const ClassEntry& entry : r.classes) {
    if (entry.name == className) return entry.describe;
  }
  return nullptr;
}

const StructDescriptor* DeferredRegistry::FindStruct(NameValue typeName) {
  StructGetter getter = nullptr;
  {
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    for (const StructEntry& entry : r.structs) {
      if (entry.name == typeName) getter = entry.getter;
    }
  }
  return getter ? getter() : nullptr;  // built outside the lock: a build may look up other structs
}

const EnumDescriptor* DeferredRegistry::FindEnum(NameValue typeName) {
  EnumGetter getter = nullptr;
  {
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    for (const EnumEntryRecord& entry : r.enums) {
      if (entry.name == typeName) getter = entry.getter;
    }
  }
  return getter ? getter() : nullptr;
}

namespace {

void AddNamePair(bool dynamic, const char16_t* secondName, const char16_t* typeName) {
  if (!dynamic) return;
  DeferredRegistry::GetNameMap().FindOrAdd({NameValue(secondName), NameValue(typeName)});
}

}  // namespace

DeferredClassRecord& RegisterDeferredClassInfo(DeferredClassRecord& record, ClassInfoGetter getter,
                                               ClassDescribeFunction describe, const char16_t* typeName, bool dynamic,
                                               const char16_t* secondName) {
  AddNamePair(dynamic, secondName, typeName);
  DeferredRegistry::AddClass(getter, describe, NameValue(typeName), dynamic);
  return record;
}

void RegisterDeferredStructInfo(StructGetter getter, const char16_t* typeName, bool dynamic, const char16_t* secondName) {
  AddNamePair(dynamic, secondName, typeName);
  DeferredRegistry::AddStruct(getter, NameValue(typeName), dynamic);
}

void RegisterDeferredEnumInfo(EnumGetter getter, const char16_t* typeName, bool dynamic, const char16_t* secondName) {
  AddNamePair(dynamic, secondName, typeName);
  DeferredRegistry::AddEnum(getter, NameValue(typeName), dynamic);
}

const StructDescriptor* FindStructByName(const char* structName) {
  const std::string_view narrow(structName ? structName : "");
  const NameValue key = NameValue::FindExisting(std::u16string(narrow.begin(), narrow.end()));
  return key.IsNone() ? nullptr : DeferredRegistry::FindStruct(key);
}
