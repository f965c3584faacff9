#pragma once
// The type-name numbers that tags carry. The integer ones and the enumeration are fixed by the
// stored data the loader converts; the others are our choice and never collide with them.
#include <cstdint>

enum class StoredTypeNumber : uint64_t {
  None = 0,  // ends a member list
  Byte = 1,  // also an enumeration value stored as a byte when the tag names an enumeration
  Int32 = 2,
  Float = 3,
  Bool = 4,
  Name = 5,
  Text = 6,
  DisplayText = 7,
  Struct = 8,
  Array = 9,
  Map = 10,
  ObjectRef = 11,
  ClassRef = 12,
  LazyObjectRef = 13,
  LazyClassRef = 14,
  UInt64 = 0x14,
  UInt32 = 0x15,
  UInt16 = 0x16,
  Int64 = 0x17,
  Int16 = 0x19,
  Int8 = 0x1A,
  Enum = 0x22,
};

// The name written for a type number in diagnostics ("Int32"); "?" for unknown numbers.
const char* StoredTypeName(uint64_t number);
