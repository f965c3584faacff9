// The reward actors' steps into the rules, the completion stats and the screen manager, reached
// through CentralAccess.h.
#include "game/central/CentralAccess.h"
#include "game/central/RewardRecord.h"
#include "game/central/RunScore.h"
#include "game/framework/GameActorBase.h"
#include "game/library/CompletionStats.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/DisplayText.h"

namespace {

// Copies the reward into a temporary record for the rules to work on, so nothing they change
// reaches the actor until TakeRulesRecord runs.
RewardRecord AsRulesRecord(const ActorRewardRecord& reward) {
  RewardRecord record;
  record.Label.FirstText = reward.EntryText;
  record.Label.SecondText = reward.DetailText;
  record.Flag = reward.DetailFlag;
  record.Value = reward.Amount;
  record.Extra = reward.Extra;
  return record;
}

// Copies back just the second text and the amount; the entry text, flag and extra value keep what
// the actor had, even if the rules changed them in the record.
void TakeRulesRecord(ActorRewardRecord& reward, const RewardRecord& record) {
  reward.DetailText = record.Label.SecondText;
  reward.Amount = record.Value;
}

}  // namespace

// Copy in, call, copy back, in that order; with null rules the reward stays untouched.
void AddRulesRowReward(RunRules* rules, ActorRewardRecord& reward) {
  if (!rules) return;
  RewardRecord record = AsRulesRecord(reward);
  AddRowReward(rules, record);
  TakeRulesRecord(reward, record);
}

void ShowRulesRowRewardText(RunRules* rules, ActorRewardRecord& reward) {
  if (!rules) return;
  RewardRecord record = AsRulesRecord(reward);
  ShowRowRewardText(rules, record);
  TakeRulesRecord(reward, record);
}

// Null stats give an empty text, while a category other than 3 or 4 gives the fixed missing
// description, so the two cases can be told apart.
DisplayText FindCompletionStatsEntryText(CompletionStats* stats, int32_t category, const WideText& key) {
  DisplayText text;
  if (!stats) return text;
  if (category == 3)
    stats->FindCategory3Entry(text, key);
  else if (category == 4)
    stats->FindCategory4Entry(text, key);
  else
    text = DisplayText(WideText(CompletionStats::MissingDescription));
  return text;
}

void ShowScreenManagerPrompt(ScreenManager* manager, const DisplayText& text, int32_t value) {
  if (manager) manager->SetPromptScreenVisible(true, text, value);
}

void StyleScreenManagerPopup(ScreenManager* manager, ObjectBase* popup) {
  if (manager) manager->StylePopup(popup);
}
