#pragma once
// An object pointer member (8 bytes) of objects of a class; stored as the object's path and
// found again by it on load (an object of another class loads as null).
#include "runtime/reflect/ValueKindDescriptor.h"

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
};
