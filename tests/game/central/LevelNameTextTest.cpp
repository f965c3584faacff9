/*
 * Checks how SplitTextAtSeparator cuts a text in two around one occurrence of a separator. A table
 * drives the search direction, case handling and missing separators, and a second test covers a
 * null output and an output that is also the input.
 */
#include "game/central/LevelNameText.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const char16_t* text;
  const char16_t* separator;
  TextCase textCase;
  SearchFrom from;
  bool found;
  const char16_t* left;
  const char16_t* right;
};

TEST(LevelNameTextTest, SplitsAtTheFirstOrLastSeparator) {
  const SplitCase cases[] = {
      {u"a s b s c", u" s ", TextCase::Sensitive, SearchFrom::Start, true, u"a", u"b s c"},
      {u"a s b s c", u" s ", TextCase::Sensitive, SearchFrom::End, true, u"a s b", u"c"},
      {u"a S b s c", u" s ", TextCase::Ignore, SearchFrom::Start, true, u"a", u"b s c"},
      {u"a S b s c", u" s ", TextCase::Sensitive, SearchFrom::Start, true, u"a S b", u"c"},
      {u"level/", u"/", TextCase::Sensitive, SearchFrom::Start, true, u"level", u""},
      {u"/level", u"/", TextCase::Sensitive, SearchFrom::End, true, u"", u"level"},
      {u"level", u"/", TextCase::Sensitive, SearchFrom::Start, false, u"kept", u"kept"},
      {u"", u"/", TextCase::Sensitive, SearchFrom::End, false, u"kept", u"kept"},
  };
  for (const SplitCase& c : cases) {
    // Both outputs start as "kept", so the cases without a match show that a failed split leaves
    // them untouched instead of emptying them.
    WideText left(u"kept"), right(u"kept");
    EXPECT_EQ(SplitTextAtSeparator(WideText(c.text), WideText(c.separator), &left, &right, c.textCase, c.from), c.found)
        << WideText(c.text).ToUtf8();
    EXPECT_EQ(left.View(), std::u16string_view(c.left)) << WideText(c.text).ToUtf8();
    EXPECT_EQ(right.View(), std::u16string_view(c.right)) << WideText(c.text).ToUtf8();
  }
}

TEST(LevelNameTextTest, OneOutputMayBeLeftOutOrBeTheTextItself) {
  WideText text(u"key.rest");
  // The right part is written over the very text being split, and must still come out whole.
  EXPECT_TRUE(SplitTextAtSeparator(text, WideText(u"."), nullptr, &text, TextCase::Sensitive, SearchFrom::Start));
  EXPECT_EQ(text.View(), u"rest");
}

}  // namespace
