#pragma once
// The shared part of the member kinds, written once:
// - KindDescriptor<Info, Size, Base>: a kind whose element has a fixed size: its identity, the
//   link step, the number its tags carry and the fewest bytes one stored element takes.
// - ValueKindDescriptor<Self, T, Info>: a kind whose member is a C++ value of type T: built with
//   T(), cleared to T(), destroyed with ~T(), copied by assignment and compared with == (a null
//   other is T()). A kind changes one of them by declaring a public static hook of the same name
//   (AssignValue, SameValue, ClearOne).
// - OperationsKindDescriptor<Operations, Info>: a container whose values are built, destroyed and
//   assigned through a table of operations of its concrete C++ type.
// Kinds not listed keep the plain-bytes behaviour of PropertyDescriptor.
#include <cstdint>
#include <new>

#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/reflect/PropertyFlags.h"
#include "runtime/reflect/PropertyOwner.h"
#include "runtime/reflect/PropertyTag.h"
#include "runtime/reflect/StoredTypeNumber.h"

// What a kind is: its kind, the number its tags carry, the flags it adds to its members and the
// fewest bytes one stored element takes.
struct KindInfo {
  PropertyKind kind;
  StoredTypeNumber stored;
  uint64_t kindFlags = 0;
  int32_t minimumStoredSize = 1;
};

template <class T>
T* ValueAt(void* value, int32_t i) {
  return static_cast<T*>(value) + i;
}
template <class T>
const T* ValueAt(const void* value, int32_t i) {
  return static_cast<const T*>(value) + i;
}

template <KindInfo Info, int32_t Size, class Base = PropertyDescriptor>
class KindDescriptor : public Base {
 public:
  uint64_t Link() override {
    this->elementSize = Size;
    return *AddFlags(&this->flags, Info.kindFlags);
  }
  uint64_t StoredType() const override { return static_cast<uint64_t>(Info.stored); }
  int32_t MinimumStoredSize() const override { return Info.minimumStoredSize; }

 protected:
  KindDescriptor() : Base(Info.kind) {}
  explicit KindDescriptor(PropertyKind kind) : Base(kind) {}

  // What every Construct does: the descriptor K built in the allocation, its base with the
  // member's flags plus the kind's own, its element size.
  template <class K>
  static K* Build(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags) {
    auto* self = new (memory.memory) K();
    self->ConstructBase(memory, memberOffset, memberFlags | Info.kindFlags);
    self->elementSize = Size;
    return self;
  }
};

template <class Self, class T, KindInfo Info, class Base = PropertyDescriptor>
class ValueKindDescriptor : public KindDescriptor<Info, static_cast<int32_t>(sizeof(T)), Base> {
 public:
  using ValueType = T;

  void InitializeValue(void* value) const override {
    for (int32_t i = 0; i < this->elementCount; ++i) ::new (ValueAt<T>(value, i)) T();
  }
  void ClearValue(void* value) const override { Self::ClearOne(*static_cast<T*>(value)); }
  void DestroyValue(void* value) const override {
    for (int32_t i = 0; i < this->elementCount; ++i) ValueAt<T>(value, i)->~T();
  }
  void CopyValues(void* dst, const void* src, int32_t count) const override {
    if (dst == src) return;
    for (int32_t i = 0; i < count; ++i) Self::AssignValue(*ValueAt<T>(dst, i), *ValueAt<T>(src, i));
  }
  bool Identical(const void* value, const void* other) const override {
    static const T kDefault{};
    return Self::SameValue(*static_cast<const T*>(value), other ? *static_cast<const T*>(other) : kDefault);
  }

  static void AssignValue(T& to, const T& from) { to = from; }
  static bool SameValue(const T& a, const T& b) { return a == b; }
  static void ClearOne(T& value) { Self::AssignValue(value, T()); }

 protected:
  using KindDescriptor<Info, static_cast<int32_t>(sizeof(T)), Base>::KindDescriptor;
};

// A tag describes one level of a container: the element's type and, for a struct or an
// enumeration, its name. A container of containers is matched by its element type alone (the
// inner container's own tag fields would overwrite the outer's); the elements' stored counts and
// member tags still check them as they are read.
inline bool IsContainerKind(const PropertyDescriptor* d) {
  return d->Kind() == PropertyKind::Array || d->Kind() == PropertyKind::Map;
}

// ElementField: the tag field that carries the stored type of the container's elements (for a
// map, its values).
template <class Operations, KindInfo Info, uint64_t PropertyTag::*ElementField>
class OperationsKindDescriptor : public PropertyDescriptor, public PropertyOwner {
 public:
  const Operations* operations = nullptr;

  void InitializeValue(void* value) const override {
    for (int32_t i = 0; i < elementCount; ++i) operations->construct(Element(value, i));
  }
  void DestroyValue(void* value) const override {
    for (int32_t i = 0; i < elementCount; ++i) operations->destroy(Element(value, i));
  }
  void CopyValues(void* dst, const void* src, int32_t count) const override {
    if (dst == src) return;
    for (int32_t i = 0; i < count; ++i) operations->assign(Element(dst, i), Element(src, i));
  }
  uint64_t StoredType() const override { return static_cast<uint64_t>(Info.stored); }
  int32_t MinimumStoredSize() const override { return Info.minimumStoredSize; }
  void FillTag(PropertyTag& tag) const override {
    tag.*ElementField = ElementKind()->StoredType();
    if (!IsContainerKind(ElementKind())) ElementKind()->FillTag(tag);
  }
  bool MatchesTag(const PropertyTag& tag) const override {
    if (tag.type != StoredType() || tag.*ElementField != ElementKind()->StoredType()) return false;
    if (IsContainerKind(ElementKind())) return true;
    PropertyTag inner = tag;
    inner.type = tag.*ElementField;
    return ElementKind()->MatchesTag(inner);
  }

 protected:
  OperationsKindDescriptor() : PropertyDescriptor(Info.kind) {}

  // The descriptor of the elements (a map's values).
  virtual const PropertyDescriptor* ElementKind() const = 0;
  template <class K>
  static K* Build(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags, int32_t size,
                  const Operations* table) {
    auto* self = new (memory.memory) K();
    self->ConstructBase(memory, memberOffset, memberFlags | Info.kindFlags);
    self->elementSize = size;
    self->operations = table;
    return self;
  }
  void* Element(void* value, int32_t i) const { return static_cast<uint8_t*>(value) + int64_t{i} * elementSize; }
  const void* Element(const void* value, int32_t i) const {
    return static_cast<const uint8_t*>(value) + int64_t{i} * elementSize;
  }
};
