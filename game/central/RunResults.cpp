/*
 * Closes a run: computes its score, turns its counts into labelled text lines, and adds them to
 * the saved totals and maxima. The one-argument ShowRunResults drives it all, choosing the save's
 * tables or a throwaway set, and calls the two-argument form, which does the arithmetic and
 * changes the tables. The finished results then go to the player's options, the ranked statistics,
 * the results screen and the platform link, in that order. Each pass adds to the totals again, so
 * it must happen once per run.
 */
#include "game/central/RunResults.h"

#include <algorithm>
#include <string>

#include "game/central/CentralAccess.h"
#include "game/central/PlatformUserLink.h"
#include "runtime/log/Log.h"
#include "core/DecimalText.h"
#include "game/base/KeyedText.h"
#include "game/central/RunRules.h"
#include "game/central/RunScore.h"
#include "game/screens/NamedMenuScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/TimedEffectList.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SaveKindTables.h"
#include "game/state/SharedAccessors.h"

namespace {

// The results' labels (our choice of the game's texts).
constexpr char16_t kResultScoreLabel[] = u"Score of this run, all counted";
constexpr char16_t kFlaggedTitle[] = u"Challenge run result";
constexpr char16_t kUnflaggedTitle[] = u"Practice run ended";
constexpr char16_t kRunRewardsLabel[] = u"Run rewards";
constexpr char16_t kRewardTotalLabel[] = u"Reward total";
constexpr char16_t kEventsBLabel[] = u"Events encountered";
constexpr char16_t kLevelLabel[] = u"Level is";
constexpr char16_t kTicksLabel[] = u"Seconds in the run";
constexpr char16_t kPartLabel[] = u"Banked share";
constexpr char16_t kScoreLabel[] = u"Final score";
constexpr char16_t kRowRewardsLabel[] = u"Row rewards/levels";
constexpr char16_t kRowRewardsValueLabel[] = u"Row reward sum";
constexpr char16_t kRunRewardsValueLabel[] = u"Run reward points";
constexpr char16_t kKeywordEventsLabel[] = u"Keyword events and levels";
constexpr char16_t kEventsALabel[] = u"Events & spawns";
constexpr char16_t kEffectsLabel[] = u"Effects done.";
constexpr char16_t kEffectsSumLabel[] = u"Effect reward total";
constexpr char16_t kScoreSeparator[] = u" ";
constexpr char16_t kPairSeparator[] = u"/";

WideText Keyed(const char16_t* text) { return MakeKeyedText(WideText(text)).GetText(); }

void AddPair(RunResults& results, const char16_t* label, const std::u16string& value) {
  results.Pairs.Add(RunResultLine{Keyed(label), WideText(value)});
}
void AddPair(RunResults& results, const char16_t* label, int32_t value) { AddPair(results, label, DecimalText(value)); }
// Two numbers share one line: 3 and 7 become "3/7".
void AddPair(RunResults& results, const char16_t* label, int32_t a, int32_t b) {
  AddPair(results, label, DecimalText(a) + kPairSeparator + DecimalText(b));
}

void RaiseTo(int32_t& field, int32_t value) { field = std::max(field, value); }

}  // namespace

RunResults ShowRunResults(RunRules* rules, SaveKindTables& tables) {
  RunResults results;
  if (!rules) return results;
  // Without a row the run counts as unflagged and its row counts are 0; the score and the run's
  // own totals are still shown.
  RulesTableRow* row = rules->CurrentRow();
  const bool flagged = row && row->Flagged;
  const int32_t score = ScoreTotal(rules, flagged);
  const int32_t counter = rules->CurrentRowCounter();
  // Added before the entry is looked up, so the total grows even when the early return below skips
  // the per-mode record.
  tables.Total += score;
  results.ScoreLine = Keyed(kResultScoreLabel);
  results.ScoreLine += kScoreSeparator;
  results.ScoreLine += DecimalText(score);

  const int32_t runRewards = rules->RunRewards.Num();
  const int32_t rowRewards = row ? row->RowRewards.Num() : 0;
  const int32_t eventsA = row ? row->EventCountA : 0;
  const int32_t eventsB = row ? row->EventCountB : 0;
  const int32_t keywordEvents = row ? row->KeywordEventCount : 0;
  // The list's reported count is its finished count.
  TimedEffectList* list = GetEffectList(rules);
  const int32_t effects = list ? list->Finished.Num() : 0;
  const int32_t part = DivideScore(score, row ? row->ScoreDivisor : 0);

  SaveKindEntry* entry = flagged ? FindKindEntrySecond(tables, rules->RowIndex) : FindKindEntry(tables, rules->RowIndex);
  // BestLevel counts from 1 while the counter counts from 0: a run ending at counter 4 stores 5 if
  // less was stored. An unflagged run at counter 0 stores 1, which is the least that
  // RunRules::IsModeUnlocked accepts.
  if (entry && entry->BestLevel < counter + 1) entry->BestLevel = counter + 1;
  if (flagged) {
    results.Title = Keyed(kFlaggedTitle);
    AddPair(results, kRunRewardsLabel, runRewards, rules->SwitchedTotal);
    AddPair(results, kRewardTotalLabel, rules->RewardTotal);
    AddPair(results, kEventsBLabel, eventsB);
    AddPair(results, kLevelLabel, counter + 1);
    AddPair(results, kTicksLabel, rules->TickCount);
  } else {
    results.Title = Keyed(kUnflaggedTitle);
    AddPair(results, kRowRewardsLabel, rowRewards, rules->LevelsPlayedA);
    AddPair(results, kRowRewardsValueLabel, RowRewardsValue(rules));
    AddPair(results, kRunRewardsLabel, runRewards, rules->SwitchedTotal);
    AddPair(results, kRunRewardsValueLabel, RunRewardsValue(rules));
    AddPair(results, kEventsBLabel, eventsB);
    AddPair(results, kLevelLabel, counter + 1);
    AddPair(results, kKeywordEventsLabel, keywordEvents, rules->LevelsPlayedB);
    AddPair(results, kEventsALabel, eventsA, rules->SpawnsTotal);
    AddPair(results, kEffectsLabel, effects, list ? list->CountFinishedAndPooled() : 0);
    AddPair(results, kEffectsSumLabel, list ? list->SumFinished() : 0);
  }
  results.Part = part;
  results.Flagged = flagged;
  // The values are told apart by position alone, so a change of order here also changes what
  // readers of stored records see.
  results.Statistics = {runRewards, eventsB, eventsA, rules->TickCount, keywordEvents, rowRewards, effects, counter + 1, score};
  AddPair(results, kPartLabel, part);
  AddPair(results, kScoreLabel, score);

  // The lines are complete by now, so the screen is full even without an entry.
  if (!entry) return results;
  entry->TotalRunRewards += runRewards;
  entry->TotalEventsB += eventsB;
  entry->TotalTicks += rules->TickCount;
  entry->TotalRowRewards += rowRewards;
  entry->TotalScore += score;
  // One field serves both kinds: a flagged run adds its extra events, an unflagged one its
  // zero-based counter, so a run shown as level 4 adds 3.
  if (flagged) {
    entry->TotalLevelsOrExtras += rules->ExtraEventCount;
  } else {
    entry->TotalLevelsOrExtras += counter;
    entry->TotalEventsA += eventsA;
    entry->TotalKeywordEvents += keywordEvents;
    entry->TotalEffects += effects;
  }
  RaiseTo(entry->MaxRunRewards, runRewards);
  RaiseTo(entry->MaxEventsA, eventsA);
  RaiseTo(entry->MaxEventsB, eventsB);
  RaiseTo(entry->MaxTicks, rules->TickCount);
  RaiseTo(entry->MaxKeywordEvents, keywordEvents);
  RaiseTo(entry->MaxRowRewards, rowRewards);
  RaiseTo(entry->MaxEffects, effects);
  // This maximum keeps the zero-based counter, unlike BestLevel above, which holds counter + 1.
  RaiseTo(entry->MaxLevel, counter);
  RaiseTo(entry->BestScore, score);
  return results;
}

