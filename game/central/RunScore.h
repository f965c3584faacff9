#pragma once
// The rewards, event counts and score total of a run, kept on the rules object of play and its
// current row. Every step does nothing (or answers 0) without rules.
#include <cstdint>

#include "core/WideText.h"
#include "game/central/CentralAccess.h"
#include "runtime/object/NameValue.h"

class RunRules;
struct RewardRecord;

// The game's texts of rewards and events (our choice).
inline constexpr char16_t kAllowanceRewardText[] = u"Bonus charge";  // 12 characters, keyed
inline constexpr char16_t kRunRewardText[] = u"Run bonus";           // 9 characters, keyed
inline constexpr char16_t kRewardValueSeparator[] = u" ";
inline constexpr char16_t kRowRewardText[] = u"Reward +";            // 8 characters, not keyed
inline constexpr char16_t kKeywordEventWord[] = u"secret";           // 6 characters
inline constexpr char16_t kExtraEventWord[] = u"rare";               // 4 characters
// The hub meter that counts extra events.
inline constexpr char16_t kExtraEventMeter[] = u"ExtraEvents";

// A reward of the run: on a Flagged row the row's allowance grows (the record keeps its value);
// otherwise the record is worth the run reward value. The record's text grows by the reward text.
void AddRowReward(RunRules* rules, RewardRecord& record);
// A reward of the row, worth the row reward value.
void ShowRowRewardText(RunRules* rules, RewardRecord& record);
// CountRowEventA(rules) is declared in CentralAccess.h: the characters count through it.
// Takes the text: it becomes the rules' last event text.
void CountRowEventB(RunRules* rules, WideText text);

int32_t RowRewardsValue(RunRules* rules);
int32_t RunRewardsValue(RunRules* rules);
int32_t EventAScore(RunRules* rules);
int32_t EventBScore(RunRules* rules);
// The run's score, scaled by the rules' score multiplier and truncated toward zero.
int32_t ScoreTotal(RunRules* rules, bool flaggedScoring);
// The score as the results show it: score / divisor truncated toward zero; a divisor of 0 (which
// the data check reports) leaves the score undivided.
int32_t DivideScore(int32_t score, int32_t divisor);
