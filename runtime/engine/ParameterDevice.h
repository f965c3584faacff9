#pragma once
// ParameterDevice: the engine's device of named float parameters (its elements are objects with
// a float value, found by their names). Values only: nothing plays.
#include <vector>

#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

class ParameterObject : public ObjectBase {
  GW_CLASS(ParameterObject, ObjectBase)

 public:
  float Value = 1.0f;
};

struct ParameterDevice {
  // The device's element set, in slot order; elements that are gone are skipped.
  std::vector<WeakObjectRef> Elements;
};
