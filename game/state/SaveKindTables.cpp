#include "game/state/SaveKindTables.h"

SaveKindEntry MakeKindEntry(uint8_t mode, bool allZero) {
  SaveKindEntry entry;
  entry.Mode = mode;
  if (!allZero) {
    entry.BestLevel = KindEntryInitialValue;
    entry.TotalRunRewards = KindEntryInitialValue;
    entry.TotalEventsA = KindEntryInitialValue;
    entry.TotalEventsB = KindEntryInitialValue;
  }
  return entry;
}

SaveKindTables::SaveKindTables() {
  FirstTable = {MakeKindEntry(1, true), MakeKindEntry(3, false), MakeKindEntry(2, false), MakeKindEntry(4, false)};
  SecondTable = {MakeKindEntry(1, false), MakeKindEntry(3, false), MakeKindEntry(2, false), MakeKindEntry(4, false)};
}

static SaveKindEntry* FindIn(DynamicArray<SaveKindEntry>& table, uint8_t mode) {
  for (SaveKindEntry& entry : table) {
    if (entry.Mode == mode) return &entry;
  }
  return nullptr;
}

SaveKindEntry* FindKindEntry(SaveKindTables& tables, uint8_t mode) { return FindIn(tables.FirstTable, mode); }
SaveKindEntry* FindKindEntrySecond(SaveKindTables& tables, uint8_t mode) { return FindIn(tables.SecondTable, mode); }
