#pragma once
// Copies of the start-up messages and their summary.
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/log/MessageCollector.h"

// Copy the chosen list under the collector's lock (try first, then wait). The out array is
// replaced.
void CopyCollectedErrors(MessageCollector& collector, DynamicArray<WideText>& out);
void CopyCollectedWarnings(MessageCollector& collector, DynamicArray<WideText>& out);

// The summary of a utility command's run: errors first, then warnings, each list without texts
// that repeat (compared without case) and at most kSummaryLimit texts long unless all is set.
inline constexpr int kSummaryLimit = 50;
struct MessageSummary {
  DynamicArray<WideText> errors;
  DynamicArray<WideText> warnings;
  int droppedErrors = 0;
  int droppedWarnings = 0;
};
MessageSummary SummarizeMessages(const DynamicArray<WideText>& errors, const DynamicArray<WideText>& warnings,
                                 bool all);
