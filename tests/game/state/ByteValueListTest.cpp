// RemoveByteValue and AppendBytesAsFloats.
#include <gtest/gtest.h>

#include <vector>

#include "game/state/ByteValueList.h"

namespace {

// The function returns how many bytes it removed, which is the difference of the two sizes: 7 - 4
// = 3 in the second case. A value that is absent and an empty list both give 0.
TEST(ByteValueListTest, RemoveByteValueKeepsTheOrderOfTheRest) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint8_t value;
    std::vector<uint8_t> kept;
  } cases[] = {
      {{7, 7, 7}, 7, {}},
      {{1, 7, 2, 3, 7, 7, 4}, 7, {1, 2, 3, 4}},
      {{7, 1, 2}, 7, {1, 2}},
      {{1, 2, 7}, 7, {1, 2}},
      {{1, 2, 3}, 7, {1, 2, 3}},
      {{}, 7, {}},
  };
  for (const Case& c : cases) {
    DynamicArray<uint8_t> bytes;
    for (uint8_t b : c.bytes) bytes.Add(b);
    EXPECT_EQ(RemoveByteValue(bytes, c.value), static_cast<int32_t>(c.bytes.size() - c.kept.size()));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), c.kept);
  }
  DynamicArray<float> floats{1.5f};
  DynamicArray<uint8_t> bytes{0, 255};
  // The bytes go behind the 1.5 already there and keep their number, so 255 becomes 255.0 and is
  // not scaled to 1.
  AppendBytesAsFloats(floats, bytes);
  EXPECT_EQ(std::vector<float>(floats.begin(), floats.end()), (std::vector<float>{1.5f, 0.0f, 255.0f}));
}

}  // namespace
