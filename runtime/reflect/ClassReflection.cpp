/*
 * Builds and searches the reflection of classes. GetClassReflection makes it on first request: the
 * describe callbacks add members and functions, then Finish links the members, puts the super
 * class's list before them and checks for duplicate names. The result is kept in the class record,
 * and one recursive lock covers the building. Function lookups climb from a class towards its
 * root, while member lookups search the gathered list.
 */
#include "runtime/reflect/ClassReflection.h"

#include <mutex>
#include <string>

#include "runtime/object/ObjectBase.h"
#include "runtime/log/Checks.h"
#include "runtime/reflect/DescribeMore.h"
#include "runtime/reflect/PropertyDescriptor.h"

ImplementedInterfaceEntry* MakeImplementedInterfaceEntry(ImplementedInterfaceEntry* entry, ClassRecord* interfaceClass,
                                                         int32_t offset, bool implementedInScript) {
  entry->interfaceClass = interfaceClass;
  entry->offset = offset;
  entry->implementedInScript = implementedInScript ? 1 : 0;
  return entry;
}

ClassReflection::~ClassReflection() {
  for (FunctionDescriptor* function : functions_) delete function;
}

FunctionDescriptor* ClassReflection::MakeFunction(NameValue name) {
  functions_.push_back(nullptr);  // the slot first, so that a failed push leaks nothing
  FunctionDescriptor* function = functions_.back() = new FunctionDescriptor();
  function->name = name;
  function->ownerClass = this;
  return function;
}

FunctionDescriptor* ClassReflection::AddChildFunction(FunctionDescriptor* function) {
  FunctionDescriptor* previous = firstFunction;
  // The old head becomes the new function's successor, so a function must be added only once:
  // adding it again would break the chain.
  function->next = previous;
  firstFunction = function;
  return previous;
}

void ClassReflection::AddFunctionToNameMap(NameValue name, FunctionDescriptor* function) {
  functionsByName.Add(name, function);
}

FunctionDescriptor* ClassReflection::FindOwnFunction(NameValue name) const {
  FunctionDescriptor* const* found = functionsByName.Find(name);
  return found ? *found : nullptr;
}

PropertyDescriptor* ClassReflection::FindMember(const char* memberName) const {
  // The list is filled by Finish, so before that no member is found, not even an own one.
  for (PropertyDescriptor* member : allMembers_) {
    if (NamesEqual(member->name, memberName)) return member;
  }
  return nullptr;
}

void ClassReflection::Finish() {
  for (PropertyDescriptor* member : Children()) member->Link();
  allMembers_.clear();
  // Copies the super class's finished list, which already holds its own ancestors' members, so one
  // step up is enough.
  if (cls->superClass) allMembers_ = GetClassReflection(cls->superClass)->AllMembers();
  // One name, one member on the whole chain: loads and data files find members by name, so a
  // second one would silently take the other's values. Likewise for functions and events.
  const std::string className = cls->name.ToNarrowString();
  // Only this class's own functions are compared. A function may therefore reuse an ancestor's
  // name, and FindFunctionByName answers the nearer one.
  for (const FunctionDescriptor* f = firstFunction; f; f = f->next)
    for (const FunctionDescriptor* g = f->next; g; g = g->next)
      GW_CHECK_MSG(!(f->name == g->name), "class %s describes function or event %s twice (%s)", className.c_str(),
                   f->name.ToNarrowString().c_str(), cls->describeOrigin);
  allMembers_.insert(allMembers_.end(), Children().begin(), Children().end());
  CheckDistinctMemberNames(allMembers_, className.c_str(), cls->describeOrigin);
}

void CheckDistinctMemberNames(const std::vector<PropertyDescriptor*>& members, const char* typeName, const char* origin) {
  // Each pair is compared once: three members give (1,0), (2,0) and (2,1).
  for (size_t i = 1; i < members.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      GW_CHECK_MSG(!NamesEqual(members[j]->name, members[i]->name), "%s describes member %s twice (%s)", typeName,
                   members[i]->name, origin && *origin ? origin : "its Describe block");
}

namespace {

std::recursive_mutex& ReflectionLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace

ClassReflection* GetClassReflection(ClassRecord* cls) {
  if (!cls) return nullptr;
  if (cls->reflection) return cls->reflection;
  // Recursive: finishing a class builds its super classes' reflection first.
  std::lock_guard guard(ReflectionLock());
  // Another thread may have finished the build while this one waited for the lock.
  if (cls->reflection) return cls->reflection;
  auto* reflection = new ClassReflection(cls);  // kept for the process, like the class record
  if (cls->describe) cls->describe(*reflection);
  RunMoreClassDescribes(cls, *reflection);
  reflection->Finish();
  // Stored only after Finish. A Describe block must not ask for its own class's reflection, as it
  // would find none yet and start a second build.
  cls->reflection = reflection;
  return reflection;
}

FunctionDescriptor* FindFunctionByName(ClassRecord* cls, NameValue name) {
  for (ClassRecord* c = cls; c; c = c->superClass) {
    // Asking for each class's reflection builds it when needed, so a lookup can trigger describe
    // callbacks.
    if (FunctionDescriptor* function = GetClassReflection(c)->FindOwnFunction(name)) return function;
  }
  return nullptr;
}

FunctionDescriptor* FindFunctionByName(const ObjectBase* object, NameValue name) {
  return object ? FindFunctionByName(object->GetClass(), name) : nullptr;
}
