#pragma once
// The results of a run that ends with results: the score is banked in the save data, the
// results screen gets one line per value, and the run's counts are folded into the saved record
// of the mode (flagged runs in the second table, unflagged ones in the first).
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/state/RankedEntries.h"

class NamedMenuScreen;
class RunRules;
class ScreenManager;
struct SaveKindTables;

struct RunResultLine {
  WideText Label;
  WideText Value;
};

// What the results screen shows: the score line, the title and the line pairs.
struct RunResults {
  WideText ScoreLine;
  WideText Title;
  DynamicArray<RunResultLine> Pairs;
  // The score's part (score / the row's divisor), banked into the player's saved options.
  int32_t Part = 0;
  // The run as a statistics record (our choice of the order, which the summary panel reads: run
  // rewards, events B, events A, ticks, keyword events, row rewards, effects, level reached,
  // score), and whether it was a flagged run.
  RankedSumRecord Statistics{};
  bool Flagged = false;
};

// Banks the score, folds the run into the kind tables and answers the screen's lines. Without a
// kind entry for the row the record stays as it is (the score is still banked).
RunResults ShowRunResults(RunRules* rules, SaveKindTables& tables);
// The same on the save data of the rules' hub (the lines only without save data), shown on the
// results screen of the hub's screen manager.
RunResults ShowRunResults(RunRules* rules);
// The statistics lists record every run that ends with results: the run's record goes into the
// second list for a flagged run, else the first, scored by the run's score. A list keeps its
// kMaxStatisticsRecords best runs (our choice), dropping the lowest score (the oldest of equals).
inline constexpr int32_t kMaxStatisticsRecords = 20;
void RecordRunStatistics(RankedPair& lists, const RunResults& results);
// Opens the manager's named menu and puts the lines on it in place of earlier ones; the screen,
// or null when the manager has no named menu of the screen class.
NamedMenuScreen* ShowResultsScreen(ScreenManager* manager, const RunResults& results);
