/*
 * Follows a progress scope from construction through its steps to its end, which comes either from
 * End or from the destructor. The first test watches the scope's texts through weak holders, so
 * that it can tell when the last strong holder lets go. The second takes the same path with
 * reporting on and off and counts the lines that reach the log.
 */
#include "runtime/engine/StartupProgressScope.h"

#include <gtest/gtest.h>

#include "runtime/log/MessageCollector.h"
#include "tests/support/LogCapture.h"

namespace {

using ProgressScopeTextObserver = WeakSharedHolder<DisplayText, SharedHolderKind::ThreadSafe>;

DisplayText Text(const char16_t* text) { return DisplayText(WideText(std::u16string_view(text))); }

}  // namespace

TEST(StartupProgressScopeTest, EndingReleasesTheTextsAndTheLastReleaseDestroysThem) {
  MessageCollector collector;
  ProgressScopeText kept;
  ProgressScopeTextObserver title;
  {
    StartupProgressScope scope(3, Text(u"Loading"), true, &collector);
    // The record is held by reference, so the later steps and the end show through it without
    // asking the scope again.
    const ProgressScopeRecord& record = scope.GetRecord();
    EXPECT_EQ(record.Context, &collector);
    ASSERT_TRUE(record.Title);
    EXPECT_EQ(record.Title->GetText(), WideText(u"Loading"));
    kept = record.Title;
    title = ProgressScopeTextObserver(kept);
    // The two strong holders are the record and kept; the weak title does not count.
    EXPECT_EQ(kept.GetController()->GetStrongCount(), 2);

    scope.Step(1, Text(u"maps"));
    ProgressScopeTextObserver firstStep(record.StepText);
    scope.Step(1, Text(u"sounds"));
    EXPECT_TRUE(firstStep.IsExpired()) << "a step's text is released when the next replaces it";
    ProgressScopeTextObserver secondStep(record.StepText);
    EXPECT_EQ(record.CompletedWork, 2);

    scope.End();
    EXPECT_TRUE(scope.IsEnded());
    EXPECT_FALSE(record.ReportsProgress);
    EXPECT_FALSE(record.Title);
    EXPECT_FALSE(record.StepText);
    EXPECT_TRUE(secondStep.IsExpired());
    EXPECT_FALSE(title.IsExpired()) << "another holder keeps the title";
    // Ending gave up the record's share, which leaves kept as the single holder.
    EXPECT_EQ(kept.GetController()->GetStrongCount(), 1);

    // An ended scope takes no more steps.
    scope.Step(1, Text(u"late"));
    EXPECT_EQ(record.CompletedWork, 2);
    EXPECT_FALSE(record.StepText);
  }
  kept.Reset();
  EXPECT_TRUE(title.IsExpired());

  // A scope that goes out of reach ends itself.
  ProgressScopeTextObserver unended;
  {
    StartupProgressScope scope(1, Text(u"Brief"), true, nullptr);
    unended = ProgressScopeTextObserver(scope.GetRecord().Title);
  }
  EXPECT_TRUE(unended.IsExpired());
}

TEST(StartupProgressScopeTest, ProgressIsLoggedAtVerboseOnlyWhileTheFlagIsSet) {
  for (const bool reports : {true, false}) {
    SCOPED_TRACE(reports);
    LogCapture log;
    {
      // The inner block destroys the scope before the counts are read, because the "ended" line is
      // written only then.
      StartupProgressScope scope(3, Text(u"Loading"), reports, nullptr);
      scope.Show();
      scope.Step(1, Text(u"maps"));
      // Work may advance by a fraction: 1 + 0.5 is logged as 1.5, while whole amounts appear
      // without decimals.
      scope.Step(0.5f, DisplayText());
    }
    EXPECT_EQ(log.Count(LogVerbosity::Verbose, "Progress \"Loading\" shown: 0 of 3"), reports ? 1 : 0);
    EXPECT_EQ(log.Count(LogVerbosity::Verbose, "Progress \"Loading\" step: 1 of 3, maps"), reports ? 1 : 0);
    EXPECT_EQ(log.Count(LogVerbosity::Verbose, "Progress \"Loading\" step: 1.5 of 3"), reports ? 1 : 0);
    EXPECT_EQ(log.Count(LogVerbosity::Verbose, "Progress \"Loading\" ended: 1.5 of 3"), reports ? 1 : 0);
    // The bare word matches all lines of the scope: one shown, two steps and one ended make 4, so
    // an extra line would be noticed too.
    EXPECT_EQ(log.Count(LogVerbosity::Verbose, "Progress"), reports ? 4 : 0);
  }
}
