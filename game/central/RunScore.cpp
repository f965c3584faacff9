/*
 * Records what happens in a run and turns it into a score. Rewards are valued, labelled and copied
 * into lists on the rules and the current row, while events raise counters there. The score
 * functions later multiply list lengths and counters by the current row's values, so they do not
 * add up the values stored in the records. Except in CountRowEventA, a Flagged row holds back the
 * effect refresh that follows a change.
 */
#include "game/central/RunScore.h"

#include <string>

#include "game/central/CentralAccess.h"
#include "core/DecimalText.h"
#include "game/base/KeyedText.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/RewardRecord.h"
#include "game/central/RunRules.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/TimedEffectList.h"

namespace {

// trunc(StepScale x product), the product formed in 32 bits first.
int32_t Scaled(RunRules* rules, int32_t a, int32_t b) {
  // The unsigned multiplication wraps on overflow, where a signed one would be undefined. With a
  // StepScale of 1.5, 3 x 5 gives 15, then 22.5, and the cast cuts it to 22.
  const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  return static_cast<int32_t>(rules->StepScale() * static_cast<float>(product));
}

void AppendText(RewardRecord& record, std::u16string_view text) { record.Label.SecondText += text; }

void AppendCopy(DynamicArray<RewardRecord>& records, const RewardRecord& record) {
  RewardRecord copy;
  CopyRewardRecord(copy, record);
  records.Add(copy);
}

}  // namespace

// The allowance reward is added unscaled, while the run reward goes through StepScale. With an
// Allowance of 10 and an AllowanceReward of 5, a flagged row ends at 15, RewardTotal grows by 5
// and the text ends in 5.
void AddRowReward(RunRules* rules, RewardRecord& record) {
  if (!rules) return;
  RulesTableRow* row = rules->CurrentRow();
  const bool flagged = row && row->Flagged;
  if (flagged) {
    row->Allowance += row->AllowanceReward;
    rules->RewardTotal += row->AllowanceReward;
    AppendText(record, MakeKeyedText(WideText(kAllowanceRewardText)).GetText().View());
    AppendText(record, kRewardValueSeparator);
    AppendText(record, DecimalText(row->AllowanceReward));
  } else {
    record.Value = row ? static_cast<int32_t>(rules->StepScale() * static_cast<float>(row->RunRewardValue)) : 0;
    AppendText(record, MakeKeyedText(WideText(kRunRewardText)).GetText().View());
    AppendText(record, kRewardValueSeparator);
    AppendText(record, DecimalText(record.Value));
  }
  // The copies are taken after the value and text are set, so both lists get the finished record.
  // Without a row the run's list still grows.
  if (row) AppendCopy(row->AllowanceRewards, record);
  AppendCopy(rules->RunRewards, record);
  if (LocalPlayerControl* control = GetLocalPlayerControl(rules)) control->AdjustSavedCounter(1, true);
  if (!flagged) RefreshEffects(rules);
}

void ShowRowRewardText(RunRules* rules, RewardRecord& record) {
  if (!rules) return;
  RulesTableRow* row = rules->CurrentRow();
  // A RowRewardValue of 10 at a StepScale of 1.25 is shown as 12, because 12.5 is truncated.
  record.Value = row ? static_cast<int32_t>(rules->StepScale() * static_cast<float>(row->RowRewardValue)) : 0;
  AppendText(record, kRowRewardText);
  AppendText(record, DecimalText(record.Value));
  if (row) AppendCopy(row->RowRewards, record);
  if (!row || !row->Flagged) RefreshEffects(rules);
}

// The level's count rises even without a current row, unlike in CountRowEventB, which then counts
// nothing.
void CountRowEventA(RunRules* rules) {
  if (!rules) return;
  if (RulesTableRow* row = rules->CurrentRow()) ++row->EventCountA;
  ++rules->LevelEventCountA;
  RefreshEffects(rules);
}

void CountRowEventB(RunRules* rules, WideText text) {
  RulesTableRow* row = rules ? rules->CurrentRow() : nullptr;
  if (!row) return;
  ++row->EventCountB;
  ++rules->LevelEventCountB;
  rules->LastEventText = text;
  // The keyword is tested first, so a text holding both words raises KeywordEventCount and leaves
  // the extra count and the hub meter alone.
  if (FindWideTextNoCase(text.CStr(), kKeywordEventWord)) {
    ++row->KeywordEventCount;
  } else if (FindWideTextNoCase(text.CStr(), kExtraEventWord)) {
    ++rules->ExtraEventCount;
    rules->ExtraCounted = 1;
    if (KeyedMeterStore* meters = GetHubMeterStore(GetWorldHub(rules))) meters->Add(NameValue(kExtraEventMeter), 1.0f);
  }
  if (!row->Flagged) RefreshEffects(rules);
}

int32_t RowRewardsValue(RunRules* rules) {
  const RulesTableRow* row = rules ? rules->CurrentRow() : nullptr;
  return row ? Scaled(rules, row->RowRewards.Num(), row->RowRewardValue) : 0;
}

// Prices the whole run list at the current row's value, whatever Value each record holds: 4
// records at 25 and a StepScale of 1 give 100.
int32_t RunRewardsValue(RunRules* rules) {
  const RulesTableRow* row = rules ? rules->CurrentRow() : nullptr;
  return row ? Scaled(rules, rules->RunRewards.Num(), row->RunRewardValue) : 0;
}

int32_t EventAScore(RunRules* rules) {
  const RulesTableRow* row = rules ? rules->CurrentRow() : nullptr;
  return row ? Scaled(rules, row->EventAValue, row->EventCountA) : 0;
}

int32_t EventBScore(RunRules* rules) {
  const RulesTableRow* row = rules ? rules->CurrentRow() : nullptr;
  return row ? Scaled(rules, row->EventBValue, row->EventCountB) : 0;
}

// The caller picks the scoring, as the row's Flagged is not read here. Each scaled part is
// truncated before the sum is multiplied: parts of 22 and 12 at a ScoreMultiplier of 1.5 give 51.
int32_t ScoreTotal(RunRules* rules, bool flaggedScoring) {
  if (!rules) return 0;
  int32_t v = 0;
  if (flaggedScoring) {
    const RulesTableRow* row = rules->CurrentRow();
    v = row ? Scaled(rules, rules->ExtraEventCount, row->ExtraEventValue) : 0;
  } else {
    TimedEffectList* list = GetEffectList(rules);
    v = (list ? list->SumFinished() : 0) + RowRewardsValue(rules) + RunRewardsValue(rules) + EventAScore(rules) +
        EventBScore(rules);
  }
  return static_cast<int32_t>(static_cast<float>(v) * rules->ScoreMultiplier);
}

int32_t DivideScore(int32_t score, int32_t divisor) {
  if (divisor == 0) return score;
  // The lowest int32_t has no positive counterpart, so the unsigned negation wraps it back to
  // itself; a score of 7 gives -7.
  if (divisor == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(score));  // no overflow trap
  return score / divisor;
}
