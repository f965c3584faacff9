#pragma once
// A DisplayText member (24 bytes), stored as its flag word and its text.
#include "runtime/reflect/PropertyDescriptor.h"

class DisplayTextPropertyDescriptor : public PropertyDescriptor {
 public:
  static DisplayTextPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                  uint64_t memberFlags);
  uint64_t Link() override;
  void InitializeValue(void* value) const override;
  void ClearValue(void* value) const override;
  void DestroyValue(void* value) const override;
  void CopyValues(void* dst, const void* src, int32_t count) const override;
  bool Identical(const void* value, const void* other) const override;
  void SetFromText(void* value, const WideText& text) const override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"DText"; }
  int32_t ValueAlignment() const override { return 8; }
  uint64_t StoredType() const override;
  bool SerializeValue(Archive& archive, void* value) const override;
  int32_t MinimumStoredSize() const override { return 8; }

 private:
  DisplayTextPropertyDescriptor() : PropertyDescriptor(PropertyKind::DisplayText) {}
};
