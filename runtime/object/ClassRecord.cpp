/*
 * Builds class records and keeps one locked table from class name to class. Native classes enter
 * the table as getters, which a lookup calls to obtain the record, while data-defined classes
 * enter with a finished record. Both kinds take their ancestor chain from their super's, so the
 * super's record must be complete before a class is built on it.
 */
#include "runtime/object/ClassRecord.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "runtime/log/Checks.h"

namespace {

// Package name of every native class: our choice, the runtime reads nothing from it.
constexpr char16_t kNativePackage[] = u"/Script/Native";

struct ClassEntry {
  ClassRecord* (*getter)() = nullptr;  // native classes: built on first request
  ClassRecord* record = nullptr;       // data-defined classes
  const char* origin = "";
};

// Filled before main by static registration and later by data-defined classes; lookups may come
// from any thread, so it is locked. Never destroyed: static objects may look classes up late.
struct ClassRegistry {
  std::mutex mutex;
  std::unordered_map<NameValue, ClassEntry> byName;

  static ClassRegistry& Get() {
    static ClassRegistry* registry = new ClassRegistry();
    return *registry;
  }
};

}  // namespace

void ClassRecord::BuildChain() {
  // Copies the super's chain, root first, then adds this class at the end. With a root, its child
  // and a grandchild, the grandchild holds three entries and has depth 2.
  if (superClass) chainStorage_ = superClass->chainStorage_;
  chainStorage_.push_back(&chain);
  // Taken after push_back, which may move the vector's storage. Growing chainStorage_ later would
  // leave this pointer dangling.
  chain.chainArray = chainStorage_.data();
  chain.chainDepth = static_cast<int32_t>(chainStorage_.size()) - 1;
}

const ClassRecord* ClassRecord::GetNativeClass() const {
  const ClassRecord* cls = this;
  while (cls && cls->dataDefined_) cls = cls->superClass;
  return cls;
}

ClassRecord* MakeNativeClassRecord(std::string_view name, ClassRecord* superClass, uint32_t size,
                                   uint32_t alignment, uint32_t classFlags, ConstructInPlaceCallback construct) {
  auto* record = new ClassRecord();
  record->superClass = superClass;
  record->name = NameValue(name);
  record->package = NameValue(kNativePackage);
  record->instanceSize = size;
  record->alignment = alignment;
  record->classFlags = classFlags;
  record->constructInPlace = construct;
  record->BuildChain();
  return record;
}

bool RegisterNativeClass(const char* name, ClassRecord* (*getter)(), const char* origin) {
  ClassRegistry& registry = ClassRegistry::Get();
  const NameValue key(name);
  // Holds a copy of the earlier origin so that the check can run after the lock is released.
  std::string otherOrigin;
  bool added = false;
  {
    std::lock_guard lock(registry.mutex);
    auto [it, inserted] = registry.byName.try_emplace(key, ClassEntry{getter, nullptr, origin ? origin : ""});
    added = inserted;
    // The same getter registered again just answers false. Only a different getter under the same
    // name goes on to the failing check.
    if (!inserted && it->second.getter != getter) otherOrigin = it->second.origin;
    else if (!inserted) return false;
  }
  GW_CHECK_MSG(added, "two classes are named %s: one registered in %s, the other in %s", name,
               otherOrigin.empty() ? "(unknown)" : otherOrigin.c_str(), origin && *origin ? origin : "(unknown)");
  return true;
}

bool AttachClassDescribe(ClassRecord* (*getter)(), ClassDescribeFunction describe, const char* origin) {
  // The function is stored in the record itself, so the record is requested here instead of
  // waiting for the first lookup.
  ClassRecord* record = getter();
  GW_CHECK_MSG(!record->describe || record->describe == describe, "class %s is described twice: in %s and in %s",
               record->name.ToNarrowString().c_str(), record->describeOrigin, origin);
  record->describe = describe;
  record->describeOrigin = origin;
  return true;
}

ClassRecord* MakeDataDefinedClass(ClassRecord* superClass, NameValue name, NameValue package) {
  if (!superClass || name.IsNone()) return nullptr;
  ClassRegistry& registry = ClassRegistry::Get();
  // Held from the name test through the insertion, so two threads cannot both make a class of one
  // name.
  std::lock_guard lock(registry.mutex);
  if (registry.byName.count(name)) return nullptr;
  auto* record = new ClassRecord();
  record->superClass = superClass;
  record->name = name;
  record->package = package.IsNone() ? superClass->package : package;
  // Size and alignment must match the super's because the same callback constructs the objects. An
  // abstract super passes on its null callback, which makes this class abstract too.
  record->instanceSize = superClass->instanceSize;
  record->alignment = superClass->alignment;
  record->constructInPlace = superClass->constructInPlace;  // the native parent's construction
  record->dataDefined_ = true;
  record->BuildChain();
  registry.byName.emplace(name, ClassEntry{nullptr, record, ""});
  return record;
}

ClassRecord* FindClassByName(NameValue name) {
  if (name.IsNone()) return nullptr;
  ClassRegistry& registry = ClassRegistry::Get();
  ClassEntry entry;
  {
    std::lock_guard lock(registry.mutex);
    auto it = registry.byName.find(name);
    if (it == registry.byName.end()) return nullptr;
    entry = it->second;
  }
  // The getter builds its super classes' records too, which must not happen under the lock.
  return entry.record ? entry.record : entry.getter();
}

// A text that was never interned becomes the none name, which the other overload answers with
// null.
ClassRecord* FindClassByName(std::u16string_view name) { return FindClassByName(NameValue::FindExisting(name)); }
