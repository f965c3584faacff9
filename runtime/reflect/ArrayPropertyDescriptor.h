#pragma once
// A DynamicArray member (16 bytes). Its element descriptor is its one child, built right after
// it by the builder; the element access is generated for the array's C++ type.
#include "core/DynamicArray.h"
#include "runtime/reflect/ArrayOperations.h"
#include "runtime/reflect/ValueKindDescriptor.h"

class ArrayPropertyDescriptor
    : public OperationsKindDescriptor<ArrayOperations, KindInfo{PropertyKind::Array, StoredTypeNumber::Array, kZeroConstructFlag, 4},
                                      &PropertyTag::innerType> {
 public:
  static ArrayPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags,
                                            const ArrayOperations* operations);

  PropertyDescriptor* Inner() const { return Children().empty() ? nullptr : Children().front(); }

  uint64_t Link() override;
  void ClearValue(void* value) const override;
  bool Identical(const void* value, const void* other) const override;
  void TypeName(WideText& out) const override { out = u"Array"; }
  bool SerializeValue(Archive& archive, void* value) const override;

 private:
  const PropertyDescriptor* ElementKind() const override { return Inner(); }
};
