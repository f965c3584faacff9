#pragma once
// SaveKindTables: the per-mode records of the four run modes, kept in the order 1, 3, 2, 4.
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/state/SaveKindEntry.h"

#include <cstdint>

struct SaveKindTables {
  SaveKindTables();

  DynamicArray<SaveKindEntry> FirstTable;
  DynamicArray<SaveKindEntry> SecondTable;
  int32_t Total = 0; // the banked score of every run
  DynamicArray<uint8_t> ByteList;
  WideText Text;

  bool operator==(const SaveKindTables&) const = default;
};

// The first entry of the first (second) table with the mode code, or null.
SaveKindEntry* FindKindEntry(SaveKindTables& tables, uint8_t mode);
SaveKindEntry* FindKindEntrySecond(SaveKindTables& tables, uint8_t mode);
// The entry of the first (or second) table with the largest BestScore, the first of equal scores.
// Only scores above -1 count: null for an empty table or one holding only scores of -1 or less.
const SaveKindEntry* FindHighestRanked(const SaveKindTables& tables, bool first);
