/*
 * Supplies the conversions special to float members. Text is parsed as a double and clamped before
 * it is stored, and the CanHold checks convert a number to float and back, accepting it only if it
 * returns unchanged.
 */
#include "runtime/reflect/FloatPropertyDescriptor.h"

FloatPropertyDescriptor* FloatPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                            uint64_t memberFlags) {
  return Build<FloatPropertyDescriptor>(memory, memberOffset, memberFlags);
}

void FloatPropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  Store(value, ClampToFloat(ParseDecimalDouble(text.View())));
}

bool FloatPropertyDescriptor::CanHoldDouble(double v) const { return static_cast<double>(ClampToFloat(v)) == v; }

// 16777217 becomes 16777216 as a float, so the comparison fails.
bool FloatPropertyDescriptor::CanHoldSigned(int64_t v) const {
  return SaturatingTruncToInt64(static_cast<float>(v)) == v;
}

bool FloatPropertyDescriptor::CanHoldUnsigned(uint64_t v) const {
  return SaturatingTruncToUInt64(static_cast<float>(v)) == v;
}

void FloatPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  out = DoubleToText(static_cast<double>(Load(value)));
}
