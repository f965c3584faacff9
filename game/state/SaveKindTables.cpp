/*
 * Builds the starting per-mode records, finds them by mode code or by best score, and describes
 * both structs to reflection. Lookups scan a table from the front and return pointers into its
 * storage, so a caller must not keep one across a change that moves or removes entries.
 */
#include "game/state/SaveKindTables.h"
#include "runtime/reflect/Describe.h"

SaveKindEntry MakeKindEntry(uint8_t mode, bool allZero) {
  SaveKindEntry entry;
  entry.Mode = mode;
  // With allZero only the mode code differs from a default entry.
  if (!allZero) {
    entry.BestLevel = KindEntryInitialValue;
    entry.TotalRunRewards = KindEntryInitialValue;
    entry.TotalEventsA = KindEntryInitialValue;
    entry.TotalEventsB = KindEntryInitialValue;
  }
  return entry;
}

SaveKindTables::SaveKindTables() {
  // Mode 1 alone starts with BestLevel 0 here, while modes 3, 2 and 4 start at 1. In the second
  // table all four start at 1.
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

const SaveKindEntry* FindHighestRanked(const SaveKindTables& tables, bool first) {
  const SaveKindEntry* best = nullptr;
  // Starting at -1 lets a score of 0 win. In fresh tables all scores are 0, so the first entry,
  // mode 1, is returned and the later equal scores do not replace it.
  int32_t bestScore = -1;
  for (const SaveKindEntry& entry : first ? tables.FirstTable : tables.SecondTable)
    if (entry.BestScore > bestScore) {
      best = &entry;
      bestScore = entry.BestScore;
    }
  return best;
}

GW_DESCRIBE_STRUCT(SaveKindEntry, d) {
  using E = SaveKindEntry;
  d.Member("Mode", &E::Mode)
      .Member("BestLevel", &E::BestLevel)
      .Member("TotalRunRewards", &E::TotalRunRewards)
      .Member("TotalEventsA", &E::TotalEventsA)
      .Member("TotalEventsB", &E::TotalEventsB)
      .Member("TotalTicks", &E::TotalTicks)
      .Member("TotalKeywordEvents", &E::TotalKeywordEvents)
      .Member("TotalRowRewards", &E::TotalRowRewards)
      .Member("TotalEffects", &E::TotalEffects)
      .Member("TotalLevelsOrExtras", &E::TotalLevelsOrExtras)
      .Member("TotalScore", &E::TotalScore)
      .Member("MaxRunRewards", &E::MaxRunRewards)
      .Member("MaxEventsA", &E::MaxEventsA)
      .Member("MaxEventsB", &E::MaxEventsB)
      .Member("MaxTicks", &E::MaxTicks)
      .Member("MaxKeywordEvents", &E::MaxKeywordEvents)
      .Member("MaxRowRewards", &E::MaxRowRewards)
      .Member("MaxEffects", &E::MaxEffects)
      .Member("MaxLevel", &E::MaxLevel)
      .Member("BestScore", &E::BestScore);
}

GW_DESCRIBE_STRUCT(SaveKindTables, d) {
  d.Member("FirstTable", &SaveKindTables::FirstTable)
      .Member("SecondTable", &SaveKindTables::SecondTable)
      .Member("Total", &SaveKindTables::Total)
      .Member("ByteList", &SaveKindTables::ByteList)
      .Member("Text", &SaveKindTables::Text);
}
