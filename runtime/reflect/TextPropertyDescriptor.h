#pragma once
// A WideText member (16 bytes).
#include "runtime/reflect/PropertyDescriptor.h"

class TextPropertyDescriptor : public PropertyDescriptor {
 public:
  static TextPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags);
  uint64_t Link() override;
  void InitializeValue(void* value) const override;
  void ClearValue(void* value) const override;
  void DestroyValue(void* value) const override;
  void CopyValues(void* dst, const void* src, int32_t count) const override;
  // Texts that differ only in case are identical.
  bool Identical(const void* value, const void* other) const override;
  void SetFromText(void* value, const WideText& text) const override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"WideText"; }
  uint64_t StoredType() const override;
  bool SerializeValue(Archive& archive, void* value) const override;
  int32_t MinimumStoredSize() const override { return 4; }

 private:
  TextPropertyDescriptor() : PropertyDescriptor(PropertyKind::Text) {}
};
