#pragma once
// ObjectConstructionRecord: what CreateObject publishes for the constructors of the object it is
// building. ObjectBase's constructor takes the object's identity from it; constructors of derived
// classes may read it (GetCurrentConstructionRecord) and add default sub-object class overrides
// before the sub-objects are made. Records nest: a constructor that creates another object
// publishes that object's record until its construction returns. One chain per thread.
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/object/NameValue.h"

class ObjectBase;
struct ClassRecord;

struct ObjectConstructionRecord {
  void* memory = nullptr;  // zero-filled, the class's instance size
  ClassRecord* objectClass = nullptr;
  ObjectBase* owner = nullptr;
  NameValue name;
  uint32_t flags = 0;
  // Set by ObjectBase's constructor: the object being built (the owner of its default sub-objects).
  ObjectBase* constructed = nullptr;
  // Default sub-object name -> the class to make in place of the one its constructor asks for.
  std::vector<std::pair<NameValue, ClassRecord*>> subobjectClassOverrides;

  // The class to use for the named sub-object: the override when one is listed and derives from
  // the requested class, else the requested class.
  ClassRecord* ResolveSubobjectClass(NameValue subobjectName, ClassRecord* requested) const;
};

// The record of the innermost construction under way on this thread, or null.
ObjectConstructionRecord* GetCurrentConstructionRecord();
