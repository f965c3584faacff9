#pragma once
// WeakObjectRef: an 8-byte weak reference to an object {slot index, serial number} in the object
// table. It resolves while the object lives and to null once the object has been freed, and a
// slot reused by a later object never resolves for it, because every entry into the table takes
// a new serial. The empty reference is {-1, 0}. Game thread only, like the object table.
#include <cstdint>

#include "runtime/object/ObjectTable.h"

class ObjectBase;

struct WeakObjectRef {
  int32_t slotIndex = -1;
  int32_t serial = 0;

  WeakObjectRef() = default;
  explicit WeakObjectRef(const ObjectBase* object) { Set(object); }

  // Fills the reference from an object; null (or an object not in the table) empties it.
  void Set(const ObjectBase* object);
  void Reset() { slotIndex = -1; serial = 0; }

  // The object while it lives and is not marked for destruction; else null.
  ObjectBase* Get() const { return ObjectTable::Get().Resolve(slotIndex, serial, false); }
  // The same, but an object marked for destruction and not yet freed still resolves.
  ObjectBase* GetEvenIfDestroying() const { return ObjectTable::Get().Resolve(slotIndex, serial, true); }
  template <class T>
  T* GetAs() const;  // Get() with the class test against T (ObjectBase.h)

  // Resolves (live only, or including objects being destroyed).
  bool IsValid(bool includeDestroying = false) const {
    return ObjectTable::Get().Resolve(slotIndex, serial, includeDestroying) != nullptr;
  }
  // Was set from an object that no longer resolves (live only, or including being destroyed).
  bool IsStale(bool includeDestroying = false) const { return serial != 0 && !IsValid(includeDestroying); }
  bool IsEmpty() const { return serial == 0; }

  // Equal when they name the same table entry (slot and serial). Two references to different
  // objects that have both gone stay unequal, so a list can still find its own stale entry.
  friend bool operator==(const WeakObjectRef& a, const WeakObjectRef& b) {
    return a.slotIndex == b.slotIndex && a.serial == b.serial;
  }
  friend bool operator!=(const WeakObjectRef& a, const WeakObjectRef& b) { return !(a == b); }
};

static_assert(sizeof(WeakObjectRef) == 8);
