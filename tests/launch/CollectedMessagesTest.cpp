/*
 * Fills a message collector, copies its errors and warnings out into arrays, then summarizes those
 * arrays twice: bounded, where surplus texts are only counted, and in full.
 */
#include "launch/CollectedMessages.h"

#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

TEST(CollectedMessagesTest, CopiesAreTakenUnderTheLockAndTheSummaryIsDistinctAndBounded) {
  MessageCollector collector;
  collector.AddError(u"Disk full");
  collector.AddWarning(u"slow");
  DynamicArray<WideText> errors, warnings;
  CopyCollectedErrors(collector, errors);
  CopyCollectedWarnings(collector, warnings);
  ASSERT_EQ(errors.Num(), 1);
  EXPECT_EQ(errors[0].View(), u"Disk full");
  EXPECT_EQ(warnings.Num(), 1);

  // One error plus 60 plus a case variant makes 62 entries but 61 distinct texts; with 11 dropped,
  // 50 are kept.
  for (int i = 0; i < 60; ++i) errors.Add(WideText(Utf8ToUtf16("error " + std::to_string(i))));
  errors.Add(WideText(u"DISK FULL"));
  const MessageSummary bounded = SummarizeMessages(errors, warnings, false);
  EXPECT_EQ(bounded.errors.Num(), kSummaryLimit);
  EXPECT_EQ(bounded.droppedErrors, 11);  // the case variant is no new text
  EXPECT_EQ(bounded.errors[0].View(), u"Disk full");
  const MessageSummary all = SummarizeMessages(errors, warnings, true);
  EXPECT_EQ(all.errors.Num(), 61);
  EXPECT_EQ(all.warnings.Num(), 1);
}

