/*
 * Specialises the 8-bit number descriptor for bytes that may stand for enumeration values,
 * overriding how text is read and how the tag is filled.
 */
#pragma once
// A byte member, optionally carrying the enumeration whose values it holds.
#include "runtime/reflect/NumberPropertyDescriptor.h"

class EnumDescriptor;

class BytePropertyDescriptor : public NumberPropertyDescriptor<uint8_t> {
 public:
  static BytePropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                           uint64_t memberFlags, const EnumDescriptor* enumeration);
  // Null for a plain byte; FillTag then leaves enumName untouched.
  const EnumDescriptor* enumeration = nullptr;

  void SetFromText(void* value, const WideText& text) const override;
  bool CanHoldSigned(int64_t v) const override;
  void FillTag(PropertyTag& tag) const override;
};
