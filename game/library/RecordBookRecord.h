#pragma once
// The records of the record book: each record list holds records, each record two lists of
// sub-entries, each sub-entry its items in two parts.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/reflect/DisplayText.h"

struct RecordBookItem {
  uint64_t Word0 = 0;
  uint64_t Word1 = 0;  // the second 8-byte word: what the book compares and tests for the placeholder
  uint64_t Word2 = 0;
  DisplayText Text;   // shared by copies
  uint32_t Bits = 0;  // four flag bits in a first-part item, a 32-bit word in a second-part item
};

struct RecordBookSubEntry {
  uint64_t Word = 0;
  DynamicArray<RecordBookItem> Items;        // the first part
  DynamicArray<RecordBookItem> SecondItems;  // the second part
};

struct RecordBookRecord {
  uint8_t Id = 0;
  uint8_t Bytes[3] = {0, 0, 0};
  LazyObjectReference Reference;
  DynamicArray<RecordBookSubEntry> SecondList;
  DynamicArray<RecordBookSubEntry> FirstList;
};

struct RecordBookList {
  DynamicArray<RecordBookRecord> Records;
};
