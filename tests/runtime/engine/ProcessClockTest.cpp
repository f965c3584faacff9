/*
 * Checks that frame deltas, first fixed and then measured by the real counter, add up on the
 * process clock.
 */
#include <gtest/gtest.h>

#include "runtime/engine/FrameTiming.h"
#include "runtime/platform/PerformanceCounter.h"

namespace {

TEST(ProcessClockTest, EveryFrameDeltaAdvancesTheProcessClock) {
  SetProcessSeconds(2.0);
  SetFixedDeltaSeconds(0.25);
  UpdateDeltaSeconds();
  UpdateDeltaSeconds();
  EXPECT_DOUBLE_EQ(GetProcessSeconds(), 2.5);
  // Zero switches the fixed step off, so the next delta is measured.
  SetFixedDeltaSeconds(0);
  UseRealPerformanceCounter();
  ResetDeltaClock();
  UpdateDeltaSeconds();
  EXPECT_GE(GetProcessSeconds(), 2.5);
  EXPECT_DOUBLE_EQ(GetProcessSeconds(), 2.5 + GetDeltaSeconds());
}

}  // namespace
