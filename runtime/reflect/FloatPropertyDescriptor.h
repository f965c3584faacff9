/*
 * Describes a float member on top of the shared number descriptor, replacing its text conversion
 * and its tests of whether another number survives conversion to float.
 */
#pragma once
#include "runtime/reflect/NumberPropertyDescriptor.h"

class FloatPropertyDescriptor : public NumberPropertyDescriptor<float> {
 public:
  static FloatPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags);

  void SetFromText(void* value, const WideText& text) const override;
  bool CanHoldDouble(double v) const override;
  bool CanHoldSigned(int64_t v) const override;
  bool CanHoldUnsigned(uint64_t v) const override;
  void ExportText(const void* value, WideText& out) const override;
};
