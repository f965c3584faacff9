#pragma once
// RulesTableRow: one row of the rules table, one per mode of play (rows "Row1" to "Row4"): the
// row's counters, limits, values and chances. The table's rows come from data; a field a row
// leaves out keeps the default below.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/central/RewardRecord.h"
#include "runtime/object/NameValue.h"

struct RulesTableRow {
  uint8_t SeenOnce = 0;
  int32_t LevelIndex = 0;          // the row's level counter while Flagged is clear
  int32_t FlaggedLevelIndex = 0;   // the level counter while Flagged is set
  uint8_t Flagged = 0;
  int32_t Allowance = 180;
  int32_t KeywordEventCount = 0;
  int32_t EventCountB = 0;
  int32_t EventCountA = 0;
  DynamicArray<RewardRecord> RowRewards;
  DynamicArray<RewardRecord> AllowanceRewards;
  uint8_t OffersExtra = 0;
  float ExtraChance = 0.6f;
  float TimeBudget = 180.0f;
  int32_t RoundedBase = 1;
  // The level's pieces, each used once by the layout; a row that names none starts with one
  // large, one small and one single piece of the shipped piece table.
  DynamicArray<NameValue> PieceNames{NameValue("H"), NameValue("B"), NameValue("C")};
  int32_t LimitBase = 10;
  int32_t SwitchBase = 5;
  int32_t SwitchCap = 25;
  int32_t FlaggedLimitBase = 5;
  int32_t FlaggedLimitCap = 20;
  int32_t AllowanceStart = 180;
  int32_t AllowanceReward = 5;
  int32_t RunRewardValue = 50;
  int32_t ExtraEventValue = 300;
  int32_t RowRewardValue = 200;
  int32_t EventBValue = 20;
  int32_t EventAValue = 50;
  int32_t UnlockCost = 5000;
  int32_t ScoreDivisor = 1000;
  float StepFactor = 1.2f;
  float EndMultiplier = 0.1f;

  bool operator==(const RulesTableRow&) const = default;
};

// The rules table's row index: the enumerator texts are the row names behind a three-character
// prefix ("RR_Row1" names the row "Row1"); 0 is the hub, which has no row.
enum class RulesRowIndex : uint8_t { Hub = 0, Row1 = 1, Row2 = 2, Row3 = 3, Row4 = 4 };
