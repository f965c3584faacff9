/*
 * Makes the descriptors that the ValueDescriber templates ask for. Each is allocated inside its
 * owner under the member's name and then constructed in that memory with its offset, its flags and
 * whatever else its kind needs. Arrays and maps come back without element descriptors, which the
 * caller must add to the returned owner; MakeEnum adds and links its number child itself.
 */
#include "runtime/reflect/ValueDescriber.h"

#include "runtime/reflect/ArrayPropertyDescriptor.h"
#include "runtime/reflect/BoolPropertyDescriptor.h"
#include "runtime/reflect/BytePropertyDescriptor.h"
#include "runtime/reflect/ClassRefPropertyDescriptor.h"
#include "runtime/reflect/DelegatePropertyDescriptor.h"
#include "runtime/reflect/DisplayTextPropertyDescriptor.h"
#include "runtime/reflect/EnumPropertyDescriptor.h"
#include "runtime/reflect/FloatPropertyDescriptor.h"
#include "runtime/reflect/Int32PropertyDescriptor.h"
#include "runtime/reflect/LazyClassRefPropertyDescriptor.h"
#include "runtime/reflect/LazyObjectRefPropertyDescriptor.h"
#include "runtime/reflect/MapPropertyDescriptor.h"
#include "runtime/reflect/MulticastEventPropertyDescriptor.h"
#include "runtime/reflect/ObjectRefPropertyDescriptor.h"
#include "runtime/reflect/StructPropertyDescriptor.h"
#include "runtime/reflect/TextPropertyDescriptor.h"
#include "runtime/reflect/UInt32PropertyDescriptor.h"
#include "runtime/reflect/Value8PropertyDescriptor.h"

namespace value_describer {

namespace {

// Serves kinds whose Construct needs nothing beyond offset and flags. Kinds with a further
// argument are written out in MakeSimple.
template <class Kind>
PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
  return Kind::Construct(AllocateDescriptor<Kind>(owner, name), offset, flags);
}

}  // namespace

PropertyDescriptor* MakeSimple(SimpleKind kind, PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
  switch (kind) {
    case SimpleKind::Int8: return Make<Int8PropertyDescriptor>(owner, name, offset, flags);
    case SimpleKind::Int16: return Make<Int16PropertyDescriptor>(owner, name, offset, flags);
    case SimpleKind::UInt16: return Make<UInt16PropertyDescriptor>(owner, name, offset, flags);
    case SimpleKind::Int32: return Make<Int32PropertyDescriptor>(owner, name, offset, flags);
    case SimpleKind::UInt32: return Make<UInt32PropertyDescriptor>(owner, name, offset, flags);
    case SimpleKind::Int64: return Make<Int64PropertyDescriptor>(owner, name, offset, flags);
    case SimpleKind::UInt64: return Make<UInt64PropertyDescriptor>(owner, name, offset, flags);
    case SimpleKind::Float: return Make<FloatPropertyDescriptor>(owner, name, offset, flags);
    case SimpleKind::Bool:
      return BoolPropertyDescriptor::Construct(AllocateDescriptor<BoolPropertyDescriptor>(owner, name), offset, flags);
    // A plain uint8_t has no enumeration, hence the null. MakeEnum builds the same descriptor with
    // one for enumerations of one byte.
    case SimpleKind::Byte:
      return BytePropertyDescriptor::Construct(AllocateDescriptor<BytePropertyDescriptor>(owner, name), offset, flags,
                                               nullptr);
    case SimpleKind::Name: return Make<Value8PropertyDescriptor>(owner, name, offset, flags);
    case SimpleKind::Text: return Make<TextPropertyDescriptor>(owner, name, offset, flags);
    case SimpleKind::DisplayText: return Make<DisplayTextPropertyDescriptor>(owner, name, offset, flags);
    // The kind alone does not name a class, so the reference is described with ObjectBase, the
    // base of the object types handled here. The lazy class case below does the same.
    case SimpleKind::LazyObject:
      return LazyObjectRefPropertyDescriptor::Construct(AllocateDescriptor<LazyObjectRefPropertyDescriptor>(owner, name),
                                                        offset, flags, ObjectBase::StaticClass());
    case SimpleKind::LazyClass:
      return LazyClassRefPropertyDescriptor::Construct(AllocateDescriptor<LazyClassRefPropertyDescriptor>(owner, name),
                                                       offset, flags, ObjectBase::StaticClass());
    // A kind carries nothing that could fill the last argument, so it is null here and for the
    // multicast case.
    case SimpleKind::Delegate:
      return DelegatePropertyDescriptor::Construct(AllocateDescriptor<DelegatePropertyDescriptor>(owner, name), offset,
                                                   flags, nullptr);
    case SimpleKind::MulticastDelegate:
      return MulticastEventPropertyDescriptor::Construct(
          AllocateDescriptor<MulticastEventPropertyDescriptor>(owner, name), offset, flags, nullptr);
  }
  // Every enumerator has a case above, so only a number outside the enumeration gets here. Leaving
  // out a default case lets compilers warn when a new kind has none.
  return nullptr;
}

