#pragma once
// LazyObjectReference: a weak reference with the path of its object, resolved on demand: the
// weak part first, then a search by path (only when ObjectSearchSerial changed since the last
// recorded search), then a synchronous load. 32 bytes {weak, tag, reserved word, path}.
#include <cstdint>

#include "runtime/object/ObjectPathValue.h"
#include "runtime/object/WeakObjectRef.h"

struct ClassRecord;

struct LazyObjectReference {
  WeakObjectRef weak;
  int32_t tag = 0;  // ObjectSearchSerial at the last recorded search; 0 = never searched
  int32_t reserved = 0;
  ObjectPathValue path;

  LazyObjectReference() = default;
  explicit LazyObjectReference(const WideText& objectPath) { path.path = objectPath; }
  // Points at the object: its weak reference and its path.
  void SetObject(const ObjectBase* object);
  bool IsNull() const { return weak.IsEmpty() && path.IsEmpty(); }
};

static_assert(sizeof(LazyObjectReference) == 32);

// Resolves the reference, updating its weak part and tag in place; null when the object can be
// neither found nor loaded.
ObjectBase* ResolveLazyObjectReference(LazyObjectReference& reference);

// The first two steps of the resolution only: the weak part, then the search by path (when the
// serial moved); never loads.
ObjectBase* ResolveLazyObjectReferenceWithoutLoad(LazyObjectReference& reference);

// The class a lazy class reference names: a class known by the path's short name, else the
// class the path loads (a data-defined class). Null when neither gives a class.
ClassRecord* ResolveLazyClassReference(LazyObjectReference& reference);

// A lazy reference naming a class (the same 32 bytes; reflected as a lazy class reference).
struct LazyClassReference : LazyObjectReference {
  using LazyObjectReference::LazyObjectReference;
};

static_assert(sizeof(LazyClassReference) == 32);
