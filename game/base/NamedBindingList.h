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
#include "runtime/reflect/ScriptDelegate.h"
#include "runtime/reflect/ScriptMulticastDelegate.h"

class ObjectBase;

// One handler: the ScriptDelegate record {weak object, function name}; the none name marks an
// unbound entry.
using NamedBinding = ScriptDelegate;

// Neither fired nor kept: no name, or the object does not resolve even while being destroyed.
bool IsStaleBinding(const NamedBinding& entry);
// Same name and the same object reference (slot and serial): two entries whose objects have both
// gone are not the same.
bool SameNamedBinding(const NamedBinding& a, const NamedBinding& b);

// The list has the layout of the reflection runtime's multicast event member, which is how a
// reflected class describes it (NamedBindingListReflection.h).
struct NamedBindingList : private ScriptMulticastDelegate {
  DynamicArray<NamedBinding>& Entries() { return bindings; }
  const DynamicArray<NamedBinding>& Entries() const { return bindings; }
  int32_t Num() const { return bindings.Num(); }

  // Removes every stale entry.
  void Compact();
  // Removes every entry bound to object (live) and every stale entry; a null object removes
  // only the stale ones.
  void RemoveObject(const ObjectBase* object);
  // Removes entry index: the last entry takes its place. The storage is kept (our choice: the
  // lists stay small, so shrinking after a removal would only churn the allocator).
  void RemoveEntryAt(int32_t index);
  // The index of the first entry that is the same binding, or -1.
  int32_t FindEntry(const NamedBinding& binding) const;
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
