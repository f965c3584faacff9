#pragma once
// A class reference member (8 bytes, a ClassRecord pointer) limited to classes derived from a
// required base; stored as the class name. On load only a class derived from the base is
// accepted: a stored name of any other class leaves the member null.
#include "runtime/reflect/ValueKindDescriptor.h"

struct ClassRecord;

class ClassRefPropertyDescriptor
    : public KindDescriptor<KindInfo{PropertyKind::ClassRef, StoredTypeNumber::ClassRef, kNumericKindFlags, 4}, 8> {
 public:
  // referencedObjectsClass null means the root object class.
  static ClassRefPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags,
                                               ClassRecord* requiredBase, ClassRecord* referencedObjectsClass);

  ClassRecord* requiredBase = nullptr;
  ClassRecord* referencedObjectsClass = nullptr;

  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"Class"; }
  bool SerializeValue(Archive& archive, void* value) const override;
};
