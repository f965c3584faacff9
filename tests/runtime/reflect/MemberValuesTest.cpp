/*
 * Compares and copies reflected values member by member, without naming the members in code. One
 * test makes two equal objects, changes a single member of one, expects that member to be
 * reported, and copies the values back before the next change. Another does the same for a plain
 * struct, which has no class behind it.
 */
#include "runtime/reflect/MemberValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/object/Objects.h"
#include "tests/runtime/reflect/ReflectTestTypes.h"

namespace {

// Each test gets a fresh pair of objects with default values. Both are destroyed before the
// collection runs, so neither is left over for a later test.
struct MemberValuesTest : testing::Test {
  void TearDown() override {
    Destroy(a);
    Destroy(b);
    CollectDestroyedObjects();
  }
  TestEverything* a = CreateObject<TestEverything>();
  TestEverything* b = CreateObject<TestEverything>();
};

// Turns the null result, which means no difference was found, into printable text so that failures
// stay readable.
std::string NameOf(const PropertyDescriptor* member) { return member ? member->name : "(none)"; }

}  // namespace

TEST_F(MemberValuesTest, EachDifferingMemberIsFoundAndTheCopyMendsIt) {
  // The containers are filled before the first copy because some changes below edit existing
  // elements, such as Numbers[1] and Nest.Items[0].
  a->Numbers = {1, 2};
  a->Meters.Add(NameValue(u"Speed"), 2.0f);
  a->Nest.Items.Add(TestInner{});
  a->Text = u"Hello";
  struct Case {
    const char* member;
    std::function<void(TestEverything&)> change;
  };
  // Each name is the outermost described member that must be reported: a weight deep inside Nest
  // counts as "Nest", while the bit Second has a description of its own and is reported by itself.
  const Case cases[] = {
      {"Byte", [](TestEverything& o) { o.Byte = 8; }},
      {"ULong", [](TestEverything& o) { o.ULong = 1; }},
      {"Float", [](TestEverything& o) { o.Float = -2.5f; }},
      {"Flag", [](TestEverything& o) { o.Flag = false; }},
      {"Second", [](TestEverything& o) { o.Bits.Second = true; }},
      {"Mode", [](TestEverything& o) { o.Mode = TestMode::Stopped; }},
      {"Name", [](TestEverything& o) { o.Name = NameValue(u"Other"); }},
      {"Text", [](TestEverything& o) { o.Text = u"Hullo"; }},
      {"Numbers", [](TestEverything& o) { o.Numbers[1] = 3; }},
      {"Numbers", [](TestEverything& o) { o.Numbers.Add(3); }},
      {"Meters", [](TestEverything& o) { o.Meters.Add(NameValue(u"Speed"), 3.0f); }},
      {"Nest", [](TestEverything& o) { o.Nest.Items[0].Weights[1] = 0.0f; }},
      {"Fixed", [](TestEverything& o) { o.Fixed[2] = 4; }},
      {"Ref", [](TestEverything& o) { o.Ref = &o; }},
      {"NotStored", [](TestEverything& o) { o.NotStored = 1; }},  // transient members count too
  };
  // Makes b equal to a, which each case relies on. The copy at the end of a case restores this for
  // the next one.
  CopyMemberValues(*b, *a);
  ASSERT_TRUE(MembersIdentical(*a, *b)) << NameOf(FindFirstDifferentMember(*a, *b));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    c.change(*b);
    EXPECT_EQ(NameOf(FindFirstDifferentMember(*a, *b)), c.member);
    // The arguments are swapped here to show that the comparison does not depend on their order.
    EXPECT_FALSE(MembersIdentical(*b, *a));
    CopyMemberValues(*b, *a);
    EXPECT_TRUE(MembersIdentical(*a, *b)) << NameOf(FindFirstDifferentMember(*a, *b));
  }
  // Texts compare as saved defaults do, without case.
  b->Text = u"HELLO";
  EXPECT_TRUE(MembersIdentical(*a, *b));
}

TEST(MemberValuesStructTest, StructsCompareAndCopyThroughTheirDescriptor) {
  TestInner x, y;
  y.Label = u"Other";
  // Label is the only difference; the other members still hold their equal defaults.
  EXPECT_EQ(NameOf(FindFirstDifferentMember(x, y)), "Label");
  CopyMemberValues(x, y);
  EXPECT_TRUE(MembersIdentical(x, y));
  EXPECT_EQ(x.Label, WideText(u"Other"));
}
