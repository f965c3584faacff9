/*
 * Checks that a freshly made table widget already holds its full key-to-bytes map, and that the
 * builder gives the same number of records, with its last two out of numeric order.
 */
#include "game/screens/CodeTableWidget.h"

#include <vector>

#include "tests/runtime/ui/UiTestSupport.h"

namespace {

using CodeTableWidgetTest = UiTest;

TEST_F(CodeTableWidgetTest, TheMapHoldsEverySequenceNumberWithItsBytesHighestFirst) {
  auto* table = Make<CodeTableWidget>();
  EXPECT_EQ(table->CodeMap.Num(), 41);
  struct Case {
    uint8_t key;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{1, {55, 27, 27}}, {15, {59, 37, 0}}, {40, {77, 45, 4}}, {41, {79, 45, 4}}, {26, {150, 21, 21}}};
  for (const Case& c : cases) {
    const DynamicArray<uint8_t>* bytes = table->CodeMap.Find(c.key);
    ASSERT_NE(bytes, nullptr) << int(c.key);
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->end()), c.bytes) << int(c.key);
  }
  // The map has 41 entries, so finding each key from 1 to 41 leaves no room for a stray one.
  for (int key = 1; key <= 41; ++key) EXPECT_TRUE(table->CodeMap.Contains(static_cast<uint8_t>(key))) << key;
  EXPECT_FALSE(table->CodeMap.Contains(0));
  DynamicArray<CodeTableRecord> built;
  CodeTableBuilder(built);
  ASSERT_EQ(built.Num(), 41);
  EXPECT_EQ(built[39].Code & 0xFF, 41u) << "positions 40 and 41 carry 41 and 40";
  EXPECT_EQ(built[40].Code & 0xFF, 40u);
}

}  // namespace
