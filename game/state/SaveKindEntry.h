#pragma once
// SaveKindEntry: the saved record of one run mode (the rules-table row 1 to 4): the mode code
// and nineteen values. BestLevel is the mode's count: a mode is unlocked while it is positive in
// the first table.
#include <cstdint>

struct SaveKindEntry {
  uint8_t Mode = 0;
  int32_t BestLevel = 0;
  int32_t TotalRunRewards = 0;
  int32_t TotalEventsA = 0;
  int32_t TotalEventsB = 0;
  int32_t TotalTicks = 0;
  int32_t TotalKeywordEvents = 0;
  int32_t TotalRowRewards = 0;
  int32_t TotalEffects = 0;
  int32_t TotalLevelsOrExtras = 0;
  int32_t TotalScore = 0;
  int32_t MaxRunRewards = 0;
  int32_t MaxEventsA = 0;
  int32_t MaxEventsB = 0;
  int32_t MaxTicks = 0;
  int32_t MaxKeywordEvents = 0;
  int32_t MaxRowRewards = 0;
  int32_t MaxEffects = 0;
  int32_t MaxLevel = 0;
  int32_t BestScore = 0;

  bool operator==(const SaveKindEntry&) const = default;
};

// Our choice of the fixed initial value of the first four values of a fresh mode entry.
constexpr int32_t KindEntryInitialValue = 1;

// A fresh entry of the mode: the first four values at the initial value (or all zero), the rest 0.
SaveKindEntry MakeKindEntry(uint8_t mode, bool allZero);
