#pragma once
// The member kind each C++ type is described as, for Describe blocks (Describe.h), the
// parameters of described functions and events, and the arguments of calls by name
// (ProcessEvent.h). The descriptors themselves are made out of line (ValueDescriber.cpp), so
// that a header raising script events needs none of the descriptor classes.
//
// The kind follows from the C++ type: bool and the integer widths, float, enumerations,
// NameValue, WideText, DisplayText, DynamicArray<T>, EightByteKeyMap<K, V>, pointers to
// objects and their WeakObjectPtr<T>, ClassRecord*, LazyObjectReference, LazyClassReference, ScriptDelegate,
// ScriptMulticastDelegate, and any other type as a described struct. Other maps and containers
// add a ValueDescriber of their own (game/central/KeyedMapReflection.h).
#include <cstdint>
#include <type_traits>

#include "core/DynamicArray.h"
#include "core/EightByteKeyMap.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ArrayOperations.h"
#include "runtime/reflect/MapOperations.h"
#include "runtime/reflect/PropertyDescriptor.h"

class DisplayText;
class EnumDescriptor;
class StructDescriptor;
struct ClassRecord;
struct LazyClassReference;
struct LazyObjectReference;
struct ScriptDelegate;
struct ScriptMulticastDelegate;

// The descriptor of the C++ struct T (GW_DESCRIBE_STRUCT) and of the enumeration E (GW_ENUM),
// defined in the source file that describes the type.
template <class T>
const StructDescriptor* StructOf();
template <class E>
const EnumDescriptor* EnumOf();

namespace value_describer {

// The kinds made from the type alone.
enum class SimpleKind : uint8_t {
  Int8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Bool, Byte,
  Name, Text, DisplayText, LazyObject, LazyClass, Delegate, MulticastDelegate,
};

// Each makes one descriptor inside owner (one element; callers set counts).
PropertyDescriptor* MakeSimple(SimpleKind kind, PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags);
// A one-byte enumeration is a byte member with its enum; a wider one an enum member whose one
// child is its signed number of underlyingSize bytes.
PropertyDescriptor* MakeEnum(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                             const EnumDescriptor* enumeration, int32_t underlyingSize);
PropertyDescriptor* MakeClassRef(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                                 ClassRecord* requiredBase);
PropertyDescriptor* MakeObjectRef(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                                  ClassRecord* objectClass);
// A WeakObjectPtr<T> member: saved as the plain pointer is.
PropertyDescriptor* MakeWeakObjectRef(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                                      ClassRecord* objectClass);
PropertyDescriptor* MakeStruct(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                               const StructDescriptor* structure);

// A container's descriptor and the owner its element descriptors go into (the descriptor itself).
struct Container {
  PropertyDescriptor* descriptor;
  PropertyOwner* elements;
};
Container MakeArray(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                    const ArrayOperations* operations);
Container MakeMap(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags, int32_t mapSize,
                  const MapOperations* operations);

}  // namespace value_describer

// Builds the descriptor of a value of C++ type T inside owner (one element; callers set counts).
template <class T, class Enable = void>
struct ValueDescriber {
  // Any other type is a described struct (a link error names the missing GW_DESCRIBE_STRUCT).
  static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
    return value_describer::MakeStruct(owner, name, offset, flags, StructOf<T>());
  }
};

#define GW_SIMPLE_VALUE_DESCRIBER(Type, Kind)                                                        \
  template <>                                                                                        \
  struct ValueDescriber<Type> {                                                                      \
    static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) { \
      return value_describer::MakeSimple(value_describer::SimpleKind::Kind, owner, name, offset, flags); \
    }                                                                                                \
  };
GW_SIMPLE_VALUE_DESCRIBER(int8_t, Int8)
GW_SIMPLE_VALUE_DESCRIBER(int16_t, Int16)
GW_SIMPLE_VALUE_DESCRIBER(uint16_t, UInt16)
GW_SIMPLE_VALUE_DESCRIBER(int32_t, Int32)
GW_SIMPLE_VALUE_DESCRIBER(uint32_t, UInt32)
GW_SIMPLE_VALUE_DESCRIBER(int64_t, Int64)
GW_SIMPLE_VALUE_DESCRIBER(uint64_t, UInt64)
GW_SIMPLE_VALUE_DESCRIBER(float, Float)
GW_SIMPLE_VALUE_DESCRIBER(bool, Bool)
GW_SIMPLE_VALUE_DESCRIBER(uint8_t, Byte)
GW_SIMPLE_VALUE_DESCRIBER(NameValue, Name)
GW_SIMPLE_VALUE_DESCRIBER(WideText, Text)
GW_SIMPLE_VALUE_DESCRIBER(DisplayText, DisplayText)
GW_SIMPLE_VALUE_DESCRIBER(LazyObjectReference, LazyObject)
GW_SIMPLE_VALUE_DESCRIBER(LazyClassReference, LazyClass)
GW_SIMPLE_VALUE_DESCRIBER(ScriptDelegate, Delegate)
GW_SIMPLE_VALUE_DESCRIBER(ScriptMulticastDelegate, MulticastDelegate)
#undef GW_SIMPLE_VALUE_DESCRIBER

template <class E>
struct ValueDescriber<E, std::enable_if_t<std::is_enum_v<E>>> {
  static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
    return value_describer::MakeEnum(owner, name, offset, flags, EnumOf<E>(),
                                     static_cast<int32_t>(sizeof(std::underlying_type_t<E>)));
  }
};
template <>
struct ValueDescriber<ClassRecord*> {
  static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                                  ClassRecord* requiredBase = ObjectBase::StaticClass()) {
    return value_describer::MakeClassRef(owner, name, offset, flags, requiredBase);
  }
};
template <class T>
struct ValueDescriber<T*, std::enable_if_t<std::is_base_of_v<ObjectBase, T>>> {
  static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
    return value_describer::MakeObjectRef(owner, name, offset, flags, T::StaticClass());
  }
};
template <class T>
struct ValueDescriber<WeakObjectPtr<T>> {
  static_assert(sizeof(WeakObjectPtr<T>) == sizeof(WeakObjectRef), "the weak kind reads the member as its WeakObjectRef");
  static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
    return value_describer::MakeWeakObjectRef(owner, name, offset, flags, T::StaticClass());
  }
};
template <class T>
struct ValueDescriber<DynamicArray<T>> {
  static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
    const value_describer::Container array =
        value_describer::MakeArray(owner, name, offset, flags, ArrayOperationsFor<T>());
    ValueDescriber<T>::Make(array.elements, name, 0, 0);
    return array.descriptor;
  }
};
template <class K, class V>
struct ValueDescriber<EightByteKeyMap<K, V>> {
  static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
    using Map = EightByteKeyMap<K, V>;
    const value_describer::Container map = value_describer::MakeMap(owner, name, offset, flags, sizeof(Map),
                                                                     MapOperationsFor<Map>::Get());
    ValueDescriber<K>::Make(map.elements, "Key", 0, 0);
    ValueDescriber<V>::Make(map.elements, "Value", 0, 0);
    return map.descriptor;
  }
};

// Builds a member descriptor for a C++ member type M (a fixed C array sets the element count).
template <class M>
PropertyDescriptor* DescribeValueOfType(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
  if constexpr (std::is_array_v<M>) {
    using Element = std::remove_all_extents_t<M>;
    PropertyDescriptor* d = ValueDescriber<Element>::Make(owner, name, offset, flags);
    d->elementCount = static_cast<int32_t>(sizeof(M) / sizeof(Element));
    return d;
  } else {
    return ValueDescriber<M>::Make(owner, name, offset, flags);
  }
}
