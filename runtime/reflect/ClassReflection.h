#pragma once
// ClassReflection: what the reflection layer knows of one class: its reflected members (the
// children), its script-callable functions and events (a singly linked list, newest first, and
// a name map), the interfaces it implements and its native type record. A class's reflection is
// built on first request from its Describe function; the members of the whole class chain,
// root class first, are gathered when it is finished.
#include <vector>

#include "core/DynamicArray.h"
#include "core/EightByteKeyMap.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/reflect/FunctionDescriptor.h"
#include "runtime/reflect/ImplementedInterfaceEntry.h"
#include "runtime/reflect/PropertyOwner.h"

class ObjectBase;

struct ClassReflection : public PropertyOwner {
  explicit ClassReflection(ClassRecord* record) : cls(record) {}
  ~ClassReflection() override;

  ClassRecord* cls;
  FunctionDescriptor* firstFunction = nullptr;
  EightByteKeyMap<NameValue, FunctionDescriptor*> functionsByName;
  DynamicArray<ImplementedInterfaceEntry> interfaces;
  const void* nativeTypeRecord = nullptr;

  // A new function descriptor owned by this class (not yet linked into the lists).
  FunctionDescriptor* MakeFunction(NameValue name);
  // Makes function the first child function; answers the previous first.
  FunctionDescriptor* AddChildFunction(FunctionDescriptor* function);
  // name -> function in the name map, replacing an earlier function of that name.
  void AddFunctionToNameMap(NameValue name, FunctionDescriptor* function);
  void SetNativeTypeRecord(const void* record) { nativeTypeRecord = record; }
  void AddImplementedInterface(const ImplementedInterfaceEntry& entry) { interfaces.Add(entry); }

  // This class's own function of that name, or null.
  FunctionDescriptor* FindOwnFunction(NameValue name) const;
  // The members of the class chain, root first (after Finish).
  const std::vector<PropertyDescriptor*>& AllMembers() const { return allMembers_; }
  PropertyDescriptor* FindMember(const char* memberName) const;
  void Finish();

 private:
  std::vector<FunctionDescriptor*> functions_;  // owned: made by MakeFunction, deleted with the reflection
  std::vector<PropertyDescriptor*> allMembers_;
};

// Compatibility name of the class descriptor operations.
using ClassDescriptor = ClassReflection;

// A failed check when two of the members (a type's whole chain) share a name: loads and data
// files find members by name, so the second would silently take the first one's values.
void CheckDistinctMemberNames(const std::vector<PropertyDescriptor*>& members, const char* typeName, const char* origin);

// The class's reflection, built on first request (its super classes' first). A class without a
// Describe function (a data-defined class, a class that reflects nothing) gets an empty one.
ClassReflection* GetClassReflection(ClassRecord* cls);

// The function of that name on the class or its nearest ancestor that has one; null if none.
FunctionDescriptor* FindFunctionByName(ClassRecord* cls, NameValue name);
FunctionDescriptor* FindFunctionByName(const ObjectBase* object, NameValue name);
