#pragma once
// ObjectValueList: (value, object) pairs inside a settings block that the runtime reads; at most
// one pair per object is made by Set, and pairs keep their order of addition. The objects are
// not owned: whoever adds one removes it before it goes.
#include "core/DynamicArray.h"

class ObjectBase;

struct ObjectValuePair {
  float value = 0.0f;
  ObjectBase* object = nullptr;

  bool operator==(const ObjectValuePair&) const = default;
};

// An object seen through one of its interfaces; only the object part is used here.
struct InterfaceReference {
  ObjectBase* object = nullptr;
  void* interface = nullptr;
};

struct ObjectValueList {
  DynamicArray<ObjectValuePair> pairs;

  // Sets the value of the object's pair, appending one when it has none; a null object does nothing.
  void Set(const InterfaceReference& reference, float value);
  // Removes every pair of the object, keeping the others in order; a null object does nothing.
  void Remove(const InterfaceReference& reference);
};
