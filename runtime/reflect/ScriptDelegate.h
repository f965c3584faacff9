#pragma once
// ScriptDelegate: a function bound by name on an object held weakly, 16 bytes {object, function
// name}. Executing it raises the function through the object's process-event operation; a gone
// object or a missing function does nothing.
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"

struct ScriptDelegate {
  WeakObjectRef object;
  NameValue functionName;

  bool IsBound() const { return !functionName.IsNone() && object.Get() != nullptr; }
  // Runs the function with the parameter block; false when nothing ran.
  bool Execute(void* parameters) const;

  friend bool operator==(const ScriptDelegate& a, const ScriptDelegate& b) {
    return a.object.slotIndex == b.object.slotIndex && a.object.serial == b.object.serial &&
           a.functionName == b.functionName;
  }
};

static_assert(sizeof(ScriptDelegate) == 16);
