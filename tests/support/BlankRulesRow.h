#pragma once
// The blank rules row the in-memory fixtures fill: every field zero, every list empty, so a test
// sets each value it relies on (the row type's own defaults serve rows the data leaves short).
#include "game/central/RulesTableRow.h"

inline RulesTableRow& MakeBlankRulesRow(RulesTableRow& row) {
  row = RulesTableRow{};
  row.PieceNames.Empty();
  row.Allowance = 0;
  row.ExtraChance = 0.0f;
  row.TimeBudget = 0.0f;
  row.RoundedBase = 0;
  row.LimitBase = 0;
  row.SwitchBase = 0;
  row.SwitchCap = 0;
  row.FlaggedLimitBase = 0;
  row.FlaggedLimitCap = 0;
  row.AllowanceStart = 0;
  row.AllowanceReward = 0;
  row.RunRewardValue = 0;
  row.ExtraEventValue = 0;
  row.RowRewardValue = 0;
  row.EventBValue = 0;
  row.EventAValue = 0;
  row.UnlockCost = 0;
  row.ScoreDivisor = 0;
  row.StepFactor = 0.0f;
  row.EndMultiplier = 0.0f;
  return row;
}