// The new record is added first and then competes with the rest: with 20 kept and a lower score
// than all of them, it is the one taken out again. Both groups start with the same numbers.
void RecordRunStatistics(RankedPair& lists, const RunResults& results) {
  DynamicArray<RankedEntry>& list = results.Flagged ? lists.Second : lists.First;
  RankedEntry entry;
  entry.FirstGroup = results.Statistics;
  entry.SecondGroup = results.Statistics;
  list.Add(entry);
  // A loop, not a single removal, so a list that was already longer than the limit also shrinks to
  // it.
  while (list.Num() > kMaxStatisticsRecords) {
    int32_t lowest = 0;
    // Scores 50, 30, 30 give index 1: the strict comparison stays with the first of equals, which
    // was appended earliest.
    for (int32_t i = 1; i < list.Num(); ++i)
      if (list[i].Score() < list[lowest].Score()) lowest = i;
    list.RemoveAt(lowest);
  }
}

NamedMenuScreen* ShowResultsScreen(ScreenManager* manager, const RunResults& results) {
  if (!manager) return nullptr;
  // Closing the named menu takes it off the screen but leaves it marked visible, and the manager
  // shows only screens that are not: a kept menu off the screen is hidden first, so it comes up
  // again. (The shipped class starts hidden for the same reason.)
  if (ScreenBase* kept = manager->NamedScreen.Get(); kept && !kept->IsOnScreen())
    kept->SetVisibility(WidgetVisibility_Collapsed);
  auto* screen = CastObject<NamedMenuScreen>(manager->SetNamedMenuOpen(true, false));
  if (!screen) return nullptr;
  // The named menu is made once and kept, so the lines of an earlier run go first.
  screen->Pairs.Empty();
  screen->Lines.Empty();
  AppendTextLine(screen, DisplayText(results.ScoreLine));
  SetHeaderTitle(screen, DisplayText(results.Title));
  for (const RunResultLine& pair : results.Pairs)
    AppendTextLinePair(screen, DisplayText(pair.Label), DisplayText(pair.Value));
  return screen;
}

RunResults ShowRunResults(RunRules* rules) {
  GameStateManager* manager = rules ? GetGameStateManager(rules) : nullptr;
  GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  // Takes the place of the save's tables when there is no save data, so the lines can still be
  // computed; its numbers are dropped on return.
  SaveKindTables scratch;
  // Both sides of the choice are lvalues, so the call works on the save's own tables and not on a
  // copy.
  RunResults results = ShowRunResults(rules, data ? *data->GetKindTables() : scratch);
  // The player record is the save options: its count member takes the part.
  if (data) AddToInt20(data->Options, results.Part);
  if (data) RecordRunStatistics(data->StatisticsRecords, results);
  GW_LOG(LogRun, Display, "results: %s (banked total %d)", results.ScoreLine.ToUtf8().c_str(),
         data ? data->GetKindTables()->Total : scratch.Total);
  if (rules) ShowResultsScreen(GetHubScreenManager(GetWorldHub(rules)), results);
  // Comes last so that the tables handed over already contain this run.
  if (rules) PlatformUserLink::HandRunResult(rules, data ? *data->GetKindTables() : scratch);
  return results;
}
