/*
 * Checks how timed samples become a velocity and how Advance then slows it down to exactly 0.
 */
#include "runtime/ui/VelocityTracker.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(VelocityTrackerTest, SamplesGiveTheVelocityThatThenFadesToAStop) {
  VelocityTracker tracker;
  for (int i = 0; i <= 6; ++i) tracker.AddSample(10, i / 60.0);  // 10 units a frame at 60 frames a second
  EXPECT_NEAR(tracker.Advance(1.0f / 60), 600.0f, 0.5f);
  const float next = tracker.Advance(0.5f);
  EXPECT_NEAR(next, 600.0f * std::exp(-VelocityTracker::kFriction * 0.5f), 0.5f);
  float v = next;
  // The limit of 200 steps lets a velocity that does not reach 0 fail the test instead of looping
  // for ever.
  for (int i = 0; i < 200 && v != 0; ++i) v = tracker.Advance(0.1f);
  EXPECT_EQ(v, 0.0f) << "it stops below the stop speed";
  tracker.AddSample(-3, 5.0);
  // -3 units giving -30 a second means a window of 0.1 seconds.
  EXPECT_NEAR(tracker.GetVelocity(), -30.0f, 0.01f) << "a lone sample counts over the window";
  tracker.Reset();
  EXPECT_EQ(tracker.Advance(0.1f), 0.0f);
}
