#pragma once
// An 8-byte value member: an interned NameValue, stored as its text.
#include "runtime/reflect/PropertyDescriptor.h"

class Value8PropertyDescriptor : public PropertyDescriptor {
 public:
  static Value8PropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags);
  uint64_t Link() override;
  void InitializeValue(void* value) const override;
  void ClearValue(void* value) const override;
  void CopyValues(void* dst, const void* src, int32_t count) const override;
  bool Identical(const void* value, const void* other) const override;
  void SetFromText(void* value, const WideText& text) const override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"Name"; }
  uint64_t StoredType() const override;
  bool SerializeValue(Archive& archive, void* value) const override;
  int32_t MinimumStoredSize() const override { return 4; }

 protected:
  explicit Value8PropertyDescriptor(PropertyKind kind = PropertyKind::Name) : PropertyDescriptor(kind) {}
};
