// The JSON records keep what the parser makes of the text: member order and duplicates, number
// kinds and their reads, refused text, the written form, and nesting that no call stack holds.
#include "runtime/assets/JsonValue.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

namespace {

// Gives the keys in stored order, so a test can check the order and the absence of repeats
// together.
std::vector<std::string> KeysOf(const JsonValue& object) {
  std::vector<std::string> keys;
  for (const JsonMember& member : object.Members()) keys.push_back(member.key);
  return keys;
}

TEST(JsonValueTest, MembersGoInByteOrderOfKeyAndARepeatedKeyKeepsItsLaterValue) {
  // Seven members with five different keys. By bytes B is 0x42, _ is 0x5F, a is 0x61 and b is
  // 0x62, and the escaped letter becomes the UTF-8 bytes C3 A9, which sort last.
  const JsonValue root = ParseJson(R"({"b": 1, "a": {"x": 1}, "B": 2, "_": 3, "a": [7], "\u00e9": 4, "b": "last"})");
  ASSERT_TRUE(root.IsObject());
  EXPECT_EQ(KeysOf(root), (std::vector<std::string>{"B", "_", "a", "b", "\xc3\xa9"}));
  ASSERT_NE(root.Find("a"), nullptr);
  ASSERT_TRUE(root.Find("a")->IsArray()) << "the later value replaces an object too";
  EXPECT_EQ(root.Find("a")->Items().at(0).AsInt64(), 7);
  EXPECT_EQ(root.Find("b")->AsString(), "last");
  EXPECT_EQ(root.Find("A"), nullptr) << "keys compare exactly";
  // Find on something that is not an object answers null, so lookups can be chained once each step
  // is known to be there.
  EXPECT_EQ(root.Find("b")->Find("b"), nullptr) << "a string has no members";

  // Arrays keep their order.
  const JsonValue list = ParseJson(R"([3, 1, 2])");
  ASSERT_EQ(list.Items().size(), 3u);
  EXPECT_EQ(list.Items()[0].AsInt64(), 3);
  EXPECT_EQ(list.Items()[2].AsInt64(), 2);
}

TEST(JsonValueTest, NumbersHaveTheParsersKindAndReadAsACastFromIt) {
  struct Case {
    const char* text;
    JsonValue::Type type;
    int64_t asInt64;
    double asDouble;
  };
  using T = JsonValue::Type;
  // The text decides the kind: plain digits are Unsigned, a minus makes even -0 Signed, and a
  // point or an exponent makes a Float. Whole numbers that fit neither 64-bit kind become a Float
  // as well.
  const Case cases[] = {
      {"0", T::Unsigned, 0, 0.0},
      {"-0", T::Signed, 0, 0.0},
      {"42", T::Unsigned, 42, 42.0},
      {"-42", T::Signed, -42, -42.0},
      {"1.0", T::Float, 1, 1.0},
      {"1e2", T::Float, 100, 100.0},
      {"-2.75", T::Float, -2, -2.75},
      {"-9223372036854775808", T::Signed, INT64_MIN, -9223372036854775808.0},
      {"18446744073709551615", T::Unsigned, -1, 18446744073709551615.0},
      {"18446744073709551616", T::Float, 0, 18446744073709551616.0},   // beyond 64 bits
      {"-9223372036854775809", T::Float, INT64_MIN, -9223372036854775809.0},
  };
  for (const Case& c : cases) {
    const JsonValue value = ParseJson(c.text);
    EXPECT_EQ(value.GetType(), c.type) << c.text;
    EXPECT_TRUE(value.IsNumber()) << c.text;
    EXPECT_EQ(value.IsInteger(), c.type != T::Float) << c.text;
    EXPECT_EQ(value.AsDouble(), c.asDouble) << c.text;
    // Casting a double outside the int64 range is undefined in C++, so the rows whose double is
    // 2^64 skip this. The row just below INT64_MIN rounds to exactly -2^63 and is still checked.
    if (c.asDouble >= -0x1p63 && c.asDouble < 0x1p63) {  // a Float is cut towards zero
      EXPECT_EQ(value.AsInt64(), c.asInt64) << c.text;
    }
    EXPECT_STREQ(value.TypeName(), "number");
  }
  // A float read goes straight from the integer (one rounding, not two through double).
  // 2^53 + 2^29 + 1: through double it lands on a tie and rounds down, straight to float it rounds up.
  EXPECT_EQ(ParseJson("9007199791611905").AsFloat(), static_cast<float>(UINT64_C(9007199791611905)));
  // The same distance from zero on the negative side, so the signed read must also avoid the
  // detour through double.
  EXPECT_EQ(ParseJson("-9007199791611905").AsFloat(), static_cast<float>(INT64_C(-9007199791611905)));
  EXPECT_EQ(ParseJson("18446744073709551615").AsUInt64(), UINT64_MAX);
  // Not numbers read as 0; other kinds answer their neutral values.
  EXPECT_EQ(ParseJson("true").AsInt64(), 0);
  EXPECT_EQ(ParseJson("\"5\"").AsDouble(), 0.0);
  // There is no conversion between kinds: 1 is not true, just as true does not read as 1.
  EXPECT_FALSE(ParseJson("1").AsBool());
  EXPECT_EQ(ParseJson("1").AsString(), "");
  EXPECT_TRUE(ParseJson("{}").Items().empty());
}

TEST(JsonValueTest, TextThatIsNotOneJsonValueIsDiscarded) {
  // Besides broken brackets, this refuses trailing commas, single quotes, text after the value,
  // leading zeros, a number too large for a double, a byte that is not UTF-8, a raw line break in
  // a string, and comments.
  for (const char* text : {"", " ", "[1,", "[1,]", "{\"a\" 1}", "{'a': 1}", "{\"a\": 1} x", "[1] [2]", "01", "1e999",
                           "nan", "tru", "\"\xff\"", "\"a\nb\"", "/* note */ 1", "[1, 2] // note"}) {
    const JsonValue value = ParseJson(text);
    EXPECT_TRUE(value.IsDiscarded()) << text;
    EXPECT_STREQ(value.TypeName(), "discarded") << text;
  }
  // White space on either side of the value is allowed, unlike the further text refused above.
  EXPECT_TRUE(ParseJson(" \n[1]\t ").IsArray());
  EXPECT_TRUE(ParseJson("\xef\xbb\xbf{}").IsObject()) << "a UTF-8 byte-order mark before the value";
  EXPECT_TRUE(ParseJson("null").IsNull());
  EXPECT_STREQ(ParseJson("null").TypeName(), "null");
}

TEST(JsonValueTest, DumpWritesTheLibrarysText) {
  struct Case {
    const char* text;
    const char* compact;
  };
  // A Float keeps its .0 so that it reads back as a Float, and a positive exponent gets a plus
  // sign. In strings the slash loses its escape, the control character keeps its own, and the
  // accented letter is written as raw UTF-8.
  const Case cases[] = {
      {"1.0", "1.0"},
      {"1e300", "1e+300"},
      {"-0.0", "-0.0"},
      {"0.1", "0.1"},
      {"18446744073709551616", "1.8446744073709552e+19"},
      {"-5", "-5"},
      {R"("q\"b\\s\/\u0001\u00e9\t")", "\"q\\\"b\\\\s/\\u0001\xc3\xa9\\t\""},
      {R"({"b": [true, null], "a": {}})", R"({"a":{},"b":[true,null]})"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseJson(c.text).Dump(), c.compact) << c.text;
  // With an argument each level is indented by that many spaces, here 1, while an empty array
  // stays on one line.
  EXPECT_EQ(ParseJson(R"({"b": [1], "a": []})").Dump(1), "{\n \"a\": [],\n \"b\": [\n  1\n ]\n}");
}

TEST(JsonValueTest, SetAddsInKeyOrderAndReplaces) {
  JsonValue rows = ParseJson(R"([{"b": 1, "d": 2}])");
  rows[0].Set("c", JsonValue::MakeString("new"));
  // Replaces the number 1 by an array in place; c has already gone in between b and d, so the
  // order stays b, c, d.
  rows[0].Set("b", JsonValue::MakeArray({JsonValue::MakeSigned(-1), JsonValue::MakeUnsigned(2)}));
  EXPECT_EQ(rows.Dump(), R"([{"b":[-1,2],"c":"new","d":2}])");
  JsonValue made;
  made.Set("x", JsonValue::MakeFloat(0.5));
  EXPECT_EQ(made.Dump(), R"({"x":0.5})") << "a null becomes an object";
  // Building from a list follows the parser's rules: the keys are sorted, and of the two values
  // for k the later one, 2, stays.
  EXPECT_EQ(JsonValue::MakeObject({{"k", JsonValue::MakeSigned(1)}, {"a", JsonValue()}, {"k", JsonValue::MakeSigned(2)}}).Dump(),
            R"({"a":null,"k":2})");
}

// Runs body on a thread with a small stack (1 MiB), which a walk one call per level of nesting
// would overflow.
void OnSmallStack(void (*body)()) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1u << 20);
  pthread_t thread;
  // The body travels through the thread's single void pointer, so it must be a plain function: the
  // lambdas handed in cannot capture anything.
  ASSERT_EQ(pthread_create(&thread, &attributes, [](void* run) -> void* {
              reinterpret_cast<void (*)()>(run)();
              return nullptr;
            }, reinterpret_cast<void*>(body)), 0);
  // Waits for the body to end, so its failures are recorded while the test is still running.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(JsonValueTest, DeepNestingParsesAndGoesWithoutUsingTheCallStack) {
  OnSmallStack([] {
    constexpr int kDepth = 100000;
    {
      // The block around this tree ends its life here on the small stack, so freeing the 100000
      // levels is tried as well as parsing them.
      const JsonValue deep = ParseJson(std::string(kDepth, '[') + std::string(kDepth, ']'));
      ASSERT_TRUE(deep.IsArray());
      const JsonValue* inner = &deep;
      // Starts at 1 because deep is itself the outermost array: 99999 steps lead to the innermost
      // one, which is empty.
      for (int i = 1; i < kDepth; ++i) inner = &inner->Items().at(0);
      EXPECT_TRUE(inner->Items().empty());
    }
    std::string objects;
    for (int i = 0; i < kDepth; ++i) objects += "{\"a\":";
    objects += "1" + std::string(kDepth, '}');
    EXPECT_TRUE(ParseJson(objects).IsObject());
    // Nothing closes the brackets, so the parser fails at the end of the text while holding 100000
    // unfinished arrays, which it must free without recursion.
    EXPECT_TRUE(ParseJson(std::string(kDepth, '[')).IsDiscarded()) << "the open part is dropped too";
  });
}


