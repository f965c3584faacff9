/*
 * Turns a tag's type number into readable text for diagnostics, returning string literals that
 * callers must not free.
 */
#include "runtime/reflect/StoredTypeNumber.h"

const char* StoredTypeName(uint64_t number) {
  // The cast is valid for any number because the enumeration has a fixed underlying type. Without
  // a default label, compilers that warn about unhandled enumerators can point out a new one that
  // lacks a name here.
  switch (static_cast<StoredTypeNumber>(number)) {
    case StoredTypeNumber::None: return "None";
    case StoredTypeNumber::Byte: return "Byte";
    case StoredTypeNumber::Int32: return "Int32";
    case StoredTypeNumber::Float: return "Float";
    case StoredTypeNumber::Bool: return "Bool";
    case StoredTypeNumber::Name: return "Name";
    case StoredTypeNumber::Text: return "Text";
    case StoredTypeNumber::DisplayText: return "DisplayText";
    case StoredTypeNumber::Struct: return "Struct";
    case StoredTypeNumber::Array: return "Array";
    case StoredTypeNumber::Map: return "Map";
    case StoredTypeNumber::ObjectRef: return "ObjectRef";
    case StoredTypeNumber::ClassRef: return "ClassRef";
    case StoredTypeNumber::LazyObjectRef: return "LazyObjectRef";
    case StoredTypeNumber::LazyClassRef: return "LazyClassRef";
    case StoredTypeNumber::UInt64: return "UInt64";
    case StoredTypeNumber::UInt32: return "UInt32";
    case StoredTypeNumber::UInt16: return "UInt16";
    case StoredTypeNumber::Int64: return "Int64";
    case StoredTypeNumber::Int16: return "Int16";
    case StoredTypeNumber::Int8: return "Int8";
    case StoredTypeNumber::Enum: return "Enum";
  }
  // Numbers in the gaps, such as 15 or 0x18, end up here, so a message always has a printable
  // string.
  return "?";
}
