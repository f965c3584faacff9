/*
 * Checks how scored entries are chosen and summed, and how direction words in a text become a
 * placement. An entry's score sits in element 8 of its second group. FindHighestRankedCopy adds
 * the winners of the two sides element by element, while SumRankedEntries adds up one whole side
 * whatever the scores.
 */
#include "game/state/RankedEntries.h"

#include <gtest/gtest.h>

#include "game/state/DirectionText.h"

namespace {

// The score goes in after the fill, which would otherwise overwrite element 8.
RankedEntry Entry(int32_t score, int32_t value) {
  RankedEntry entry;
  entry.FirstGroup.fill(value);
  entry.SecondGroup.fill(value);
  entry.SecondGroup[8] = score;
  return entry;
}

TEST(RankedEntries, OnlyScoresAboveMinusOneAreRankedAndTheFirstOfEqualsWins) {
  RankedPair pair;
  EXPECT_EQ(FindHighestRanked(pair, true), nullptr);
  pair.First.Add(Entry(-1, 1));
  pair.First.Add(Entry(-7, 2));
  EXPECT_EQ(FindHighestRanked(pair, true), nullptr);
  pair.First.Add(Entry(3, 3));
  pair.First.Add(Entry(3, 4));
  pair.First.Add(Entry(0, 5));
  ASSERT_NE(FindHighestRanked(pair, true), nullptr);
  // Values 3 and 4 tie at score 3, and the value tells which entry won.
  EXPECT_EQ(FindHighestRanked(pair, true)->FirstGroup[0], 3);
}

TEST(RankedEntries, TheRankedCopyAddsBothSidesAndCountsAMissingSideAsZeros) {
  RankedPair pair;
  pair.First.Add(Entry(5, 2));
  pair.Second.Add(Entry(-2, 100));  // never ranked
  RankedSumRecord copy = FindHighestRankedCopy(pair);
  EXPECT_EQ(copy[0], 2);
  EXPECT_EQ(copy[8], 5);
  // Now the second side has a winner too: 2 + 10 = 12, and the scores 5 + 1 = 6.
  pair.Second.Add(Entry(1, 10));
  copy = FindHighestRankedCopy(pair);
  EXPECT_EQ(copy[0], 12);
  EXPECT_EQ(copy[8], 6);
  EXPECT_EQ(FindHighestRankedCopy(RankedPair())[4], 0);
  // 100 + 10: the entry with score -2 is left out of the ranking but not out of this sum.
  EXPECT_EQ(SumRankedEntries(pair, false)[3], 110);
  EXPECT_EQ(SumRankedEntries(RankedPair(), true)[3], 0);
}

TEST(DirectionText, TheFirstMissingDirectionWordChoosesTheYaw) {
  const Vector3 at(10, 0, 0);
  EXPECT_EQ(MakeTransformFromDirectionText(WideText(u"no word here"), at).translation, Vector3());
  const Transform west = MakeTransformFromDirectionText(WideText(u"Place East"), at);  // West is missing: yaw 0
  EXPECT_TRUE(west.translation.Equals({110, 0, 0}, 1e-3f));
  // West is missing as well, yet the yaw is 90, so East is looked for first. The 100 unit offset
  // follows the yaw, here along Y.
  const Transform east = MakeTransformFromDirectionText(WideText(u"place"), at);  // East missing: yaw 90
  EXPECT_TRUE(east.translation.Equals({10, 100, 0}, 1e-3f));
  const Transform all = MakeTransformFromDirectionText(WideText(u"Place East West North South"), at);
  EXPECT_TRUE(all.rotation.Equals(Quaternion::Identity()));
  EXPECT_TRUE(all.translation.Equals({110, 0, 0}, 1e-3f));
}

TEST(DirectionText, LevelRatioIsZeroWhenTheCurrentValueIsTheBase) {
  EXPECT_EQ(LevelRatio(5, 5, 2), 0.0f);
  EXPECT_FLOAT_EQ(LevelRatio(10, 2, 4), 0.5f);
}

}  // namespace
