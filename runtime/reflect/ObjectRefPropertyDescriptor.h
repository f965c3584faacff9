#pragma once
// An object pointer member (8 bytes) of objects of a class; stored as the object's path and
// found again by it on load (an object of another class loads as null).
#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/ValueKindDescriptor.h"

class ObjectBase;
struct ClassRecord;

class ObjectRefPropertyDescriptor
    : public KindDescriptor<KindInfo{PropertyKind::ObjectRef, StoredTypeNumber::ObjectRef, kNumericKindFlags, 4}, 8> {
 public:
  ClassRecord* referencedClass = nullptr;

  static ObjectRefPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags,
                                                ClassRecord* referencedClass);

  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"Object"; }
  bool SerializeValue(Archive& archive, void* value) const override;

  // The object a member holds and the way to set it, whatever its C++ form (the weak kind
  // below stores a table reference); text, saving and data files go through these.
  virtual ObjectBase* GetObjectValue(const void* value) const { return *static_cast<ObjectBase* const*>(value); }
  virtual void SetObjectValue(void* value, ObjectBase* object) const { *static_cast<ObjectBase**>(value) = object; }

 protected:
  ObjectRefPropertyDescriptor() = default;
  explicit ObjectRefPropertyDescriptor(PropertyKind kind) : KindDescriptor(kind) {}
  friend class KindDescriptor<KindInfo{PropertyKind::ObjectRef, StoredTypeNumber::ObjectRef, kNumericKindFlags, 4}, 8>;
};

// A WeakObjectPtr<T> member: the same 8 bytes, tag and saved form as the plain object pointer
// (the object's path), so a member can change from one to the other and its saves still load
// and stay byte for byte the same. Reading it reaches an object marked for destruction until it
// is freed, as the plain pointer did; an object freed, or a later one made in its slot, reads as
// null.
class WeakObjectRefPropertyDescriptor : public ObjectRefPropertyDescriptor {
 public:
  static WeakObjectRefPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                    uint64_t memberFlags, ClassRecord* referencedClass);

  ObjectBase* GetObjectValue(const void* value) const override;
  void SetObjectValue(void* value, ObjectBase* object) const override;

  void InitializeValue(void* value) const override;
  void ClearValue(void* value) const override { SetObjectValue(value, nullptr); }
  void DestroyValue(void*) const override {}
  void CopyValues(void* dst, const void* src, int32_t count) const override;
  bool Identical(const void* value, const void* other) const override;
  void TypeName(WideText& out) const override { out = u"WeakObject"; }

 protected:
  WeakObjectRefPropertyDescriptor() : ObjectRefPropertyDescriptor(PropertyKind::WeakObjectRef) {}
  friend class KindDescriptor<KindInfo{PropertyKind::ObjectRef, StoredTypeNumber::ObjectRef, kNumericKindFlags, 4}, 8>;
};
