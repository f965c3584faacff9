/*
 * Decides whether a value described by one descriptor may be stored where another describes, and
 * gives the kinds printable names. Kind, element size and element count are compared first; after
 * that, a kind with a type behind it compares that type too. Arrays and maps send their inner
 * descriptors back through the same test, so nested containers are followed down to their
 * innermost elements.
 */
#include "runtime/reflect/ValueTypeMatch.h"

#include "runtime/object/ClassRecord.h"
#include "runtime/reflect/ArrayPropertyDescriptor.h"
#include "runtime/reflect/BytePropertyDescriptor.h"
#include "runtime/reflect/ClassRefPropertyDescriptor.h"
#include "runtime/reflect/DelegatePropertyDescriptor.h"
#include "runtime/reflect/EnumPropertyDescriptor.h"
#include "runtime/reflect/LazyClassRefPropertyDescriptor.h"
#include "runtime/reflect/LazyObjectRefPropertyDescriptor.h"
#include "runtime/reflect/MapPropertyDescriptor.h"
#include "runtime/reflect/MulticastEventPropertyDescriptor.h"
#include "runtime/reflect/ObjectRefPropertyDescriptor.h"
#include "runtime/reflect/StructPropertyDescriptor.h"

namespace {

// Equal pointers settle it at once, which also makes two null inner descriptors fit each other.
// One null against a real descriptor does not fit. Two different descriptors get the full test,
// with a kept as the receiving side.
bool SameInner(const PropertyDescriptor* a, const PropertyDescriptor* b) {
  return a == b || (a && b && ValueTypeFits(*a, *b));
}

}  // namespace

bool ValueTypeFits(const PropertyDescriptor& a, const PropertyDescriptor& b) {
  // The casts below rely on this line: the switch looks at a's kind alone, and b may be cast the
  // same way only because both kinds are equal here.
  if (a.Kind() != b.Kind() || a.elementSize != b.elementSize || a.elementCount != b.elementCount) return false;
  switch (a.Kind()) {
    case PropertyKind::Byte:
      return static_cast<const BytePropertyDescriptor&>(a).enumeration ==
             static_cast<const BytePropertyDescriptor&>(b).enumeration;
    case PropertyKind::Enum:
      return static_cast<const EnumPropertyDescriptor&>(a).enumeration ==
             static_cast<const EnumPropertyDescriptor&>(b).enumeration;
    case PropertyKind::Struct:
      return static_cast<const StructPropertyDescriptor&>(a).structType ==
             static_cast<const StructPropertyDescriptor&>(b).structType;
    case PropertyKind::ObjectRef:
    case PropertyKind::WeakObjectRef:
      // The arguments are swapped on purpose: the class of the argument b must derive from the
      // class of the parameter a. A member for a base class thus takes a pointer to a derived one,
      // but not the reverse.
      return ClassDerivesFrom(static_cast<const ObjectRefPropertyDescriptor&>(b).referencedClass,
                              static_cast<const ObjectRefPropertyDescriptor&>(a).referencedClass);
    case PropertyKind::ClassRef:
      return static_cast<const ClassRefPropertyDescriptor&>(a).requiredBase ==
             static_cast<const ClassRefPropertyDescriptor&>(b).requiredBase;
    case PropertyKind::LazyObjectRef:
      return static_cast<const LazyObjectRefPropertyDescriptor&>(a).referencedClass ==
             static_cast<const LazyObjectRefPropertyDescriptor&>(b).referencedClass;
    case PropertyKind::LazyClassRef:
      return static_cast<const LazyClassRefPropertyDescriptor&>(a).requiredBase ==
             static_cast<const LazyClassRefPropertyDescriptor&>(b).requiredBase;
    case PropertyKind::Delegate:
      return static_cast<const DelegatePropertyDescriptor&>(a).signature ==
             static_cast<const DelegatePropertyDescriptor&>(b).signature;
    case PropertyKind::MulticastEvent:
      return static_cast<const MulticastEventPropertyDescriptor&>(a).signature ==
             static_cast<const MulticastEventPropertyDescriptor&>(b).signature;
    case PropertyKind::Array:
      return SameInner(static_cast<const ArrayPropertyDescriptor&>(a).Inner(),
                       static_cast<const ArrayPropertyDescriptor&>(b).Inner());
    case PropertyKind::Map: {
      const auto& ma = static_cast<const MapPropertyDescriptor&>(a);
      const auto& mb = static_cast<const MapPropertyDescriptor&>(b);
      return SameInner(ma.Key(), mb.Key()) && SameInner(ma.Value(), mb.Value());
    }
    default:
      return true;  // the kind and size say it all
  }
}

const char* PropertyKindName(PropertyKind kind) {
  // The kind's number is the index, so the names must stand in the order of the enumeration's
  // values. With 24 names, index 23 gives "WeakObjectRef" and 24 or more gives "Unknown" instead
  // of reading past the table.
  static const char* const names[] = {"Bool",      "Byte",   "Int8",  "Int16",   "UInt16",   "Int32",
                                      "UInt32",    "Int64",  "UInt64", "Float",  "Enum",     "Name",
                                      "Text",      "DisplayText", "Array", "Map", "Struct", "ObjectRef",
                                      "ClassRef",  "LazyObjectRef", "LazyClassRef", "Delegate", "MulticastEvent",
                                      "WeakObjectRef"};
  const auto index = static_cast<size_t>(kind);
  return index < sizeof names / sizeof names[0] ? names[index] : "Unknown";
}
