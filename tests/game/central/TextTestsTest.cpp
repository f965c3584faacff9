/*
 * Checks the text search, the comparison of a name with a text, and the object/value list, each on
 * small literal cases. The text tests need no objects, while the list test makes its own and
 * destroys them at the end.
 */
#include "game/central/TextTests.h"

#include <gtest/gtest.h>

#include "game/central/ObjectValueList.h"
#include "runtime/object/Objects.h"

namespace {

TEST(TextTestsTest, ListHasTextIgnoresCase) {
  const DynamicArray<WideText> list{WideText(u"Alpha"), WideText(), WideText(u"beta")};
  EXPECT_TRUE(ListHasText(list, WideText(u"BETA")));
  EXPECT_TRUE(ListHasText(list, WideText()));  // the empty entry
  // A prefix is not a match: the whole entry has to be equal.
  EXPECT_FALSE(ListHasText(list, WideText(u"Alph")));
  EXPECT_FALSE(ListHasText(DynamicArray<WideText>(), WideText()));
}

TEST(TextTestsTest, NameAndTextMustAgreeOnTheTrailingNumber) {
  const NameValue door3(u"Door_3");
  EXPECT_TRUE(WideTextEqualsNameW(door3, u"door_3"));
  EXPECT_FALSE(WideTextEqualsNameW(door3, u"Door_4"));
  EXPECT_FALSE(WideTextEqualsNameW(door3, u"Door"));
  EXPECT_TRUE(WideTextEqualsNameW(NameValue(u"Door"), u"DOOR"));
  EXPECT_FALSE(WideTextEqualsNameW(NameValue(u"Door"), u"Doors"));
  EXPECT_TRUE(WideTextEqualsNameW(NameValue(), u"none"));
}

TEST(ObjectValueListTest, OnePairPerObjectAndRemovalKeepsTheOrder) {
  ObjectBase* a = CreateObject(ObjectBase::StaticClass());
  ObjectBase* b = CreateObject(ObjectBase::StaticClass());
  ObjectBase* c = CreateObject(ObjectBase::StaticClass());
  ObjectValueList list;
  list.Set({a}, 1.0f);
  list.Set({b}, 2.0f);
  list.Set({c}, 3.0f);
  // Setting a again overwrites its pair in place, so pair 0 holds 4.0 and the count stays 3; the
  // empty reference below adds no pair.
  list.Set({a}, 4.0f);
  list.Set({}, 5.0f);
  ASSERT_EQ(list.pairs.Num(), 3);
  EXPECT_EQ(list.pairs[0], (ObjectValuePair{4.0f, a}));
  list.pairs.Add(ObjectValuePair{6.0f, b});  // a second pair of b, made by the runtime's side
  // Both pairs of b go, at positions 1 and 3, which leaves a and c.
  list.Remove({b});
  list.Remove({});
  ASSERT_EQ(list.pairs.Num(), 2);
  EXPECT_EQ(list.pairs[0].object, a);
  EXPECT_EQ(list.pairs[1].object, c);
  for (ObjectBase* o : {a, b, c}) Destroy(o);
  CollectDestroyedObjects();
}

}  // namespace