PropertyDescriptor* MakeEnum(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                             const EnumDescriptor* enumeration, int32_t underlyingSize) {
  // Returns without a child, since the byte descriptor handles the number itself.
  if (underlyingSize == 1) {
    return BytePropertyDescriptor::Construct(AllocateDescriptor<BytePropertyDescriptor>(owner, name), offset, flags,
                                             enumeration);
  }
  auto* e = EnumPropertyDescriptor::Construct(AllocateDescriptor<EnumPropertyDescriptor>(owner, name), offset, flags,
                                              enumeration);
  // The underlying number, signed, of the enumeration's width.
  const SimpleKind number = underlyingSize == 2 ? SimpleKind::Int16 : underlyingSize == 4 ? SimpleKind::Int32 : SimpleKind::Int64;
  // The number describes the same bytes as the enumeration, so it takes the same offset; the
  // member's flags stay on the enum descriptor. Sizes other than 2 and 4 become Int64. Only the
  // size is known here, so an enumeration over uint16_t also gets Int16, through which 40000 reads
  // as -25536.
  MakeSimple(number, e, name, offset, 0);
  // Comes after the child is made, so that linking finds it in place.
  e->Link();
  return e;
}

PropertyDescriptor* MakeClassRef(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                                 ClassRecord* requiredBase) {
  // ValueDescriber<ClassRecord*> passes ObjectBase unless its caller names a narrower base.
  return ClassRefPropertyDescriptor::Construct(AllocateDescriptor<ClassRefPropertyDescriptor>(owner, name), offset, flags,
                                               requiredBase, nullptr);
}

// For a member of type T* the class is T's own, so the descriptor knows the declared class and not
// just ObjectBase.
PropertyDescriptor* MakeObjectRef(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                                  ClassRecord* objectClass) {
  return ObjectRefPropertyDescriptor::Construct(AllocateDescriptor<ObjectRefPropertyDescriptor>(owner, name), offset, flags,
                                                objectClass);
}

// Needs a descriptor of its own because the member holds a WeakObjectRef: the plain object kind
// would take those bytes for a pointer.
PropertyDescriptor* MakeWeakObjectRef(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                                      ClassRecord* objectClass) {
  return WeakObjectRefPropertyDescriptor::Construct(AllocateDescriptor<WeakObjectRefPropertyDescriptor>(owner, name),
                                                    offset, flags, objectClass);
}

PropertyDescriptor* MakeStruct(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                               const StructDescriptor* structure) {
  // The structure cannot be null, as Construct reads its size at once. Its member list is not
  // touched here, so Finish may still be to come.
  return StructPropertyDescriptor::Construct(AllocateDescriptor<StructPropertyDescriptor>(owner, name), offset, flags,
                                             structure);
}

Container MakeArray(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags,
                    const ArrayOperations* operations) {
  auto* array = ArrayPropertyDescriptor::Construct(AllocateDescriptor<ArrayPropertyDescriptor>(owner, name), offset, flags,
                                                   operations);
  // One object in two roles. The conversions to both types are made here, where the full class is
  // known; the templates in the header see just the two results. ValueDescriber<DynamicArray<T>>
  // then adds a single element descriptor at offset 0.
  return {array, array};
}

// Takes the size of the whole map object, which the caller gets from sizeof on the concrete map
// type.
Container MakeMap(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags, int32_t mapSize,
                  const MapOperations* operations) {
  auto* map = MapPropertyDescriptor::Construct(AllocateDescriptor<MapPropertyDescriptor>(owner, name), offset, flags,
                                               mapSize, operations);
  // ValueDescriber<EightByteKeyMap<K, V>> adds two children to this owner, "Key" first and then
  // "Value", both at offset 0 and without flags.
  return {map, map};
}

}  // namespace value_describer
