#pragma once
// A bool member: a whole C++ bool (mask 0xFF: stored as 1 or 0) or one bit of a byte (the
// mask FindBoolBitLocation found). Top-level bools keep their value in the tag.
#include "runtime/reflect/PropertyDescriptor.h"

class BoolPropertyDescriptor : public PropertyDescriptor {
 public:
  static constexpr uint8_t kNativeBoolMask = 0xFF;

  // byteOffset is the member's byte inside the owner; mask 0xFF for a C++ bool.
  static BoolPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t byteOffset, uint64_t memberFlags,
                                           uint8_t mask = kNativeBoolMask);
  uint8_t mask = kNativeBoolMask;

  bool GetBool(const void* value) const;
  void SetBool(void* value, bool v) const;

  void InitializeValue(void* value) const override;
  void ClearValue(void* value) const override;
  void CopyValues(void* dst, const void* src, int32_t count) const override;
  bool Identical(const void* value, const void* other) const override;
  void SetFromText(void* value, const WideText& text) const override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"bool"; }
  uint64_t StoredType() const override;
  bool SerializeValue(Archive& archive, void* value) const override;

 private:
  BoolPropertyDescriptor() : PropertyDescriptor(PropertyKind::Bool) {}
};
