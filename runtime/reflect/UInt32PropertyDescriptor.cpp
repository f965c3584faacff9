/*
 * Makes unsigned 32-bit members and sets them from decimal text, parsed at 64 bits first.
 */
#include "runtime/reflect/UInt32PropertyDescriptor.h"

#include <cstdint>

UInt32PropertyDescriptor* UInt32PropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                              uint64_t memberFlags) {
  return Build<UInt32PropertyDescriptor>(memory, memberOffset, memberFlags);
}

void UInt32PropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  // A number beyond 64 bits clamps to the largest unsigned 32-bit value.
  bool overflowed = false;
  const uint64_t v = ParseDecimalUnsigned(text.View(), UINT64_MAX, &overflowed);
  // The clamp starts only past 64 bits. 4294967297 still fits there, so the cast keeps its low 32
  // bits and stores 1.
  Store(value, overflowed ? UINT32_MAX : static_cast<uint32_t>(v));
}

bool UInt32PropertyDescriptor::CanHoldSigned(int64_t) const { GW_UNSUPPORTED("CanHoldSigned"); }
