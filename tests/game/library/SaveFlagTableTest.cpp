/*
 * Checks that adding a key again keeps its one element but resets its flag, and that reads without
 * a manager give false or zero.
 */
#include "game/library/SaveFlagTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveFlagTableTest, AddingAKeyTwiceKeepsOneElementAndResetsItsFlag) {
  SaveFlagTable table;
  // Starts true, so the false below must come from the call.
  bool present = true;
  const int32_t first = AddSaveFlagValue(table, 11, true, &present);
  EXPECT_FALSE(present);
  EXPECT_EQ(AddSaveFlagEntry(table, 11, &present), first);
  EXPECT_TRUE(present);
  EXPECT_EQ(table.Num(), 1);
  EXPECT_FALSE(*table.Find(11));
  AddSaveFlagValue(table, 11, true);
  EXPECT_TRUE(*table.Find(11));
}

TEST(SaveFlagTableTest, WithoutAManagerEveryFlagReadsFalse) {
  EXPECT_FALSE(GetSaveFlag(nullptr, 11));
  EXPECT_EQ(CountSetSaveFlags(nullptr), 0);
}

} // namespace
