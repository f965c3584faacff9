// The byte, 32-bit int, float and unsigned 32-bit kinds.
#include <cfloat>

#include "runtime/reflect/BytePropertyDescriptor.h"
#include "runtime/reflect/EnumDescriptor.h"
#include "runtime/reflect/FloatPropertyDescriptor.h"
#include "runtime/reflect/Int32PropertyDescriptor.h"
#include "runtime/reflect/UInt32PropertyDescriptor.h"

namespace {

// Shared construction for the four kinds below. K is built in place in the memory described by the
// allocation, and K must expose its C++ number type as ValueType.
template <class K>
K* ConstructNumber(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags) {
  auto* self = new (memory.memory) K();
  // The numeric flags are added to the caller's, so a caller need not pass them and its own flags
  // survive.
  self->ConstructBase(memory, memberOffset, memberFlags | kNumericKindFlags);
  // The size follows the C++ type: 1 for the byte kind, 4 for the other three.
  self->elementSize = sizeof(typename K::ValueType);
  return self;
}

}  // namespace

// --- byte --------------------------------------------------------------------------------

BytePropertyDescriptor* BytePropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                          uint64_t memberFlags, const EnumDescriptor* enumeration) {
  auto* self = ConstructNumber<BytePropertyDescriptor>(memory, memberOffset, memberFlags);
  // Null means a plain number. The pointer is only kept, not copied from, and FillTag reads
  // through it later, so the enum must outlive this descriptor.
  self->enumeration = enumeration;
  return self;
}

void BytePropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  // The text as a 32-bit int, its low byte; a number beyond the int's range clamps to 0 or 255.
  bool overflowed = false;
  // Bounds are those of a 32-bit int, not of a byte, so "300" does not overflow and ends as its
  // low byte, 44, and "-1" ends as 255.
  const int64_t v = ParseDecimalInteger(text.View(), INT32_MIN, INT32_MAX, &overflowed);
  // After an overflow v is the bound it was clamped to, so its sign still tells the direction:
  // "3000000000" gives 255 and "-3000000000" gives 0.
  Store(value, overflowed ? (v < 0 ? 0 : 255) : static_cast<uint8_t>(v));
}

// No round trip is tested for this kind, unlike in the template, so code that handles members
// generically must check the kind before asking.
bool BytePropertyDescriptor::CanHoldSigned(int64_t) const { GW_UNSUPPORTED("CanHoldSigned"); }

void BytePropertyDescriptor::FillTag(PropertyTag& tag) const {
  // Without an enumeration the tag's name is left as it was. Loading relies on that name to tell
  // an enum value from a plain byte.
  if (enumeration) tag.enumName = enumeration->name;
}

// --- 32-bit int --------------------------------------------------------------------------

Int32PropertyDescriptor* Int32PropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                            uint64_t memberFlags) {
  return ConstructNumber<Int32PropertyDescriptor>(memory, memberOffset, memberFlags);
}

// Saturates at 32 bits directly: 3e9 becomes 2147483647, where the template's route through 64
// bits would keep the low bits and give -1294967296.
void Int32PropertyDescriptor::SetDouble(void* value, double v) const { Store(value, SaturatingTruncToInt32(v)); }

bool Int32PropertyDescriptor::CanHoldDouble(double v) const {
  // Every 32-bit int is exact as a double, so only a fraction, an out-of-range value or NaN fails:
  // 2.5 comes back as 2, and 3e9 as 2147483647.
  return static_cast<double>(SaturatingTruncToInt32(v)) == v;
}

bool Int32PropertyDescriptor::CanHoldUnsigned(uint64_t) const { GW_UNSUPPORTED("CanHoldUnsigned"); }

// --- float -------------------------------------------------------------------------------

FloatPropertyDescriptor* FloatPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                            uint64_t memberFlags) {
  return ConstructNumber<FloatPropertyDescriptor>(memory, memberOffset, memberFlags);
}

void FloatPropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  // Two clamps keep overflowing text finite: "1e400" first becomes the largest double, then the
  // largest float.
  Store(value, ClampToFloat(ParseDecimalDouble(text.View())));
}

// True only when no precision is lost: 0.5 passes, while 0.1 fails because its nearest float is a
// different number.
bool FloatPropertyDescriptor::CanHoldDouble(double v) const { return static_cast<double>(ClampToFloat(v)) == v; }

bool FloatPropertyDescriptor::CanHoldSigned(int64_t v) const {
  // Floats hold consecutive integers only up to 2^24: 16777217 rounds to 16777216 and fails. The
  // way back must saturate, since the largest int64 rounds up to 2^63, which a plain cast could
  // not represent.
  return SaturatingTruncToInt64(static_cast<float>(v)) == v;
}

