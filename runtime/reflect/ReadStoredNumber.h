#pragma once
// The conversion routines of stored numbers: each reads one value of the stored width and
// signedness (memory window first, else the archive's read with swapping) and stores it,
// converted, at the destination element: data + index * element size + member offset.
// Narrowing keeps the low bits, widening sign-extends signed and zero-extends unsigned values,
// integers become floats by the nearest float (values at or above 2^63 converted as unsigned).
#include <cstring>

#include "runtime/reflect/ArchiveNumbers.h"
#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/reflect/PropertyTag.h"

template <class Stored, class Destination>
void ReadStoredNumber(const PropertyDescriptor& descriptor, Archive& archive, void* data, const PropertyTag& tag) {
  Stored stored{};
  ReadStoredBytes(archive, &stored, sizeof(Stored));
  const Destination converted = static_cast<Destination>(stored);
  std::memcpy(descriptor.ValuePtr(data, tag.index), &converted, sizeof(Destination));
}

// The stored value of a byte with an enumeration name or of an enumeration member, as a byte:
// a stored byte is read as it is; a stored enumeration (its enumerator's name) becomes that
// enumerator's value in the enumeration the tag names, 0 when either is unknown.
uint8_t ReadEnumValueAsByte(Archive& archive, const void* defaults, const PropertyTag& tag);
