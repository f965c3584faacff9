/*
 * Checks the splitting of a text at a separator and the short level names, both from a plain name
 * and from the level that owns an object. A split searches from either end, with or without case,
 * and gives the text on both sides without the separator. When nothing is found the outputs keep
 * what they held, so callers must look at the returned flag first. The last test runs against a
 * live world, where the answer changes once a map is loaded.
 */
#include "game/base/LevelNameText.h"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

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
  // In the fourth row the case-sensitive search passes over " S " and splits at the later " s ",
  // so the left part is "a S b".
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
    // Filled beforehand so that a failed split which cleared its outputs would be noticed.
    WideText left(u"kept"), right(u"kept");
    EXPECT_EQ(SplitTextAtSeparator(WideText(c.text), WideText(c.separator), &left, &right, c.textCase, c.from), c.found)
        << WideText(c.text).ToUtf8();
    EXPECT_EQ(left.View(), std::u16string_view(c.left)) << WideText(c.text).ToUtf8();
    EXPECT_EQ(right.View(), std::u16string_view(c.right)) << WideText(c.text).ToUtf8();
  }
}

TEST(LevelNameTextTest, OneOutputMayBeLeftOutOrBeTheTextItself) {
  WideText text(u"key.rest");
  // The text is both source and right output, so it must not be overwritten before the part after
  // the separator has been taken.
  EXPECT_TRUE(SplitTextAtSeparator(text, WideText(u"."), nullptr, &text, TextCase::Sensitive, SearchFrom::Start));
  EXPECT_EQ(text.View(), u"rest");
}

TEST(LevelNameTextTest, ShortLevelNames) {
  // The prefix up to the underscore and the ending from the last dash are dropped only when
  // something stands before them: "Lvl_-2" keeps its "-2", and "_Meadow-2" stays whole.
  const struct {
    const char16_t* name;
    const char16_t* shortName;
  } cases[] = {
      {u"Lvl_Meadow-2", u"Meadow"}, {u"Lvl_Meadow", u"Meadow"},     {u"_Meadow-2", u"_Meadow-2"},
      {u"Meadow", u"Meadow"},       {u"Lvl_Dark-Caves-3", u"Dark-Caves"}, {u"Lvl_-2", u"-2"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortLevelNameOf(c.name).View(), std::u16string_view(c.shortName)) << WideText(c.name).ToUtf8();

  TestWorld test;
  Actor* actor = test.Spawn<Actor>();
  EXPECT_EQ(GetOwningLevelShortName(actor).View(), u"PersistentLevel");  // no map loaded
  test.world().levelNamePrefix = u"Lvl_";
  ASSERT_GE(test.world().LoadMap(u"Start"), 0);
  // The actor was spawned before the load and now gives another name, so an earlier answer must
  // not be kept across a load.
  EXPECT_EQ(GetOwningLevelShortName(actor).View(), u"Start");
  EXPECT_TRUE(GetOwningLevelShortName(&test.world()).IsEmpty());  // owned by the engine, not a level
  EXPECT_TRUE(GetOwningLevelShortName(nullptr).IsEmpty());
}

}  // namespace
