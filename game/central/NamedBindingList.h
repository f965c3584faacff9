#pragma once
// NamedBindingList: a multicast event whose handlers are (weak object, function name) pairs,
// fired by name through the object's process-event operation. Entries hold no strong reference:
// an entry whose object is gone (or whose name is empty) is stale and is dropped lazily by
// broadcasts, adds and removals by object; an entry whose object is being destroyed, or whose
// class has no function of that name, is dormant: kept and skipped. Removal moves the last entry
// into the freed slot, so list order is not kept across removals. Game thread only.
#include <cstdint>
#include <string_view>

#include "core/DynamicArray.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"

class ObjectBase;

struct NamedBinding {
  WeakObjectRef object;
  NameValue functionName;  // the none name marks an unbound entry

  // Neither fired nor kept: no name, or the object does not resolve even while being destroyed.
  bool IsStale() const { return functionName.IsNone() || !object.IsValid(true); }
  // Fired: a live object whose class has a function of the name.
  bool IsBound() const;

  // Same name, and the same object or two objects that no longer resolve.
  friend bool operator==(const NamedBinding& a, const NamedBinding& b) {
    return a.object == b.object && a.functionName == b.functionName;
  }
};

static_assert(sizeof(NamedBinding) == 16);

struct NamedBindingList {
  DynamicArray<NamedBinding> entries;

  int32_t Num() const { return entries.Num(); }

  // Removes every stale entry.
  void Compact();
  // Removes every entry bound to object (live) and every stale entry; a null object removes
  // only the stale ones.
  void RemoveObject(const ObjectBase* object);
  // Removes entry index: the last entry takes its place. The storage is kept (our choice: the
  // lists stay small, so shrinking after a removal would only churn the allocator).
  void RemoveEntryAt(int32_t index);
};

static_assert(sizeof(NamedBindingList) == 16);

// Fires every bound handler once, in list order, with the one parameter block, from a snapshot
// taken at the start (up to four entries in place, no allocation): handlers added meanwhile wait
// for the next broadcast. Stale entries met on the way are removed from the live list by value.
void BroadcastNamedBindings(NamedBindingList& list, void* parameters);

// Appends (object, functionName) unless an equal entry is there, then compacts the list. A null
// object makes an entry with the empty reference (stale at once). The handler is named, not stored.
void AddUniqueDynamicBinding(NamedBindingList& list, const ObjectBase* object, NameValue functionName);

// The handler name of a qualified function name: the text after the last "::" (the whole text
// when it has none), as a name (find or add).
NameValue HandlerNameOf(std::u16string_view qualifiedName);
