// Counter, random generators and text encoding.
#include "runtime/platform/PerformanceCounter.h"
#include "runtime/platform/Random.h"
#include "runtime/platform/TextEncoding.h"

#include <gtest/gtest.h>

TEST(PlatformServicesTest, RandIsTheFifteenBitLinearCongruentialGenerator) {
  PlatformSrand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(PlatformRand(), value);
  PlatformSrand(0);
  EXPECT_EQ(PlatformRand(), 38);
  EXPECT_EQ(PlatformRand(), 7719);
}

TEST(PlatformServicesTest, RuntimeGeneratorRepeatsForTheSameSeed) {
  SeedRuntimeRandom(0);
  const uint32_t a = RuntimeRandomUInt32(), b = RuntimeRandomUInt32();
  EXPECT_NE(a, b);
  SeedRuntimeRandom(0);
  EXPECT_EQ(RuntimeRandomUInt32(), a);
  const double f = RuntimeRandomFraction();
  EXPECT_GE(f, 0.0);
  EXPECT_LT(f, 1.0);
}

TEST(PlatformServicesTest, VirtualCounterAdvancesByStepAndOneCountPerRead) {
  const uint64_t real = QueryPerformanceCounter();
  EXPECT_LT(real, QueryPerformanceCounter());
  UseVirtualPerformanceCounter();
  const uint64_t first = QueryPerformanceCounter();
  EXPECT_EQ(QueryPerformanceCounter(), first + 1);
  AdvanceVirtualPerformanceCounter(125000000);
  EXPECT_EQ(QueryPerformanceCounter(), first + 2 + 125000000);
  UseRealPerformanceCounter();
}

TEST(PlatformServicesTest, Utf8RoundTripsAndMalformedBytesBecomeReplacements) {
  const std::string text = "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, u-umlaut, euro, emoji
  const std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide.size(), 5u);
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), std::u16string(u"\uFFFD\uFFFD"));  // overlong
  EXPECT_EQ(Utf8ToUtf16("x\xE2\x82"), std::u16string(u"x\uFFFD\uFFFD"));  // cut short
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}
