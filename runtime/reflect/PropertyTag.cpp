/*
 * Moves tags and the identifiers inside them through an archive, with one routine serving both
 * saving and loading so the field order cannot drift apart. A tag is written as name, type, size
 * and index, followed by extras that depend on the type. An empty name stops the tag right there.
 * Failures set the archive's error and return false, and loaded counts are checked before they are
 * used.
 */
#include "runtime/reflect/PropertyTag.h"

#include <vector>

#include "runtime/reflect/ArchiveNumbers.h"
#include "runtime/reflect/StoredTypeNumber.h"

bool SerializeIdentifier(Archive& archive, std::string& name) {
  // The units move in one block; only a byte-swapping archive needs them one by one.
  const bool swap = (archive.GetFlags() & kArchiveFlagSwapBytes) != 0;
  if (archive.IsSaving()) {
    // The terminator is counted: "Hit" gives 4 units, 8 bytes after the count. An empty name is
    // just a count of 0.
    int32_t count = name.empty() ? 0 : static_cast<int32_t>(name.size()) + 1;
    archive.Serialize(count);
    if (count == 0) return !archive.HasError();
    uint16_t units[kMaxIdentifierUnits];
    if (count > kMaxIdentifierUnits) {
      archive.SetError();
      return false;
    }
    // Going through uint8_t keeps a char above 0x7F from being sign-extended into a 0xFFxx unit.
    for (int32_t i = 0; i + 1 < count; ++i) units[i] = static_cast<uint8_t>(name[static_cast<size_t>(i)]);
    units[count - 1] = 0;
    if (swap) {
      for (int32_t i = 0; i < count; ++i) archive.Serialize(units[i]);
    } else {
      archive.Serialize(units, int64_t{count} * 2);
    }
    return !archive.HasError();
  }
  name.clear();
  int32_t count = 0;
  archive.Serialize(count);
  if (archive.HasError()) return false;
  if (count == 0) return true;
  // Must precede the reads, since units is a fixed stack buffer. The product is 64-bit, so a huge
  // count cannot wrap past the comparison; a count of 5 needs 10 bytes left.
  if (count < 0 || count > kMaxIdentifierUnits || int64_t{count} * 2 > archive.RemainingBytes()) {
    archive.SetError();
    return false;
  }
  uint16_t units[kMaxIdentifierUnits];
  if (swap) {
    for (int32_t i = 0; i < count; ++i) archive.Serialize(units[i]);
  } else {
    archive.Serialize(units, int64_t{count} * 2);
  }
  if (archive.HasError()) return false;
  name.resize(static_cast<size_t>(count - 1));
  for (int32_t i = 0; i < count; ++i) {
    const uint16_t unit = units[i];
    const bool last = i == count - 1;
    // The final unit must be the terminator and no earlier one may be zero, so the stored count
    // always agrees with the name's length.
    if (last ? unit != 0 : (unit == 0 || unit > 0x7F)) {
      archive.SetError();
      name.clear();
      return false;
    }
    if (!last) name[static_cast<size_t>(i)] = static_cast<char>(unit);
  }
  return true;
}

bool PropertyTag::Serialize(Archive& archive) {
  if (!SerializeIdentifier(archive, name)) return false;
  if (name.empty()) return !archive.HasError();
  archive.Serialize(type);
  sizePosition = archive.Tell();
  archive.Serialize(size);
  archive.Serialize(index);
  // The names a value needs: of its own type, or of the element type of an array or map.
  uint64_t named = type;
  switch (static_cast<StoredTypeNumber>(type)) {
    case StoredTypeNumber::Array:
      archive.Serialize(innerType);
      // An array of structs has type 9 and innerType 8, so the second switch stores structName.
      // For maps the value type decides and the key type gets no name.
      named = innerType;
      break;
    case StoredTypeNumber::Map:
      archive.Serialize(innerType);
      archive.Serialize(valueType);
      named = valueType;
      break;
    case StoredTypeNumber::Bool: {
      uint8_t value = boolValue ? 1 : 0;
      archive.Serialize(value);
      // Any nonzero byte loads as true.
      boolValue = value != 0;
      break;
    }
    default:
      break;
  }
  switch (static_cast<StoredTypeNumber>(named)) {
    case StoredTypeNumber::Byte:
    case StoredTypeNumber::Enum:
      SerializeIdentifier(archive, enumName);
      break;
    case StoredTypeNumber::Struct:
      SerializeIdentifier(archive, structName);
      break;
    default:
      break;
  }
  // Runs after the extras are read, so size is measured against the bytes that follow the whole
  // tag. A negative index would address memory before the member's first element.
  if (archive.IsLoading() && !archive.HasError() && (size < 0 || size > archive.RemainingBytes() || index < 0)) {
    archive.SetError();
  }
  return !archive.HasError();
}
