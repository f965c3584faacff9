#pragma once
// A member of an enumeration type whose values are wider than a byte (byte-sized enumerations
// are byte members carrying their enumeration). Its one child is the underlying number's
// descriptor. Stored as the enumerator's name, so renumbering never changes what loads.
#include "runtime/reflect/PropertyDescriptor.h"

class EnumDescriptor;

class EnumPropertyDescriptor : public PropertyDescriptor, public PropertyOwner {
 public:
  static EnumPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags,
                                           const EnumDescriptor* enumeration);
  const EnumDescriptor* enumeration = nullptr;
  PropertyDescriptor* Underlying() const { return Children().empty() ? nullptr : Children().front(); }

  uint64_t Link() override;
  int64_t GetSigned(const void* value) const override;
  void SetSigned(void* value, int64_t v) const override;
  void SetFromText(void* value, const WideText& text) const override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override;
  uint64_t StoredType() const override;
  void FillTag(PropertyTag& tag) const override;
  bool SerializeValue(Archive& archive, void* value) const override;
  int32_t MinimumStoredSize() const override { return 4; }
  bool ConvertLoadedNumber(const PropertyTag& tag, Archive& archive, void* data, const void* defaults) const override;

 private:
  EnumPropertyDescriptor() : PropertyDescriptor(PropertyKind::Enum) {}
};
