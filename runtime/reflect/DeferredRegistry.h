#pragma once
// DeferredRegistry: the struct and enumeration builders static initialisers register before
// main, so that a struct or enumeration can be found by name (loading, data files) and built on
// first request. Registration is thread-safe; lookups may come from any thread. Classes need no
// entry here: GW_DESCRIBE_CLASS ties its Describe function to the class record itself.
#include "runtime/object/NameValue.h"

class EnumDescriptor;
class StructDescriptor;

using StructGetter = const StructDescriptor* (*)();
using EnumGetter = const EnumDescriptor* (*)();

class DeferredRegistry {
 public:
  static void AddEnum(EnumGetter getter, NameValue typeName);
  static void AddStruct(StructGetter getter, NameValue typeName);

  static const StructDescriptor* FindStruct(NameValue typeName);
  static const EnumDescriptor* FindEnum(NameValue typeName);
};
