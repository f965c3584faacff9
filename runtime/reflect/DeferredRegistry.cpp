/*
 * Keeps two lists, structs and enumerations, that pair a type name with the function that returns
 * its descriptor. Registering only appends to a list under the lock. A lookup picks the getter by
 * name and calls it, so descriptors are built when first wanted rather than at registration.
 */
#include "runtime/reflect/DeferredRegistry.h"

#include <mutex>
#include <vector>

#include "runtime/reflect/EnumDescriptor.h"
#include "runtime/reflect/StructDescriptor.h"

namespace {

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
  std::vector<StructEntry> structs;
  std::vector<EnumEntryRecord> enums;
};

Registry& GetRegistry() {
  // Constructed on first use, so static initialisers in other source files can register whatever
  // order they run in.
  static Registry registry;
  return registry;
}

}  // namespace

void DeferredRegistry::AddEnum(EnumGetter getter, NameValue typeName) {
  Registry& r = GetRegistry();
  std::lock_guard guard(r.lock);
  r.enums.push_back({getter, typeName});
}

void DeferredRegistry::AddStruct(StructGetter getter, NameValue typeName) {
  Registry& r = GetRegistry();
  std::lock_guard guard(r.lock);
  r.structs.push_back({getter, typeName});
}

// The getter registered last under the name, called outside the lock: a build may look up others.
template <class Entry>
auto FindRegistered(std::vector<Entry> Registry::*list, NameValue typeName) {
  decltype(Entry::getter) getter = nullptr;
  {
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    for (const Entry& entry : r.*list) {
      // The loop runs on after a match, so a later entry of the same name replaces an earlier one.
      if (entry.name == typeName) getter = entry.getter;
    }
  }
  // The mutex is not recursive: a getter that looked up another type while it was held would lock
  // it twice.
  return getter ? getter() : nullptr;
}

const StructDescriptor* DeferredRegistry::FindStruct(NameValue typeName) {
  return FindRegistered(&Registry::structs, typeName);
}

const EnumDescriptor* DeferredRegistry::FindEnum(NameValue typeName) {
  return FindRegistered(&Registry::enums, typeName);
}

const StructDescriptor* FindStructByName(const char* structName) {
  const std::string_view narrow(structName ? structName : "");
  const NameValue key = NameValue::FindExisting(std::u16string(narrow.begin(), narrow.end()));
  // A name that was never created cannot have been registered, so the search is skipped.
  return key.IsNone() ? nullptr : DeferredRegistry::FindStruct(key);
}
