#pragma once
#include "runtime/reflect/NumberPropertyDescriptor.h"

class UInt32PropertyDescriptor : public NumberPropertyDescriptor<uint32_t> {
 public:
  static UInt32PropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags);

  int32_t ValueAlignment() const override { return 4; }
  // A number beyond 64 bits clamps to the largest unsigned 32-bit value.
  void SetFromText(void* value, const WideText& text) const override;
  bool CanHoldSigned(int64_t v) const override;
};
