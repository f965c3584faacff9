/*
 * Handles an array member through two helpers: the ArrayOperations table reaches the array's
 * length and storage, and the one child descriptor treats each element. Comparing and serialising
 * both walk the elements by the child's elementSize.
 */
#include "runtime/reflect/ArrayPropertyDescriptor.h"

#include "runtime/reflect/TaggedSerializer.h"

ArrayPropertyDescriptor* ArrayPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                            uint64_t memberFlags, const ArrayOperations* operations) {
  return Build<ArrayPropertyDescriptor>(memory, memberOffset, memberFlags, 16, operations);
}
uint64_t ArrayPropertyDescriptor::Link() {
  elementSize = 16;
  // The owner's Finish links only its direct children, so the element descriptor is linked from
  // here.
  if (Inner()) Inner()->Link();
  return *AddFlags(&flags, kZeroConstructFlag);
}
void ArrayPropertyDescriptor::ClearValue(void* value) const { operations->setNum(value, 0); }
bool ArrayPropertyDescriptor::Identical(const void* value, const void* other) const {
  const int32_t n = operations->num(value);
  // A null other stands for the default value, an empty array.
  if (!other) return n == 0;
  if (operations->num(other) != n) return false;
  const PropertyDescriptor* inner = Inner();
  auto* a = static_cast<uint8_t*>(operations->data(const_cast<void*>(value)));
  auto* b = static_cast<uint8_t*>(operations->data(const_cast<void*>(other)));
  for (int32_t i = 0; i < n; ++i) {
    if (!inner->Identical(a + i * inner->elementSize, b + i * inner->elementSize)) return false;
  }
  return true;
}
bool ArrayPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  const PropertyDescriptor* inner = Inner();
  int32_t count = archive.IsSaving() ? operations->num(value) : 0;
  // A refused count returns before setNum, so the array keeps its old length. The element
  // descriptor must exist even when the array is empty.
  if (!archive.SerializeCount(count, inner->MinimumStoredSize())) return false;
  if (archive.IsLoading()) operations->setNum(value, count);
  // Fetched after setNum, because resizing can move the storage.
  auto* elements = static_cast<uint8_t*>(operations->data(value));
  for (int32_t i = 0; i < count; ++i) {
    if (!inner->SerializeValue(archive, elements + static_cast<int64_t>(i) * inner->elementSize)) return false;
  }
  return !archive.HasError();
}