bool FloatPropertyDescriptor::CanHoldUnsigned(uint64_t v) const {
  // The same round trip for unsigned values; the largest uint64 rounds up to 2^64, again outside
  // what a plain cast may take.
  return SaturatingTruncToUInt64(static_cast<float>(v)) == v;
}

void FloatPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  // The template counts float as a signed type and would print 2.75 as 2. The fixed format has six
  // decimals, so 0.5 gives 0.500000 and 0.0000001 gives 0.000000.
  out = DoubleToText(static_cast<double>(Load(value)));
}

bool FloatPropertyDescriptor::ConvertLoadedNumber(const PropertyTag& tag, Archive& archive, void* data,
                                                  const void* defaults) const {
  // Checked before the switch so that a refused element leaves the archive where it was.
  if (tag.index >= elementCount) return false;
  switch (static_cast<StoredTypeNumber>(tag.type)) {
    case StoredTypeNumber::Int8: ReadStoredNumber<int8_t, float>(*this, archive, data, tag); return true;
    case StoredTypeNumber::Int16: ReadStoredNumber<int16_t, float>(*this, archive, data, tag); return true;
    case StoredTypeNumber::Int32: ReadStoredNumber<int32_t, float>(*this, archive, data, tag); return true;
    case StoredTypeNumber::Int64: ReadStoredNumber<int64_t, float>(*this, archive, data, tag); return true;
    case StoredTypeNumber::Byte:
      if (!tag.HasEnumName()) {
        // The signed reading matters for the upper half: a stored byte of 200 arrives as -56.0.
        ReadStoredNumber<int8_t, float>(*this, archive, data, tag);
        return true;
      }
      [[fallthrough]];
    case StoredTypeNumber::Enum:
      Store(ValuePtr(data, tag.index), static_cast<float>(ReadEnumValueAsByte(archive, defaults, tag)));
      return true;
    case StoredTypeNumber::UInt16: ReadStoredNumber<uint16_t, float>(*this, archive, data, tag); return true;
    case StoredTypeNumber::UInt32: ReadStoredNumber<uint32_t, float>(*this, archive, data, tag); return true;
    case StoredTypeNumber::UInt64: ReadStoredNumber<uint64_t, float>(*this, archive, data, tag); return true;
    default: return false;
  }
}

// --- unsigned 32-bit ---------------------------------------------------------------------

UInt32PropertyDescriptor* UInt32PropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                              uint64_t memberFlags) {
  return ConstructNumber<UInt32PropertyDescriptor>(memory, memberOffset, memberFlags);
}

void UInt32PropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  // A number beyond 64 bits clamps to the largest unsigned 32-bit value.
  bool overflowed = false;
  // Parsed at 64 bits and then cut to 32: "4294967297" gives 1 and "-1" gives 4294967295. Only
  // text beyond 64 bits takes the overflow branch.
  const uint64_t v = ParseDecimalUnsigned(text.View(), UINT64_MAX, &overflowed);
  Store(value, overflowed ? UINT32_MAX : static_cast<uint32_t>(v));
}

bool UInt32PropertyDescriptor::CanHoldSigned(int64_t) const { GW_UNSUPPORTED("CanHoldSigned"); }

bool UInt32PropertyDescriptor::ConvertLoadedNumber(const PropertyTag& tag, Archive& archive, void* data,
                                                   const void* defaults) const {
  if (tag.index >= elementCount) return false;
  switch (static_cast<StoredTypeNumber>(tag.type)) {
    case StoredTypeNumber::Int8: ReadStoredNumber<int8_t, uint32_t>(*this, archive, data, tag); return true;
    case StoredTypeNumber::Int16: ReadStoredNumber<int16_t, uint32_t>(*this, archive, data, tag); return true;
    case StoredTypeNumber::Int32: ReadStoredNumber<int32_t, uint32_t>(*this, archive, data, tag); return true;
    case StoredTypeNumber::Int64: ReadStoredNumber<int64_t, uint32_t>(*this, archive, data, tag); return true;
    case StoredTypeNumber::Byte:
      if (!tag.HasEnumName()) {
        // Sign extension shows here: a stored byte of 200 is read as -56 and becomes 4294967240.
        ReadStoredNumber<int8_t, uint32_t>(*this, archive, data, tag);
        return true;
      }
      [[fallthrough]];
    case StoredTypeNumber::Enum:
      Store(ValuePtr(data, tag.index), ReadEnumValueAsByte(archive, defaults, tag));
      return true;
    case StoredTypeNumber::UInt16: ReadStoredNumber<uint16_t, uint32_t>(*this, archive, data, tag); return true;
    case StoredTypeNumber::UInt32: ReadStoredNumber<uint32_t, uint32_t>(*this, archive, data, tag); return true;
    case StoredTypeNumber::UInt64: ReadStoredNumber<uint64_t, uint32_t>(*this, archive, data, tag); return true;
    // A stored type without a case, a float included, is refused with nothing read.
    default: return false;
  }
}
