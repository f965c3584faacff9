#pragma once
// A DynamicArray member (16 bytes). Its element descriptor is its one child, built right after
// it by the builder; the element access is generated for the array's C++ type.
#include "core/DynamicArray.h"
#include "runtime/reflect/ValueKindDescriptor.h"

struct ArrayOperations {
  void (*construct)(void* array);  // an empty array
  int32_t (*num)(const void* array);
  void* (*data)(void* array);
  void (*setNum)(void* array, int32_t count);  // new elements value-initialised (their defaults)
  void (*destroy)(void* array);
  void (*assign)(void* array, const void* source);
};

template <class T>
const ArrayOperations* ArrayOperationsFor() {
  using Array = DynamicArray<T>;
  static const ArrayOperations operations = {
      [](void* a) { ::new (a) Array(); },
      [](const void* a) { return static_cast<const Array*>(a)->Num(); },
      [](void* a) -> void* { return static_cast<Array*>(a)->GetData(); },
      [](void* a, int32_t n) { static_cast<Array*>(a)->SetNum(n); },
      [](void* a) { static_cast<Array*>(a)->~Array(); },
      [](void* a, const void* s) { *static_cast<Array*>(a) = *static_cast<const Array*>(s); },
  };
  return &operations;
}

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
