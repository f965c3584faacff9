/*
 * Adds to the plain number descriptor an optional enumeration, whose name goes into the tag, and
 * its own way of turning text into a byte.
 */
#include "runtime/reflect/BytePropertyDescriptor.h"

#include <cstdint>

#include "runtime/reflect/EnumDescriptor.h"

BytePropertyDescriptor* BytePropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                          uint64_t memberFlags, const EnumDescriptor* enumeration) {
  auto* self = Build<BytePropertyDescriptor>(memory, memberOffset, memberFlags);
  self->enumeration = enumeration;
  return self;
}

void BytePropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  // The text as a 32-bit int, its low byte; a number beyond the int's range clamps to 0 or 255.
  bool overflowed = false;
  const int64_t v = ParseDecimalInteger(text.View(), INT32_MIN, INT32_MAX, &overflowed);
  // "300" fits an int, so its low byte 44 is stored, and "-1" gives 255. "3000000000" overflows
  // the int and gives 255.
  Store(value, overflowed ? (v < 0 ? 0 : 255) : static_cast<uint8_t>(v));
}

bool BytePropertyDescriptor::CanHoldSigned(int64_t) const { GW_UNSUPPORTED("CanHoldSigned"); }

void BytePropertyDescriptor::FillTag(PropertyTag& tag) const {
  if (enumeration) tag.enumName = enumeration->name;
}
