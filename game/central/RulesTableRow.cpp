/*
 * Ties the row struct and its index enum to the texts used for them in data, then registers the
 * struct for the rules table. The enum and struct descriptions pair each text with an enumerator
 * or a field. The registration at the end runs during static initialisation and passes the
 * struct's description along with the table's path, so no start-up code here has to be called.
 */
#include "game/central/RulesTableRow.h"

#include "game/central/RunRules.h"
#include "runtime/assets/DataTableRowStructs.h"
#include "runtime/reflect/Describe.h"

// Each text is matched by spelling, not by position: "RR_Row3" without its first three characters
// must equal the row name "Row3" in the table.
GW_ENUM(RulesRowIndex, {"RR_Hub", RulesRowIndex::Hub}, {"RR_Row1", RulesRowIndex::Row1}, {"RR_Row2", RulesRowIndex::Row2},
        {"RR_Row3", RulesRowIndex::Row3}, {"RR_Row4", RulesRowIndex::Row4});

// The texts are written out separately from the member pointers, so renaming a C++ field does not
// rename its text, and a new field needs its own entry here.
GW_DESCRIBE_STRUCT(RulesTableRow, d) {
  // Run state is described beside the tuning values, but a run does not keep what the table gives
  // it: at the start of play ResetRow clears the counts and Flagged and copies AllowanceStart (180
  // by default) into Allowance.
  d.Member("SeenOnce", &RulesTableRow::SeenOnce)
      .Member("LevelIndex", &RulesTableRow::LevelIndex)
      .Member("FlaggedLevelIndex", &RulesTableRow::FlaggedLevelIndex)
      .Member("Flagged", &RulesTableRow::Flagged)
      .Member("Allowance", &RulesTableRow::Allowance)
      .Member("KeywordEventCount", &RulesTableRow::KeywordEventCount)
      .Member("EventCountB", &RulesTableRow::EventCountB)
      .Member("EventCountA", &RulesTableRow::EventCountA)
      .Member("RowRewards", &RulesTableRow::RowRewards)
      .Member("AllowanceRewards", &RulesTableRow::AllowanceRewards)
      .Member("OffersExtra", &RulesTableRow::OffersExtra)
      .Member("ExtraChance", &RulesTableRow::ExtraChance)
      .Member("TimeBudget", &RulesTableRow::TimeBudget)
      .Member("RoundedBase", &RulesTableRow::RoundedBase)
      .Member("PieceNames", &RulesTableRow::PieceNames)
      .Member("LimitBase", &RulesTableRow::LimitBase)
      .Member("SwitchBase", &RulesTableRow::SwitchBase)
      .Member("SwitchCap", &RulesTableRow::SwitchCap)
      .Member("FlaggedLimitBase", &RulesTableRow::FlaggedLimitBase)
      .Member("FlaggedLimitCap", &RulesTableRow::FlaggedLimitCap)
      .Member("AllowanceStart", &RulesTableRow::AllowanceStart)
      .Member("AllowanceReward", &RulesTableRow::AllowanceReward)
      .Member("RunRewardValue", &RulesTableRow::RunRewardValue)
      .Member("ExtraEventValue", &RulesTableRow::ExtraEventValue)
      .Member("RowRewardValue", &RulesTableRow::RowRewardValue)
      .Member("EventBValue", &RulesTableRow::EventBValue)
      .Member("EventAValue", &RulesTableRow::EventAValue)
      .Member("UnlockCost", &RulesTableRow::UnlockCost)
      .Member("ScoreDivisor", &RulesTableRow::ScoreDivisor)
      .Member("StepFactor", &RulesTableRow::StepFactor)
      .Member("EndMultiplier", &RulesTableRow::EndMultiplier);
}

// The data check reads the rules table with its row struct.
static const bool gRulesTableRegistered = RegisterDataTableRowStruct(kRulesTablePath, &StructOf<RulesTableRow>);
