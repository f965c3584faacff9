#pragma once
#include <cstdint>

// What a PropertyDescriptor describes; lets callers switch without casts.
enum class PropertyKind : uint8_t {
  Bool, Byte, Int8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float,
  Enum, Name, Text, DisplayText, Array, Map, Struct,
  ObjectRef, ClassRef, LazyObjectRef, LazyClassRef, Delegate, MulticastEvent,
  WeakObjectRef,
};

// The whole-number kinds, Byte to UInt64.
constexpr bool IsIntegerPropertyKind(PropertyKind kind) {
  return kind >= PropertyKind::Byte && kind <= PropertyKind::UInt64;
}
