/*
 * Copies the collector's message lists while holding its lock, then summarizes the copies without
 * it, so the slower text comparisons never hold up threads that are logging.
 */
#include "launch/CollectedMessages.h"

namespace {

void CopyUnderLock(MessageCollector& collector, const DynamicArray<WideText>& (MessageCollector::*list)() const,
                   DynamicArray<WideText>& out) {
  CriticalSection& lock = collector.Lock();
  if (!lock.TryEnter()) lock.Enter();
  // The getter returns a reference to the collector's own list, so the copy must finish before
  // Leave.
  out = (collector.*list)();
  lock.Leave();
}

void AddDistinct(const DynamicArray<WideText>& from, DynamicArray<WideText>& to, int& dropped, bool all) {
  for (const WideText& text : from) {
    bool seen = false;
    for (const WideText& kept : to)
      if (CompareWideTextNoCase(kept.CStr(), text.CStr()) == 0) seen = true;
    if (seen) continue;
    // The limit is tested after the repeat check, so a repeat of a kept text is not counted.
    // Dropped texts are not remembered: with 50 kept, a new text arriving twice adds 2.
    if (!all && to.Num() >= kSummaryLimit) {
      ++dropped;
      continue;
    }
    to.Add(text);
  }
}

}  // namespace

void CopyCollectedErrors(MessageCollector& collector, DynamicArray<WideText>& out) {
  CopyUnderLock(collector, &MessageCollector::ErrorsLocked, out);
}

void CopyCollectedWarnings(MessageCollector& collector, DynamicArray<WideText>& out) {
  CopyUnderLock(collector, &MessageCollector::WarningsLocked, out);
}

MessageSummary SummarizeMessages(const DynamicArray<WideText>& errors, const DynamicArray<WideText>& warnings,
                                 bool all) {
  MessageSummary summary;
  AddDistinct(errors, summary.errors, summary.droppedErrors, all);
  AddDistinct(warnings, summary.warnings, summary.droppedWarnings, all);
  return summary;
}
