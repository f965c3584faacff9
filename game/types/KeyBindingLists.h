#pragma once
// The key lists of the code table's records: a binding list and a scale list each hold named
// entries of one key; a fresh list is never empty but holds one entry of the default key
// (DefaultListKey), so a list the data leaves out still binds something. A KeyBindingSet holds
// lists of both; a CodeTableRecord is a code with two sets, all zero and empty by default. A
// CodeTableList starts as the whole fixed code table, so a list the data leaves out is the table.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/input/InputKeys.h"
#include "runtime/object/NameValue.h"
#include "runtime/reflect/StructOperationsRecord.h"

// The key a fresh list's one entry holds: the confirm key of the keyboard.
const KeyRecord& DefaultListKey();

struct KeyBindingEntry {
  NameValue Name;
  KeyRecord Key;
  // Four flag bits; a copy takes them bit by bit.
  uint8_t FlagA : 1 = 0;
  uint8_t FlagB : 1 = 0;
  uint8_t FlagC : 1 = 0;
  uint8_t FlagD : 1 = 0;
};

struct KeyScaleEntry {
  NameValue Name;
  KeyRecord Key;
  float Scale = 1.0f;
};

struct KeyBindingList {
  KeyBindingList();
  NameValue Name;
  DynamicArray<KeyBindingEntry> Entries;
};

struct KeyScaleList {
  KeyScaleList();
  NameValue Name;
  DynamicArray<KeyScaleEntry> Entries;
};

struct KeyBindingSet {
  DynamicArray<KeyBindingList> Bindings;
  DynamicArray<KeyScaleList> Scales;
};

struct CodeTableRecord {
  static constexpr StructConstructForm kConstructForm = StructConstructForm::Zero;
  uint32_t Code = 0;  // byte 0 the sequence, bytes 1 to 3 its data
  KeyBindingSet First;
  KeyBindingSet Second;
};

// Fills out with the 41 records of the fixed code table, in their fixed order: byte 0 of each code
// a sequence number, bytes 1 to 3 its data bytes, every list empty.
void CodeTableBuilder(DynamicArray<CodeTableRecord>& out);

struct CodeTableList {
  CodeTableList() { CodeTableBuilder(Records); }
  DynamicArray<CodeTableRecord> Records;
};
