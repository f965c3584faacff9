/*
 * Checks that a requested load calls back only from RunAsyncLoads, even when its path names
 * nothing, and that a cancelled request never does.
 */
#include "runtime/assets/AsyncAssetLoads.h"

#include <gtest/gtest.h>

namespace {
TEST(AsyncAssetLoadsTest, ARequestCallsBackOnceOnALaterRunAndACancelledOneNever) {
  int first = 0, second = 0;
  const AsyncLoadHandle a = RequestAsyncLoad(WideText(u"Test"), {WideText(u"/Data/none/Missing.Missing")}, [&first] { ++first; });
  const AsyncLoadHandle b = RequestAsyncLoad(WideText(u"Test"), {WideText(u"/Data/none/Missing.Missing")}, [&second] { ++second; });
  EXPECT_NE(a, 0u);
  EXPECT_EQ(first, 0) << "nothing runs at the request";
  EXPECT_TRUE(IsAsyncLoadRunning(b));
  EXPECT_TRUE(CancelAsyncLoad(b));
  EXPECT_FALSE(CancelAsyncLoad(b));
  // Two requests less the cancelled one leave 1, and the next run finds 0.
  EXPECT_EQ(RunAsyncLoads(), 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(RunAsyncLoads(), 0);
  EXPECT_FALSE(IsAsyncLoadRunning(a));
  EXPECT_EQ(RequestAsyncLoad(WideText(u"Test"), {}, [] {}), 0u) << "no paths, no request";
}
}  // namespace
