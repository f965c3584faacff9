#pragma once
// An 8-byte value member: an interned NameValue, stored as its text. Its value operations are
// the plain bytes of every descriptor.
#include "runtime/reflect/ValueKindDescriptor.h"

class Value8PropertyDescriptor
    : public KindDescriptor<KindInfo{PropertyKind::Name, StoredTypeNumber::Name, kNumericKindFlags, 4}, 8> {
 public:
  static Value8PropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags);

  void SetFromText(void* value, const WideText& text) const override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"Name"; }
  bool SerializeValue(Archive& archive, void* value) const override;
};
