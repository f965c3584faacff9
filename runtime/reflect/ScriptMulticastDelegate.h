#pragma once
// ScriptMulticastDelegate: a list of ScriptDelegates raised together, 16 bytes. Broadcasting
// raises every bound entry, last added first, with the one parameter block.
#include "core/DynamicArray.h"
#include "runtime/reflect/ScriptDelegate.h"

struct ScriptMulticastDelegate {
  DynamicArray<ScriptDelegate> bindings;

  // Adds the binding unless an equal one is there.
  void AddUnique(const ScriptDelegate& binding);
  void Remove(const ScriptDelegate& binding);
  void Broadcast(void* parameters) const;
  bool IsEmpty() const { return bindings.IsEmpty(); }
};

static_assert(sizeof(ScriptMulticastDelegate) == 16);