TEST(JsonValueTest, ADeepTreeCopiesWithoutUsingTheCallStack) {
  OnSmallStack([] {
    constexpr int kDepth = 100000;
    std::string text;
    // Each round opens an object and an array, so the tree is 200000 levels deep and mixes both
    // kinds.
    for (int i = 0; i < kDepth; ++i) text += "{\"a\":[";
    text += "7";
    for (int i = 0; i < kDepth; ++i) text += "]}";
    const JsonValue deep = ParseJson(text);
    ASSERT_TRUE(deep.IsObject());
    JsonValue copy = deep;
    JsonValue assigned;
    // Assignment is tried apart from the copy constructor above, since either could recurse on its
    // own.
    assigned = copy;
    const JsonValue* inner = &assigned;
    // Each step goes through one object and one array, so kDepth steps reach the 7 in the middle;
    // every level must have been copied.
    for (int i = 0; i < kDepth; ++i) inner = &inner->Find("a")->Items().at(0);
    EXPECT_EQ(inner->AsInt64(), 7);
  });
}

TEST(JsonValueTest, ParseNotesKeysGivenTwiceAndRefusesNestingBeyondTheAskedBound) {
  JsonParseNotes notes;
  const JsonValue twice = ParseJson(R"({"b": 1, "a": 1, "b": 2, "c": {"x": 1, "x": 3}, "a": 5, "b": 4})", &notes);
  EXPECT_EQ(twice.Find("b")->AsInt64(), 4) << "the later value stays";
  EXPECT_EQ(twice.Find("a")->AsInt64(), 5);
  EXPECT_EQ(twice.Find("c")->Find("x")->AsInt64(), 3);
  // The object under c ends before the outer one, so x comes first; the outer keys follow as a, b.
  // The key b is given three times but is listed once.
  EXPECT_EQ(notes.duplicateKeys, (std::vector<std::string>{"x", "a", "b"})) << "inner objects close first";

  JsonParseNotes none;
  ParseJson(R"({"a": 1, "b": {"a": 2}, "c": [{"a": 3}, {"a": 4}]})", &none);
  EXPECT_TRUE(none.duplicateKeys.empty()) << "the same key in different objects is no repeat";

  // The bound is inclusive: with a limit of 3, three nested arrays parse and four are refused.
  for (const size_t depth : {size_t{3}, size_t{4}}) {
    JsonParseNotes bounded;
    bounded.maxNesting = 3;
    const JsonValue value = ParseJson(std::string(depth, '[') + std::string(depth, ']'), &bounded);
    EXPECT_EQ(value.IsDiscarded(), depth > 3) << depth;
    // The flag tells text refused for its depth from text that is simply malformed, as both come
    // back discarded.
    EXPECT_EQ(bounded.tooDeep, depth > 3) << depth;
  }
}

}  // namespace
