#include "runtime/reflect/EnumDescriptor.h"

#include <mutex>

#include "runtime/reflect/ArchiveNumbers.h"
#include "runtime/reflect/PropertyOwner.h"
#include "runtime/reflect/PropertyTag.h"
#include "runtime/reflect/ReadStoredNumber.h"
#include "runtime/reflect/StoredTypeNumber.h"

namespace {

struct EnumTable {
  std::mutex lock;
  std::vector<const EnumDescriptor*> enums;
};

EnumTable& Enums() {
  static EnumTable table;
  return table;
}

}  // namespace

EnumDescriptor::EnumDescriptor(const char* enumName, std::vector<EnumeratorPair> pairs)
    : name(enumName), enumerators(std::move(pairs)) {}

bool EnumDescriptor::FindValue(const std::string& enumeratorName, int64_t* value) const {
  for (const EnumeratorPair& pair : enumerators) {
    if (NamesEqual(pair.name.c_str(), enumeratorName.c_str())) {
      *value = pair.value;
      return true;
    }
  }
  return false;
}

std::string EnumDescriptor::NameOf(int64_t value) const {
  for (const EnumeratorPair& pair : enumerators) {
    if (pair.value == value) return pair.name;
  }
  return {};
}

const EnumDescriptor* FindEnumByName(const std::string& name) {
  EnumTable& table = Enums();
  std::lock_guard guard(table.lock);
  for (const EnumDescriptor* e : table.enums) {
    if (NamesEqual(e->name, name.c_str())) return e;
  }
  return nullptr;
}

void RegisterEnumDescriptor(const EnumDescriptor* enumeration) {
  EnumTable& table = Enums();
  std::lock_guard guard(table.lock);
  table.enums.push_back(enumeration);
}

uint8_t ReadEnumValueAsByte(Archive& archive, const void*, const PropertyTag& tag) {
  if (tag.type == static_cast<uint64_t>(StoredTypeNumber::Byte)) {
    uint8_t stored = 0;
    ReadStoredBytes(archive, &stored, 1);
    return stored;
  }
  std::string enumerator;
  if (!SerializeIdentifier(archive, enumerator)) return 0;
  const EnumDescriptor* enumeration = FindEnumByName(tag.enumName);
  int64_t value = 0;
  if (!enumeration || !enumeration->FindValue(enumerator, &value)) return 0;
  return static_cast<uint8_t>(value);
}
