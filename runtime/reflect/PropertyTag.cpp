#include "runtime/reflect/PropertyTag.h"

#include <vector>

#include "runtime/reflect/ArchiveNumbers.h"
#include "runtime/reflect/StoredTypeNumber.h"

bool SerializeIdentifier(Archive& archive, std::string& name) {
  if (archive.IsSaving()) {
    int32_t count = name.empty() ? 0 : static_cast<int32_t>(name.size()) + 1;
    archive.Serialize(count);
    for (char c : name) {
      uint16_t unit = static_cast<uint8_t>(c);
      archive.Serialize(unit);
    }
    if (count > 0) {
      uint16_t zero = 0;
      archive.Serialize(zero);
    }
    return !archive.HasError();
  }
  name.clear();
  int32_t count = 0;
  archive.Serialize(count);
  if (archive.HasError()) return false;
  if (count == 0) return true;
  if (count < 0 || count > kMaxIdentifierUnits || int64_t{count} * 2 > archive.RemainingBytes()) {
    archive.SetError();
    return false;
  }
  name.reserve(static_cast<size_t>(count - 1));
  for (int32_t i = 0; i < count; ++i) {
    uint16_t unit = 0;
    archive.Serialize(unit);
    if (archive.HasError()) return false;
    const bool last = i == count - 1;
    if (last ? unit != 0 : (unit == 0 || unit > 0x7F)) {
      archive.SetError();
      return false;
    }
    if (!last) name.push_back(static_cast<char>(unit));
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
  switch (static_cast<StoredTypeNumber>(type)) {
    case StoredTypeNumber::Byte:
    case StoredTypeNumber::Enum:
      SerializeIdentifier(archive, enumName);
      break;
    case StoredTypeNumber::Struct:
      SerializeIdentifier(archive, structName);
      break;
    case StoredTypeNumber::Array:
      archive.Serialize(innerType);
      // Elements that are structs carry their type's name, which the reader checks.
      if (static_cast<StoredTypeNumber>(innerType) == StoredTypeNumber::Struct) SerializeIdentifier(archive, structName);
      break;
    case StoredTypeNumber::Map:
      archive.Serialize(innerType);
      archive.Serialize(valueType);
      if (static_cast<StoredTypeNumber>(valueType) == StoredTypeNumber::Struct) SerializeIdentifier(archive, structName);
      break;
    case StoredTypeNumber::Bool: {
      uint8_t value = boolValue ? 1 : 0;
      archive.Serialize(value);
      boolValue = value != 0;
      break;
    }
    default:
      break;
  }
  if (archive.IsLoading() && !archive.HasError() && (size < 0 || size > archive.RemainingBytes() || index < 0)) {
    archive.SetError();
  }
  return !archive.HasError();
}
