/*
 * Checks a name type that interns text without regard to case and splits a trailing number off
 * into a field of its own. The tests build names from wide, narrow and WideText input, then
 * compare them, read their text back and look at the index, stored number and hash. Entries live
 * in a table shared by the whole process, so most tests use texts of their own to keep their
 * counts and first spellings undisturbed.
 */
#include "runtime/object/NameValue.h"

#include <gtest/gtest.h>

#include "core/WideText.h"

#include <thread>
#include <vector>

TEST(NameValueTest, FindOrAddIgnoresCaseAndKeepsTheFirstSpelling) {
  const NameValue first(u"NameValueTest_MixedCase");
  const NameValue second("namevaluetest_MIXEDCASE");
  EXPECT_EQ(first, second);
  EXPECT_EQ(second.ToString(), u"NameValueTest_MixedCase");
  EXPECT_NE(first, NameValue(u"NameValueTest_Other"));
  EXPECT_EQ(sizeof(NameValue), 8u);
}

TEST(NameValueTest, NoneIsEntryZeroAndEmptyTextGivesNone) {
  EXPECT_TRUE(NameValue().IsNone());
  EXPECT_EQ(NameValue(u"none"), NameValue());
  EXPECT_EQ(NameValue().ToString(), u"None");
  EXPECT_TRUE(NameValue(u"").IsNone());
  // The cast selects the narrow-pointer constructor, so a null pointer is covered as well as empty
  // text.
  EXPECT_TRUE(NameValue(static_cast<const char*>(nullptr)).IsNone());
}

TEST(NameValueTest, TrailingNumberRules) {
  struct Case {
    const char16_t* text;
    const char16_t* base;
    int32_t storedNumber;
  };
  const Case cases[] = {
      {u"Foo_3", u"Foo", 4},          // stored = parsed + 1
      {u"Foo_0", u"Foo", 1},          // a suffix of 0 differs from none
      {u"Foo", u"Foo", 0},
      {u"Foo_01", u"Foo_01", 0},      // a leading zero keeps the text whole
      {u"Foo_", u"Foo_", 0},
      {u"Foo3", u"Foo3", 0},          // no separator
      {u"_3", u"_3", 0},              // no base
      {u"A_B_12", u"A_B", 13},        // only the last part
      {u"Big_2147483646", u"Big", 2147483647},
      {u"Big_2147483647", u"Big_2147483647", 0},  // would not fit once incremented
      {u"Big_99999999999", u"Big_99999999999", 0},
  };
  for (const Case& c : cases) {
    const NameValue name(c.text);
    EXPECT_EQ(name.GetBaseText(), std::u16string_view(c.base)) << std::u16string_view(c.text).size();
    EXPECT_EQ(name.GetNumber(), c.storedNumber);
    EXPECT_EQ(name.ToString(), std::u16string(c.text));  // the text comes back whole
  }
  EXPECT_NE(NameValue(u"Foo"), NameValue(u"Foo_0"));
  // The two-argument form takes the stored number, not the written one: "foo_3" parses 3 and
  // stores 4.
  EXPECT_EQ(NameValue(u"foo_3"), NameValue(u"Foo", 4));
  // The index depends on the base text alone, so numbered and plain forms share one entry.
  EXPECT_EQ(NameValue(u"Foo_3").GetIndex(), NameValue(u"FOO").GetIndex());
}

TEST(NameValueTest, NarrowBytesAboveSevenBitsBecomeQuestionMarks) {
  // The letter t is no hex digit, so it ends the first escape and stands as a character of its
  // own.
  const NameValue name("NameValueTest_\xE9t\xE9");
  EXPECT_EQ(name.ToString(), u"NameValueTest_?t?");
  EXPECT_EQ(name.ToNarrowString(), "NameValueTest_?t?");
}

TEST(NameValueTest, RoundTripThroughWideText) {
  const WideText text(u"NameValueTest_Wide_12");
  const NameValue name(text);
  EXPECT_EQ(name.GetNumber(), 13);
  EXPECT_EQ(name.ToText(), text);
  EXPECT_TRUE(NameValue().ToText() == WideText(u"None"));
}

TEST(NameValueTest, FindExistingNeverAdds) {
  const size_t before = NameValue::GetEntryCount();
  EXPECT_TRUE(NameValue::FindExisting(u"NameValueTest_NeverMade_7").IsNone());
  EXPECT_EQ(NameValue::GetEntryCount(), before);
  const NameValue made(u"NameValueTest_Made");
  // Only the base has to be interned: the lookup matches "made" in any case, then attaches 7 + 1 =
  // 8.
  EXPECT_EQ(NameValue::FindExisting(u"namevaluetest_made_7"), made.WithNumber(8));
}

TEST(NameValueTest, HashIsLowWordPlusHighWord) {
  const NameValue name(u"NameValueTest_Hash_5");
  // The suffix 5 is stored as 6, and that is what gets added to the index.
  EXPECT_EQ(name.GetHash(), name.GetIndex() + 6u);
  EXPECT_EQ(std::hash<NameValue>()(name), name.GetHash());
}

TEST(NameValueTest, ConcurrentInterningGivesOneEntryPerTextWhateverTheCase) {
  constexpr int kThreads = 8;
  constexpr int kNames = 500;
  // Sized in full before the threads start, so each thread writes only its own row and needs no
  // lock.
  std::vector<std::vector<NameValue>> made(kThreads, std::vector<NameValue>(kNames));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &made] {
      for (int i = 0; i < kNames; ++i) {
        std::u16string text = u"ConcurrentName";
        for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
        text += u'x';
        // Odd threads intern the upper-case spelling, so both spellings race to create the same
        // entry.
        if (t % 2) for (char16_t& u : text) if (u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - 0x20);
        made[t][i] = NameValue(text);
        // Reading a text while other threads add must be safe.
        EXPECT_EQ(made[t][i].GetBaseText().size(), text.size());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 1; t < kThreads; ++t)
    for (int i = 0; i < kNames; ++i) EXPECT_EQ(made[t][i], made[0][i]);
  // Guards against the equality above passing merely because all names came out the same.
  for (int i = 1; i < kNames; ++i) EXPECT_NE(made[0][i], made[0][i - 1]);
}

// Texts met again and again, many more than are remembered per thread and in any case, each come
// back as their own entry, and a text never interned is not found through another one.
TEST(NameValueTest, RepeatedTextsKeepTheirOwnEntries) {
  std::vector<std::u16string> texts;
  std::vector<NameValue> first;
  for (int i = 0; i < 1500; ++i) {
    // Without an underscore the digits stay in the base text, so this makes 1500 separate entries,
    // not one entry with 1500 numbers.
    std::u16string text = u"RepeatedText";
    for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
    texts.push_back(text);
    first.push_back(NameValue(text));
  }
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < texts.size(); ++i) {
      std::u16string spelled = texts[i];
      // Only the middle round uses upper case; the last returns to the first spelling.
      if (round == 1) for (char16_t& u : spelled) if (u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - 0x20);
      ASSERT_EQ(NameValue(spelled), first[i]) << i;
      ASSERT_EQ(NameValue::FindExisting(spelled), first[i]) << i;
      // An exact comparison: the upper-case round must not replace the spelling stored first.
      ASSERT_EQ(first[i].GetBaseText(), texts[i]);
    }
  }
  // The loop stops at 1499, so this text is one past the last; the next is a mere prefix of them
  // all.
  EXPECT_TRUE(NameValue::FindExisting(u"RepeatedText1500").IsNone());
  EXPECT_TRUE(NameValue::FindExisting(u"RepeatedTex").IsNone());
}
