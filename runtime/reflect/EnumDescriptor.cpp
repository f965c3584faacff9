/*
 * Builds enum descriptors and translates between enumerator names and numbers. Names are turned
 * into NameValue keys, so a search compares keys and not strings, and both directions scan the
 * enumerators in declaration order. The byte reader at the end combines these lookups to turn a
 * stored enumerator name into a number.
 */
#include "runtime/reflect/EnumDescriptor.h"

#include <string>

#include "runtime/reflect/ArchiveNumbers.h"
#include "runtime/reflect/DeferredRegistry.h"
#include "runtime/reflect/PropertyTag.h"
#include "runtime/reflect/ReadStoredNumber.h"
#include "runtime/reflect/StoredTypeNumber.h"

EnumeratorPair* MakeEnumeratorPair(EnumeratorPair* pair, const char16_t* literal, const int32_t* value) {
  pair->name = NameValue(literal);
  pair->value = static_cast<int64_t>(*value);
  return pair;
}

void EnumDescriptor::SetNativeTypeName(const char16_t* literal) {
  // The count includes the terminator: a literal of 5 units gives 6. A null or empty literal gives
  // 0, and then not even a terminator is stored.
  const int32_t length = literal && *literal ? static_cast<int32_t>(std::u16string_view(literal).size()) + 1 : 0;
  ResetArrayWithSlack(nativeTypeName, length);
  const int32_t first = nativeTypeName.AddDefaulted(length);
  for (int32_t i = 0; i < length; ++i) nativeTypeName[first + i] = literal[i];
}

bool EnumDescriptor::FindValue(std::string_view enumeratorName, int64_t* value) const {
  const std::u16string wide(enumeratorName.begin(), enumeratorName.end());
  // A name that was never registered cannot match an enumerator, so the scan is skipped. On
  // failure *value is left untouched, and callers supply their own default.
  const NameValue key = NameValue::FindExisting(wide);
  if (key.IsNone()) return false;
  for (const EnumeratorPair& pair : enumerators) {
    if (pair.name == key) {
      *value = pair.value;
      return true;
    }
  }
  return false;
}

std::string EnumDescriptor::NameOf(int64_t value) const {
  for (const EnumeratorPair& pair : enumerators) {
    if (pair.value == value) return pair.name.ToNarrowString();
  }
  return {};
}

const EnumDescriptor* BuildEnumDescriptor(const char* name, std::initializer_list<EnumEntry> entries) {
  auto* descriptor = new EnumDescriptor(name);  // kept for the process, like every descriptor
  const std::u16string wideName(name, name + std::char_traits<char>::length(name));
  descriptor->SetNativeTypeName(wideName.c_str());
  // Entry order is kept, which decides the name NameOf gives when two enumerators have the same
  // value.
  for (const EnumEntry& entry : entries) {
    descriptor->enumerators.Add(EnumeratorPair{NameValue(entry.name), entry.value});
  }
  return descriptor;
}

const EnumDescriptor* FindEnumByName(std::string_view name) {
  const std::u16string wide(name.begin(), name.end());
  const NameValue key = NameValue::FindExisting(wide);
  return key.IsNone() ? nullptr : DeferredRegistry::FindEnum(key);
}

// Accepts two stored forms: a raw byte when the tag says Byte, otherwise an enumerator name
// resolved through the enumeration named in the tag. An unreadable name, unknown enumeration or
// unknown enumerator yields 0, the same result as a genuine 0.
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
  // Only the low 8 bits survive, so 300 becomes 44 and -1 becomes 255.
  return static_cast<uint8_t>(value);
}
