#pragma once
// A reflected enumeration: its name, its native type name text and its enumerators {name,
// value} in declaration order. Registered before main (GW_ENUM) and found by name.
#include <cstdint>
#include <string>

#include "core/DynamicArray.h"
#include "runtime/object/NameValue.h"

struct EnumeratorPair {
  NameValue name;
  int64_t value = 0;
};

// {name made from the literal (find-or-add), the int sign-extended to 64 bits}.
EnumeratorPair* MakeEnumeratorPair(EnumeratorPair* pair, const char16_t* literal, const int32_t* value);
// The element count becomes 0; when the capacity differs from slack the storage is set to hold
// exactly slack elements.
template <class T>
void ResetArrayWithSlack(DynamicArray<T>& array, int32_t slack) {
  if (array.Capacity() != slack) array.Empty(slack);
  else array.Reset();
}

class EnumDescriptor {
 public:
  explicit EnumDescriptor(const char* enumName) : name(enumName) {}

  const char* name;
  DynamicArray<char16_t> nativeTypeName;  // units including the terminator
  DynamicArray<EnumeratorPair> enumerators;

  // Writes the native type name text: exactly the literal's units and its terminator.
  void SetNativeTypeName(const char16_t* literal);
  // The value of the enumerator named so (case-insensitive); false when there is none.
  bool FindValue(std::string_view enumeratorName, int64_t* value) const;
  // The name of the first enumerator with the value; empty when there is none.
  std::string NameOf(int64_t value) const;
};

// Enumerations by name (case-insensitive); null when none is registered under the name.
const EnumDescriptor* FindEnumByName(std::string_view name);

// The descriptor of the C++ enumeration E, defined by GW_ENUM(E, ...) in its source file.
template <class E>
const EnumDescriptor* EnumOf();

struct EnumEntry {
  template <class E>
  EnumEntry(const char* entryName, E entryValue) : name(entryName), value(static_cast<int64_t>(entryValue)) {}
  const char* name;
  int64_t value;
};
const EnumDescriptor* BuildEnumDescriptor(const char* name, std::initializer_list<EnumEntry> entries);
