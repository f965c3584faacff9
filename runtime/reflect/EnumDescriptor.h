#pragma once
// A reflected enumeration: its name, its native type name and its enumerators in declaration
// order. Enumerations are registered before main and found by name.
#include <cstdint>
#include <string>
#include <vector>

struct EnumeratorPair {
  std::string name;
  int64_t value = 0;
};

class EnumDescriptor {
 public:
  EnumDescriptor(const char* enumName, std::vector<EnumeratorPair> pairs);

  const char* name;
  std::u16string nativeTypeName;
  std::vector<EnumeratorPair> enumerators;

  // The value of the enumerator named so (case-insensitive); false when there is none.
  bool FindValue(const std::string& enumeratorName, int64_t* value) const;
  // The name of the first enumerator with the value; empty when there is none.
  std::string NameOf(int64_t value) const;
};

// Enumerations by name (case-insensitive); null when none is registered under the name.
const EnumDescriptor* FindEnumByName(const std::string& name);
// Makes the enumeration findable by name; called by the deferred registry.
void RegisterEnumDescriptor(const EnumDescriptor* enumeration);
