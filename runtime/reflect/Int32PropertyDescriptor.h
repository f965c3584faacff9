/*
 * Describes an int32_t member on top of the shared number descriptor, with its own handling of
 * doubles and unsigned 64-bit candidates.
 */
#pragma once
#include "runtime/reflect/NumberPropertyDescriptor.h"

class Int32PropertyDescriptor : public NumberPropertyDescriptor<int32_t> {
 public:
  static Int32PropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags);

  void SetDouble(void* value, double v) const override;
  bool CanHoldDouble(double v) const override;
  bool CanHoldUnsigned(uint64_t v) const override;
};
