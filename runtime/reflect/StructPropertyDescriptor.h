/*
 * Describes a member whose type is itself a reflected struct, keeping only a pointer to that type
 * and leaving the work on values to it.
 */
#pragma once
// A member of a reflected struct type, stored as the struct's own tagged member list.
#include "runtime/reflect/PropertyDescriptor.h"

class StructDescriptor;

class StructPropertyDescriptor : public PropertyDescriptor {
 public:
  static StructPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags,
                                             const StructDescriptor* structType);
  // Construct and Link read its size without a null test, so a descriptor needs a struct from the
  // start.
  const StructDescriptor* structType = nullptr;

  uint64_t Link() override;
  void InitializeValue(void* value) const override;
  void ClearValue(void* value) const override;
  void DestroyValue(void* value) const override;
  void CopyValues(void* dst, const void* src, int32_t count) const override;
  bool Identical(const void* value, const void* other) const override;
  void TypeName(WideText& out) const override;
  uint64_t StoredType() const override;
  void FillTag(PropertyTag& tag) const override;
  bool MatchesTag(const PropertyTag& tag) const override;
  bool SerializeValue(Archive& archive, void* value) const override;
  // Even a struct without stored members writes the tag that ends its list, so a stored struct is
  // never zero bytes long.
  int32_t MinimumStoredSize() const override { return 4; }

 private:
  // Private, so that descriptors are made by Construct, in memory already allocated for them.
  StructPropertyDescriptor() : PropertyDescriptor(PropertyKind::Struct) {}
};
