#pragma once
// ClassRecord: the runtime's record of one class of objects.
//
// Native classes get theirs from the GW_CLASS getter (ObjectBase.h), built on first request and
// kept for the process. Data-defined classes get one at run time from MakeDataDefinedClass: its
// super is a loaded or native class and its objects are built by the nearest native class's
// construction callback. The chain record gives the constant-time class test: the chain array
// holds, for depth 0 up to the class's own depth, the chain record of its ancestor at that depth;
// the address of a class's chain record is its identity in every chain. Records are never freed.
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"

class ObjectBase;
struct ClassRecord;
struct ObjectConstructionRecord;
struct ClassReflection;  // owned and filled by the reflection layer

struct ClassChainRecord {
  const ClassChainRecord* const* chainArray = nullptr;  // depth + 1 entries
  int32_t chainDepth = 0;                               // 0 for the root class
};

// Placement-constructs the native C++ type in record.memory (zero-filled, the class's size).
using ConstructInPlaceCallback = void (*)(const ObjectConstructionRecord& record);
// Runs after construction for every data-defined class on the object's chain, root side first.
using PostConstructCallback = void (*)(ObjectBase* object, const ClassRecord* dataClass);
// Fills the class's reflection (members, functions, events); set by GW_DESCRIBE_CLASS.
using ClassDescribeFunction = void (*)(ClassReflection& reflection);

struct ClassRecord {
  ClassChainRecord chain;  // first member: the chain record's address is the class identity
  ClassRecord* superClass = nullptr;
  NameValue name;
  NameValue package;
  uint32_t instanceSize = 0;
  uint32_t alignment = 0;
  uint32_t classFlags = 0;  // kept for the reflection layer and the game; the runtime reads none
  ConstructInPlaceCallback constructInPlace = nullptr;  // null for abstract classes
  // Data-defined classes only: the loader's hook and its definition of the class.
  PostConstructCallback postConstruct = nullptr;
  void* dataDefinition = nullptr;
  struct ClassReflection* reflection = nullptr;
  // The class's own Describe function (null when it reflects nothing) and where it was written.
  ClassDescribeFunction describe = nullptr;
  const char* describeOrigin = "";
  // Where the class was registered: the source file of its GW_CLASS, or a data class's file.
  const char* origin = "";
  int32_t uniqueNameCounter = 0;  // the last N given to an unnamed object "<Name>_<N>"

  bool IsDataDefined() const { return dataDefined_; }
  // The nearest native class on the chain (the class itself when native).
  const ClassRecord* GetNativeClass() const;
  bool IsAbstract() const { return constructInPlace == nullptr; }

 private:
  friend ClassRecord* MakeNativeClassRecord(std::string_view, ClassRecord*, uint32_t, uint32_t, uint32_t,
                                            ConstructInPlaceCallback);
  friend ClassRecord* MakeDataDefinedClass(ClassRecord*, NameValue, NameValue);
  friend ObjectBase* GetClassDefaultObject(ClassRecord*);
  friend class ObjectTable;

  void BuildChain();

  std::vector<const ClassChainRecord*> chainStorage_;
  bool dataDefined_ = false;
  bool makingDefaultObject_ = false;
  WeakObjectRef defaultObject_;
};

// Whether the class K is the class C or derives from it: constant time, two loads and two
// comparisons, no walk. Null on either side gives false.
inline bool ClassRecordChainTest(const ClassRecord* K, const ClassRecord* C) {
  if (!K || !C) return false;
  const int32_t depth = C->chain.chainDepth;
  return depth <= K->chain.chainDepth && K->chain.chainArray[depth] == &C->chain;
}

// The class test of an object: its class is C or derives from C. A null object gives false.
// (A template so that this header needs no ObjectBase; any object pointer deduces.)
template <class ObjectType>
inline bool ClassChainTest(const ObjectType* object, const ClassRecord* C) {
  return object && ClassRecordChainTest(object->GetClass(), C);
}

// Whether the class K, found at run time, derives from C (or is C), by its super-class links.
inline bool ClassDerivesFrom(const ClassRecord* K, const ClassRecord* C) {
  if (!C) return false;
  for (; K; K = K->superClass)
    if (K == C) return true;
  return false;
}

// Builds the record of a native class (used by GW_CLASS; the record is kept for the process).
ClassRecord* MakeNativeClassRecord(std::string_view name, ClassRecord* superClass, uint32_t size,
                                   uint32_t alignment, uint32_t classFlags, ConstructInPlaceCallback construct);

// Registers a native class's getter by name before main; the record is built on first request.
// origin is the registering source file (GW_CLASS passes __FILE__). Two native classes of one
// name would make name lookups and loads reach the wrong layout: a failed check in every build,
// naming both origins.
bool RegisterNativeClass(const char* name, ClassRecord* (*getter)(), const char* origin = "");

// Ties a Describe function to the class record the getter answers (GW_DESCRIBE_CLASS, before
// main). A second, different Describe for one class is a failed check naming both files.
bool AttachClassDescribe(ClassRecord* (*getter)(), ClassDescribeFunction describe, const char* origin);

// Makes a class at run time whose super is superClass; its objects are constructed by the native
// parent's callback, then the postConstruct hooks of the data-defined classes on the chain run.
// Null when superClass is null, the name is none, or a class of that name is already known.
ClassRecord* MakeDataDefinedClass(ClassRecord* superClass, NameValue name, NameValue package = NameValue());

// Finds a class (native or data-defined) by its name, ignoring case. Null when unknown.
ClassRecord* FindClassByName(NameValue name);
ClassRecord* FindClassByName(std::u16string_view name);  // never interns the text
