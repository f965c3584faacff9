#pragma once
// ObjectSharedEntry: an object with a shared value that travels with it, kept in lists that hold
// each object once.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/SharedHolder.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"

struct ObjectSharedEntry {
  WeakObjectPtr<ObjectBase> Object;
  SharedHolder<void> Value;  // not thread-safe: game thread only
};

// The index of the entry for entry.Object (the same table entry: an object made later in the slot
// of a gone one is another object); when there is none, a copy of entry (one more holder
// of its value) is appended and its index answered. A listed object keeps its first value.
int32_t AddUniqueByObject(DynamicArray<ObjectSharedEntry>& entries, const ObjectSharedEntry& entry);
