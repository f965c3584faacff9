// Rewards, event counts and the score total of a run on the current row.
#include <gtest/gtest.h>

#include <climits>

#include "game/central/RewardRecord.h"
#include "game/central/RunScore.h"
#include "game/state/TimedEffectGoals.h"
#include "tests/game/screens/EffectRulesFixture.h"

namespace {

// Checks how rewards, counted events and finished effects on the fixture's row become values,
// texts and a score. The reward calls fill the record they are given and also add to lists on the
// row or the rules; RowRewardsValue and RunRewardsValue work out their sums from what was
// collected, not from the records' values. Scaled figures are cut toward zero, so the point at
// which the cut happens decides the result. This helper reads back the text that reward calls
// append to a record.
std::string SecondText(const RewardRecord& record) { return record.Label.SecondText.ToUtf8(); }

TEST(RunScoreTest, RowRewardIsScaledByTheStepAndAppendsItsTextWithoutSeparator) {
  EffectRulesFixture f;
  f.row->StepFactor = 1.5f;  // counter 0: StepScale 1.5
  f.row->RowRewardValue = 3;
  RewardRecord record;
  ShowRowRewardText(f.rules, record);
  EXPECT_EQ(record.Value, 4) << "trunc(1.5 x 3)";
  EXPECT_EQ(SecondText(record), "Reward +4");
  ShowRowRewardText(f.rules, record);
  EXPECT_EQ(SecondText(record), "Reward +4Reward +4") << "a record given twice carries both texts";
  EXPECT_EQ(f.row->RowRewards.Num(), 2);
  // The sum is scaled first and cut once, giving 9, while adding the two shown rewards of 4 would
  // give 8.
  EXPECT_EQ(RowRewardsValue(f.rules), 9) << "trunc(1.5 x (2 x 3))";
}

TEST(RunScoreTest, RunRewardOnFlaggedAndUnflaggedRows) {
  EffectRulesFixture f;
  f.row->StepFactor = 2.0f;
  f.row->RunRewardValue = 5;
  f.row->AllowanceReward = 7;
  RewardRecord record;
  // A marker value that no reward here produces, so an unwanted write would show.
  record.Value = 99;
  f.row->Flagged = 1;
  AddRowReward(f.rules, record);
  EXPECT_EQ(record.Value, 99) << "a flagged row keeps the record's value";
  // The charge is taken as it stands: 7, not 14, although the step factor is 2.
  EXPECT_EQ(f.row->Allowance, 7);
  EXPECT_EQ(f.rules->RewardTotal, 7);
  EXPECT_EQ(SecondText(record), "Bonus charge 7");

  f.row->Flagged = 0;
  RewardRecord plain;
  AddRowReward(f.rules, plain);
  EXPECT_EQ(plain.Value, 10);
  EXPECT_EQ(SecondText(plain), "Run bonus 10");
  // Both lists grow on flagged and unflagged calls alike. The run total therefore counts the
  // flagged call too: 2 x (2 x 5) = 20.
  EXPECT_EQ(f.row->AllowanceRewards.Num(), 2);
  EXPECT_EQ(f.rules->RunRewards.Num(), 2);
  EXPECT_EQ(RunRewardsValue(f.rules), 20);
}

TEST(RunScoreTest, EventCounts) {
  EffectRulesFixture f;
  CountRowEventA(f.rules);
  EXPECT_EQ(f.row->EventCountA, 1);
  EXPECT_EQ(f.rules->LevelEventCountA, 1);

  // The text holds both keywords, with "RARE" in front. The event still goes to KeywordEventCount,
  // so the order of the checks decides, not the position in the text.
  CountRowEventB(f.rules, WideText(u"a RARE Secret"));
  EXPECT_EQ(f.row->KeywordEventCount, 1) << "the first keyword wins";
  EXPECT_EQ(f.rules->ExtraEventCount, 0);
  CountRowEventB(f.rules, WideText(u"rare find"));
  EXPECT_EQ(f.rules->ExtraEventCount, 1);
  EXPECT_TRUE(f.rules->ExtraCounted);
  EXPECT_EQ(f.row->EventCountB, 2);
  EXPECT_EQ(f.rules->LevelEventCountB, 2);
  EXPECT_EQ(f.rules->LastEventText.ToUtf8(), "rare find");

  f.rules->SelectRow(2);  // no such row: nothing counted
  CountRowEventB(f.rules, WideText(u"rare"));
  // This count lives in the rules, not in the row, yet it also stands still when no row is found.
  EXPECT_EQ(f.rules->LevelEventCountB, 2);
}

// The cut comes after the step scale and again after the multiplier: -9 x 1.5 = -13.5 becomes -13,
// then -13 x 0.5 = -6.5 becomes -6. Rounding down would give -14 and -7.
TEST(RunScoreTest, ScoreTotalScalesAndTruncatesTowardZero) {
  struct Case {
    bool flagged;
    int32_t eventAValue, eventACount, extraValue, extraCount;
    float multiplier;
    int32_t expected;
  } cases[] = {
      {false, 3, 2, 0, 0, 1.0f, 9},      // trunc(1.5 x 6)
      {false, 3, 2, 0, 0, 0.0f, 0},
      {false, -3, 1, 0, 0, 1.0f, -4},    // trunc(-4.5)
      {false, -3, 1, 0, 0, 0.5f, -2},    // trunc(-4 x 0.5)
      {false, -3, 3, 0, 0, 0.5f, -6},    // trunc(-13 x 0.5) = trunc(-6.5)
      {true, 3, 2, 4, 3, 1.0f, 18},      // only the extra events count: trunc(1.5 x 12)
  };
  for (const Case& c : cases) {
    EffectRulesFixture f;
    f.row->StepFactor = 1.5f;
    f.row->EventAValue = c.eventAValue;
    f.row->EventCountA = c.eventACount;
    f.row->ExtraEventValue = c.extraValue;
    f.rules->ExtraEventCount = c.extraCount;
    f.rules->ScoreMultiplier = c.multiplier;
    // The flag is passed as an argument; the row's own Flagged field is left alone.
    EXPECT_EQ(ScoreTotal(f.rules, c.flagged), c.expected) << c.eventAValue << " x " << c.eventACount;
  }
}

TEST(RunScoreTest, ScoreTotalCountsTheFinishedEffects) {
  EffectRulesFixture f;
  f.SetTemplates({TripleTargetEffect::StaticClass()});
  f.rules->LevelEventCountB = 1;
  f.list->Templates.Add(static_cast<TimedEffect*>(CreateObject(RangeEffectB::StaticClass(), f.rules)));
  f.row->KeywordEventCount = 5;
  f.list->Restart();
  ASSERT_EQ(f.list->Active.Num(), 2);
  TimedEffect* key = f.list->Active[0].Get();
  ASSERT_TRUE(key->Untimed);
  // Puts the untimed effect at its target by hand; the tick that follows lets the list take note
  // before the score is read.
  key->Count = key->Target;
  f.list->Tick();
  EXPECT_EQ(ScoreTotal(f.rules, false), 1200) << "1000 x level 1 x 1.2; the row adds nothing at step 0";
  EXPECT_EQ(ScoreTotal(f.rules, true), 0) << "flagged scoring ignores the effects";
}

TEST(RunScoreTest, DivisionTruncatesTowardZeroAndNeverDividesByZero) {
  // The last case is the one quotient that does not fit: -INT_MIN is one above INT_MAX, and a
  // plain division would be undefined, so the score comes back unchanged. A divisor of 0 also
  // returns the score.
  struct Case {
    int32_t score, divisor, expected;
  } cases[] = {{7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {7, 0, 7}, {0, 0, 0}, {INT_MIN, -1, INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(DivideScore(c.score, c.divisor), c.expected) << c.score << " / " << c.divisor;
}

}  // namespace
