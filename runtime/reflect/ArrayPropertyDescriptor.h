#pragma once
// A DynamicArray member (16 bytes). Its element descriptor is its one child, built right after
// it by the builder; the element access is generated for the array's C++ type.
#include "core/DynamicArray.h"
#include "runtime/reflect/PropertyDescriptor.h"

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

class ArrayPropertyDescriptor : public PropertyDescriptor, public PropertyOwner {
 public:
  static ArrayPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags,
                                            const ArrayOperations* operations);
  const ArrayOperations* operations = nullptr;
  PropertyDescriptor* Inner() const { return Children().empty() ? nullptr : Children().front(); }

  uint64_t Link() override;
  void InitializeValue(void* value) const override;
  void ClearValue(void* value) const override;
  void DestroyValue(void* value) const override;
  void CopyValues(void* dst, const void* src, int32_t count) const override;
  bool Identical(const void* value, const void* other) const override;
  void TypeName(WideText& out) const override { out = u"Array"; }
  uint64_t StoredType() const override;
  void FillTag(PropertyTag& tag) const override;
  bool MatchesTag(const PropertyTag& tag) const override;
  bool SerializeValue(Archive& archive, void* value) const override;
  int32_t MinimumStoredSize() const override { return 4; }

 private:
  ArrayPropertyDescriptor() : PropertyDescriptor(PropertyKind::Array) {}
};
