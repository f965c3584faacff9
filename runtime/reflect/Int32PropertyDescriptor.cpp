/*
 * Supplies the int32 conversions from double: storing truncates and saturates, and the fit check
 * accepts a double only when that result equals it.
 */
#include "runtime/reflect/Int32PropertyDescriptor.h"

Int32PropertyDescriptor* Int32PropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                            uint64_t memberFlags) {
  return Build<Int32PropertyDescriptor>(memory, memberOffset, memberFlags);
}

void Int32PropertyDescriptor::SetDouble(void* value, double v) const { Store(value, SaturatingTruncToInt32(v)); }

// 2.5 becomes 2 and 3e9 becomes 2147483647, so both are refused.
bool Int32PropertyDescriptor::CanHoldDouble(double v) const {
  return static_cast<double>(SaturatingTruncToInt32(v)) == v;
}

bool Int32PropertyDescriptor::CanHoldUnsigned(uint64_t) const { GW_UNSUPPORTED("CanHoldUnsigned"); }
