/*
 * Writes curves as JSON, loads them by object path and checks the values at, between and beyond
 * their keys, for interpolated, constant and empty curves.
 */
#include "runtime/world/FloatCurve.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/Objects.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

class FloatCurveTest : public testing::Test {
 protected:
  ScopedDataFolder data_;
};

TEST_F(FloatCurveTest, LoadsByPathAndEvaluatesBetweenAndBeyondItsKeys) {
  // The keys are given out of time order, and evaluation must still run through them as 0, 1, 2.
  data_.Write("curves/Fade.json", R"({ "keys": [[1.0, 10.0], [0.0, 0.0], [2.0, 10.0]] })");
  data_.Write("curves/Steps.json", R"({ "interpolation": "constant", "keys": [[0, 1], [1, 2]] })");
  auto* fade = CastObject<FloatCurve>(LoadObjectByPath(WideText(u"/Data/curves/Fade.Fade"), FloatCurve::StaticClass()));
  ASSERT_NE(fade, nullptr);
  // At 0.5, halfway from 0 to 10, the value is 5; before the first key and after the last, the end
  // values hold.
  const std::pair<float, float> table[] = {{-1, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {1.5f, 10}, {3, 10}};
  for (auto [t, v] : table) EXPECT_FLOAT_EQ(fade->Evaluate(t), v) << t;
  float minTime, maxTime;
  fade->GetTimeRange(minTime, maxTime);
  EXPECT_FLOAT_EQ(minTime, 0);
  EXPECT_FLOAT_EQ(maxTime, 2);
  EXPECT_EQ(LoadObjectByPath(WideText(u"/Data/curves/Fade.Fade"), nullptr), fade);  // loaded once
  auto* steps = CastObject<FloatCurve>(LoadObjectByPath(WideText(u"/Data/curves/Steps.Steps"), nullptr));
  ASSERT_NE(steps, nullptr);
  EXPECT_FLOAT_EQ(steps->Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(steps->Evaluate(1.0f), 2);
  // A curve without keys evaluates to 0.
  EXPECT_FLOAT_EQ(CreateObject<FloatCurve>()->Evaluate(1.0f), 0);
}

}  // namespace
