#pragma once
// DeferredRegistry: what static initialisers register before main, for the descriptors to be
// built on first request: each class's getter and Describe function, each struct's and each
// enumeration's builder, and the process-wide name-pair map (filled only for types registered
// with the dynamic flag). Registration is thread-safe; lookups may come from any thread.
#include <cstdint>

#include "runtime/object/ClassRecord.h"
#include "runtime/reflect/NameMap.h"

struct ClassReflection;
class EnumDescriptor;
class StructDescriptor;

// A class's getter: its record, built on first request (package, name, size, flags,
// construction callback and super class).
using ClassInfoGetter = ClassRecord* (*)();
using ClassDescribeFunction = void (*)(ClassReflection& reflection);
using StructGetter = const StructDescriptor* (*)();
using EnumGetter = const EnumDescriptor* (*)();

// One per registered class; the record stores nothing of its own beyond what it was made with.
struct DeferredClassRecord {
  const char* name = "";
  uint32_t size = 0;
  uint32_t layoutHash = 0;
};

class DeferredRegistry {
 public:
  static void AddClass(ClassInfoGetter getter, ClassDescribeFunction describe, NameValue typeName, bool dynamic);
  static void AddEnum(EnumGetter getter, NameValue typeName, bool dynamic);
  static void AddStruct(StructGetter getter, NameValue typeName, bool dynamic);
  static NameMap& GetNameMap();

  // The Describe function registered for the class of that name; null when none.
  static ClassDescribeFunction FindClassDescribe(NameValue className);
  static const StructDescriptor* FindStruct(NameValue typeName);
  static const EnumDescriptor* FindEnum(NameValue typeName);
};

DeferredClassRecord& RegisterDeferredClassInfo(DeferredClassRecord& record, ClassInfoGetter getter,
                                               ClassDescribeFunction describe, const char16_t* typeName, bool dynamic,
                                               const char16_t* secondName);
void RegisterDeferredStructInfo(StructGetter getter, const char16_t* typeName, bool dynamic, const char16_t* secondName);
void RegisterDeferredEnumInfo(EnumGetter getter, const char16_t* typeName, bool dynamic, const char16_t* secondName);
