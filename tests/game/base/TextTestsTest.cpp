/*
 * Pins down two text comparisons that ignore case: finding a text in a list, and matching a name
 * against a wide string, where only the whole text counts and not a prefix.
 */
#include "game/base/TextTests.h"

#include <gtest/gtest.h>


namespace {

TEST(TextTestsTest, ListHasTextIgnoresCase) {
  const DynamicArray<WideText> list{WideText(u"Alpha"), WideText(), WideText(u"beta")};
  EXPECT_TRUE(ListHasText(list, WideText(u"BETA")));
  EXPECT_TRUE(ListHasText(list, WideText()));  // the empty entry
  EXPECT_FALSE(ListHasText(list, WideText(u"Alph")));
  // With no entries, even the empty text is not found.
  EXPECT_FALSE(ListHasText(DynamicArray<WideText>(), WideText()));
}

TEST(TextTestsTest, NameAndTextMustAgreeOnTheTrailingNumber) {
  const NameValue door3(u"Door_3");
  EXPECT_TRUE(WideTextEqualsNameW(door3, u"door_3"));
  EXPECT_FALSE(WideTextEqualsNameW(door3, u"Door_4"));
  EXPECT_FALSE(WideTextEqualsNameW(door3, u"Door"));
  EXPECT_TRUE(WideTextEqualsNameW(NameValue(u"Door"), u"DOOR"));
  EXPECT_FALSE(WideTextEqualsNameW(NameValue(u"Door"), u"Doors"));
  // A default name matches the text "none".
  EXPECT_TRUE(WideTextEqualsNameW(NameValue(), u"none"));
}

}  // namespace
