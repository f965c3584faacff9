/*
 * Supplies the behaviour a descriptor kind inherits when it overrides nothing. Values count as
 * plain bytes here, so zeroing, moving and comparing memory is enough and destruction does
 * nothing. Numeric, text and serialising operations end in Unsupported instead, so a kind must
 * override those its callers use. ConstructBase runs first and does not touch elementSize, which
 * the byte-wise defaults depend on; the kind has to set it before values are handled.
 */
#include "runtime/reflect/PropertyDescriptor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/log/Checks.h"
#include "runtime/reflect/PropertyTag.h"

void PropertyDescriptor::ConstructBase(const DescriptorAllocation& allocation, int32_t memberOffset,
                                       uint64_t memberFlags) {
  name = allocation.name;
  objectFlags = allocation.objectFlags;
  owner = allocation.owner;
  offset = memberOffset;
  flags = memberFlags;
  // Registered last, so an AddChild override sees the name, offset and flags in place. The owner
  // runs the destructor later, so an owned descriptor must not be deleted separately.
  if (owner) owner->AddChild(this);
}

void PropertyDescriptor::Unsupported(const char* operation, const char* file, int line) const {
  // A failed check naming the operation and the member; the process then ends with status 1.
  ReportCheckFailure(operation, file, line, std::string("not supported by member '") + name + "'");
  StopOnCheckFailure();
}

void PropertyDescriptor::InitializeValue(void* value) const {
  // Covers the whole fixed array: elementSize 4 and elementCount 3 zero 12 bytes, where ClearValue
  // zeroes 4.
  std::memset(value, 0, static_cast<size_t>(elementSize) * static_cast<size_t>(elementCount));
}
void PropertyDescriptor::ClearValue(void* value) const { std::memset(value, 0, static_cast<size_t>(elementSize)); }
void PropertyDescriptor::DestroyValue(void*) const {}
void PropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  // memmove allows overlapping ranges, and a zero or negative count copies nothing.
  if (count > 0 && dst != src) std::memmove(dst, src, static_cast<size_t>(elementSize) * static_cast<size_t>(count));
}
bool PropertyDescriptor::Identical(const void* value, const void* other) const {
  // Compares representation, not meaning: floats 0.0 and -0.0 differ here, so kinds whose equal
  // values can have different bytes need an override.
  if (other) return std::memcmp(value, other, static_cast<size_t>(elementSize)) == 0;
  const auto* bytes = static_cast<const uint8_t*>(value);
  for (int32_t i = 0; i < elementSize; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}
int64_t PropertyDescriptor::GetSigned(const void*) const { GW_UNSUPPORTED("GetSigned"); }
uint64_t PropertyDescriptor::GetUnsigned(const void*) const { GW_UNSUPPORTED("GetUnsigned"); }
double PropertyDescriptor::GetDouble(const void*) const { GW_UNSUPPORTED("GetDouble"); }
void PropertyDescriptor::SetSigned(void*, int64_t) const { GW_UNSUPPORTED("SetSigned"); }
void PropertyDescriptor::SetUnsigned(void*, uint64_t) const { GW_UNSUPPORTED("SetUnsigned"); }
void PropertyDescriptor::SetDouble(void*, double) const { GW_UNSUPPORTED("SetDouble"); }
void PropertyDescriptor::SetFromText(void*, const WideText&) const { GW_UNSUPPORTED("SetFromText"); }
bool PropertyDescriptor::CanHoldDouble(double) const { GW_UNSUPPORTED("CanHoldDouble"); }
bool PropertyDescriptor::CanHoldSigned(int64_t) const { GW_UNSUPPORTED("CanHoldSigned"); }
bool PropertyDescriptor::CanHoldUnsigned(uint64_t) const { GW_UNSUPPORTED("CanHoldUnsigned"); }
void PropertyDescriptor::ExportText(const void*, WideText&) const { GW_UNSUPPORTED("ExportText"); }
void PropertyDescriptor::TypeName(WideText&) const { GW_UNSUPPORTED("TypeName"); }
bool PropertyDescriptor::SerializeValue(Archive&, void*) const { GW_UNSUPPORTED("SerializeValue"); }
void PropertyDescriptor::FillTag(PropertyTag&) const {}
// Only the type number is compared; a kind that also depends on an inner type or a struct name
// must check that itself.
bool PropertyDescriptor::MatchesTag(const PropertyTag& tag) const { return tag.type == StoredType(); }
bool PropertyDescriptor::ConvertLoadedNumber(const PropertyTag&, Archive&, void*, const void*) const {
  return false;
}
