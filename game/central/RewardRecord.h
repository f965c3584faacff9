#pragma once
// RewardRecord: one reward of a run or a rules-table row: a label pair (its second text is the
// reward text), a flag byte, the reward's value and one more number.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/central/LabelPairRecord.h"

struct RewardRecord {
  LabelPairRecord Label;
  uint8_t Flag = 0;
  int32_t Value = 0;
  int32_t Extra = 0;

  bool operator==(const RewardRecord&) const = default;
};

void CopyRewardRecord(RewardRecord& target, const RewardRecord& source);
// Appends a copy of every record of source to target.
void AppendRewardRecords(DynamicArray<RewardRecord>& target, const DynamicArray<RewardRecord>& source);
// Releases both texts of each record and sets the count to 0, leaving room for slack records.
void EmptyRewardRecords(DynamicArray<RewardRecord>& records, int32_t slack);
