/*
 * Checks the ensure macro through two small functions, one with a result and one without: a failed
 * condition is logged once for its place in the code and makes the function return early.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/log/Checks.h"
#include "tests/support/LogCapture.h"

namespace {

int ItemAt(const int* items, int count, int index) {
  GW_ENSURE(index >= 0 && index < count, -1, "item %d of %d", index, count);
  return items[index];
}

void Touch(int* target, int& touched) {
  // The empty second argument gives a return without a value, and a null target never reaches the
  // increment.
  GW_ENSURE(target != nullptr, , "nothing to touch");
  ++*target;
  ++touched;
}

}  // namespace

TEST(EnsureTest, AFailedEnsureLogsOncePerSiteAndReturnsTheResult) {
  LogCapture log;
  const int items[] = {4, 5};
  EXPECT_EQ(ItemAt(items, 2, 1), 5);
  EXPECT_EQ(log.CountErrors("Ensure failed"), 0);
  EXPECT_EQ(ItemAt(items, 2, 7), -1);
  EXPECT_EQ(ItemAt(items, 2, -1), -1);
  // Two calls failed at this one place, but a single line is logged, and it carries the first
  // failure's numbers, 7 of 2.
  EXPECT_EQ(log.CountErrors("Ensure failed: index >= 0 && index < count at "), 1);
  EXPECT_EQ(log.CountErrors("EnsureTest.cpp:"), 1);
  EXPECT_EQ(log.CountErrors(": item 7 of 2"), 1);

  // Another site reports on its own; a void function returns nothing.
  int touched = 0;
  Touch(nullptr, touched);
  int value = 1;
  Touch(&value, touched);
  EXPECT_EQ(touched, 1);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(log.CountErrors("nothing to touch"), 1);
}
