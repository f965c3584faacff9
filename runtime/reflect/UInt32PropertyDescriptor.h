#pragma once
#include "runtime/reflect/NumberPropertyDescriptor.h"

class UInt32PropertyDescriptor : public NumberPropertyDescriptor<uint32_t> {
 public:
  static UInt32PropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags);

  void SetFromText(void* value, const WideText& text) const override;
  bool CanHoldSigned(int64_t v) const override;
  int32_t ValueAlignment() const override { return 4; }
  bool ConvertLoadedNumber(const PropertyTag& tag, Archive& archive, void* data, const void* defaults) const override;
};
