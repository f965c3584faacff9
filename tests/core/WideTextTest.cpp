/*
 * Checks the UTF-16 text type and the free functions around it: narrow copying, comparing, hashing
 * and searching without case, assignment, and conversion to and from UTF-8. Count and capacity
 * include the terminator, while length and view leave it out, and an empty text holds no storage
 * at all. Compare, hash and search have to share one folding rule, since a hashed container needs
 * equal keys to give equal hashes. The assignment tests pin exact capacities and storage
 * addresses, because later appends rely on the room left for them.
 */
#include "core/WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// --- CopyNarrowToWideText and its notice -------------------------------------------------------

struct NoticeRecord {
  int calls = 0;
  int32_t length = 0;
  // Kept as a copy taken inside the handler, so a notice sent before the copy was finished would
  // show up as missing units.
  std::u16string destinationAtNotice;  // what the destination held when the notice came
};
NoticeRecord gNotice;
// SetUp resets gNotice but not these two, so a test that expects a notice must point them at its
// own buffer before it copies.
const char16_t* gWatchedDestination = nullptr;
int32_t gWatchedLength = 0;

// The handler gets no context argument, so it can only reach the test through the globals above.
void RecordNotice(const char*, int32_t length) {
  ++gNotice.calls;
  gNotice.length = length;
  gNotice.destinationAtNotice.assign(gWatchedDestination, gWatchedLength);
}

class NarrowCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gNotice = {};
    previous_ = SetNarrowTextNoticeHandler(&RecordNotice);
  }
  // Puts back the handler that the setter returned in SetUp, so the recorder does not stay
  // installed for later tests.
  void TearDown() override { SetNarrowTextNoticeHandler(previous_); }
  NarrowTextNoticeHandler previous_ = nullptr;
};

TEST_F(NarrowCopyTest, StopsWithNullWhenTheRoomRunsOutKeepingWhatWasWritten) {
  char16_t out[5] = {u'x', u'x', u'x', u'x', u'x'};
  // There is room for 3 of the 4 units: a, b and c are written and stay, the answer is null, and
  // the two x units past the room are untouched.
  EXPECT_EQ(CopyNarrowToWideText(out, 3, "abcd", 4, u'?'), nullptr);
  EXPECT_EQ(std::u16string(out, 5), u"abcxx");
  EXPECT_EQ(gNotice.calls, 0);
}

TEST_F(NarrowCopyTest, EmptySourceWritesNothingAndAnswersTheDestination) {
  char16_t out[2] = {u'x', u'x'};
  EXPECT_EQ(CopyNarrowToWideText(out, 2, "", 0, u'?'), out);
  // Zero room is no failure when there is nothing to write, so the answer is the destination and
  // not null.
  EXPECT_EQ(CopyNarrowToWideText(out, 0, "", 0, u'?'), out);
  EXPECT_EQ(out[0], u'x');
}

TEST_F(NarrowCopyTest, HighBytesBecomeTheReplacementAndTheNoticeComesOnceAfterTheCopy) {
  char16_t out[8] = {};
  gWatchedDestination = out;
  gWatchedLength = 4;
  // The literal is split because a hex escape takes as many hex digits as follow, and the b would
  // be read as part of \xFF.
  const char source[] = "a\xE9\xFF" "b";
  // On success the answer is one past the last unit written, and 0x3F is the question mark.
  EXPECT_EQ(CopyNarrowToWideText(out, 8, source, 4, 0x3F), out + 4);
  EXPECT_EQ(std::u16string(out, 4), u"a??b");
  EXPECT_EQ(gNotice.calls, 1);
  // The length is that of the whole source, not the number of bytes replaced, which is 2.
  EXPECT_EQ(gNotice.length, 4);
  EXPECT_EQ(gNotice.destinationAtNotice, u"a??b");  // every unit was written before the notice
}

TEST_F(NarrowCopyTest, SevenBitSourceIsCopiedWithoutNoticeOrTerminator) {
  char16_t out[4] = {u'x', u'x', u'x', u'x'};
  // The room fits the three units exactly, and the x left in the fourth place shows that no
  // terminator follows.
  EXPECT_EQ(CopyNarrowToWideText(out, 3, "Hi!", 3, u'?'), out + 3);
  EXPECT_EQ(std::u16string(out, 4), u"Hi!x");
  EXPECT_EQ(gNotice.calls, 0);
}

// --- Case-insensitive compare, hash and search ------------------------------------------------

TEST(WideTextNoCaseTest, CompareFoldsCaseAndOrdersByFoldedUnits) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int expected;
  };
  // The expected value is the exact difference of the first folded units that differ, not just its
  // sign. An underscore against a lower-case a gives 95 - 65 = 30, where the unfolded units would
  // give 95 - 97 = -2 and turn the order round.
  const std::vector<Case> cases = {
      {u"Option.Key", u"OPTION.KEY", 0},
      {u"", u"", 0},
      {nullptr, u"", 0},
      {u"abc", u"abcd", -u'D'},  // the shorter text's 0 against 'D'
      {u"abcd", u"ABC", u'D'},
      {u"a", u"B", u'A' - u'B'},
      {u"_", u"a", u'_' - u'A'},  // letters fold to upper case: '_' sorts after them
      {u"\u00E9", u"\u00C9", 0xE9 - 0xC9},  // only ASCII letters fold
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareWideTextNoCase(c.a, c.b), c.expected)
        << WideText(c.a).ToUtf8() << " vs " << WideText(c.b).ToUtf8();
  }
}

TEST(WideTextNoCaseTest, HashIgnoresCaseAndEmptyHashesToZero) {
  EXPECT_EQ(HashWideTextNoCase(u""), 0u);
  EXPECT_EQ(HashWideTextNoCase(nullptr), 0u);
  EXPECT_EQ(HashWideTextNoCase(u"PlayerName"), HashWideTextNoCase(u"pLAYERnAME"));
  EXPECT_NE(HashWideTextNoCase(u"PlayerName"), HashWideTextNoCase(u"PlayerNamf"));
  EXPECT_NE(HashWideTextNoCase(u"a"), 0u);
}

// The hash is computed two units at a time; it must equal the one-unit-at-a-time definition over
// the fixed table (ours: the CRC-32 table) for odd and even lengths alike.
TEST(WideTextNoCaseTest, HashMatchesThePerUnitDefinition) {
  uint32_t table[256];
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Shifts the index right eight times and XORs the polynomial in whenever a one bit falls out.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  // Feeds the low byte of a folded unit first and then the high byte, so U+4E2D goes in as 2D, 4E.
  // The hash starts at 0 and is not inverted at the end, which is why empty text hashes to 0.
  const auto reference = [&](const std::u16string& text) {
    uint32_t h = 0;
    for (char16_t unit : text) {
      const uint32_t u = FoldWideTextUnit(unit);
      const uint32_t c = table[(h ^ u) & 0xFF] ^ (h >> 8);
      h = table[((u >> 8) ^ c) & 0xFF] ^ (c >> 8);
    }
    return h;
  };
  std::u16string text;
  // Growing the text by one unit covers the lengths 1 to 10, so an odd unit left over after the
  // pairs is tested as well as even lengths.
  for (char16_t unit : std::u16string(u"aB\u00E9Z\u4E2D_9q\uFFFDx")) {
    text.push_back(unit);
    EXPECT_EQ(HashWideTextNoCase(text.c_str()), reference(text)) << text.size();
  }
}

// Keys equal without case must land in the same bucket, whatever the characters: over every pair
// of a mixed sample (letters with tricky case mappings included), compare 0 implies equal hash,
// and search matches a same-length text exactly when they compare equal.
TEST(WideTextNoCaseTest, CompareHashAndSearchAgreeOnEveryPair) {
  // Some of these map to ASCII letters under full Unicode rules, such as U+017F to S and U+212A to
  // k, and must stay apart from them here. The pairs [ and {, and @ and `, lie 32 apart just as
  // letters do, so folding by clearing one bit without a range check would merge them.
  const std::vector<std::u16string> sample = {
      u"i",      u"I",      u"\u0131", u"\u0130", u"s",      u"S",      u"\u017F",
      u"k",      u"K",      u"\u212A", u"\u00DF", u"\u1E9E", u"\u03C3", u"\u03A3",
      u"\u03C2", u"\u00E9", u"\u00C9", u"[",      u"{",      u"@",      u"`",
      u"Key_1",  u"KEY_1",  u"key_1",  u"key_2",  u"\u0430", u"\u0410", u"\uFF41"};
  for (const auto& a : sample) {
    for (const auto& b : sample) {
      const bool equal = CompareWideTextNoCase(a.c_str(), b.c_str()) == 0;
      // Holds in one direction only, since unequal texts may still share a hash.
      if (equal) {
        EXPECT_EQ(HashWideTextNoCase(a.c_str()), HashWideTextNoCase(b.c_str()));
      }
      // With equal lengths a match can only start at offset 0, so finding the start of a means
      // that the whole texts agree.
      if (a.size() == b.size()) {
        EXPECT_EQ(FindWideTextNoCase(a.c_str(), b.c_str()) == a.c_str(), equal)
            << WideText(a.c_str()).ToUtf8() << " / " << WideText(b.c_str()).ToUtf8();
      }
    }
  }
}

TEST(WideTextNoCaseTest, FindAnswersTheFirstMatchIgnoringCase) {
  struct Case {
    const char16_t* text;
    const char16_t* needle;
    int expected;  // offset, -1 for null
  };
  // In aaab the attempt at offset 0 fails on its third unit and the search must resume at offset
  // 1, not after the units already compared. In xxab the match runs into the terminator and must
  // stop there. An empty needle is not found, unlike with strstr.
  const std::vector<Case> cases = {
      {u"Hello World", u"WORLD", 6}, {u"Hello World", u"o", 4},  {u"aaab", u"AAB", 1},
      {u"xxab", u"abc", -1},         {u"ab", u"abc", -1},         {u"abc", u"", -1},
      {u"", u"a", -1},               {u"-Secondary", u"-secondary", 0},
  };
  for (const Case& c : cases) {
    const char16_t* found = FindWideTextNoCase(c.text, c.needle);
    // Null is turned into -1 first, because subtracting the text from a null pointer has no
    // defined result.
    EXPECT_EQ(found == nullptr ? -1 : static_cast<int>(found - c.text), c.expected)
        << WideText(c.text).ToUtf8() << " / " << WideText(c.needle).ToUtf8();
  }
  EXPECT_EQ(FindWideTextNoCase(nullptr, u"a"), nullptr);
  EXPECT_EQ(FindWideTextNoCase(u"a", nullptr), nullptr);
}

// --- The three assignments --------------------------------------------------------------------

TEST(WideTextAssignTest, EmptyIntoEmptyAllocatesNothing) {
  WideText destination;
  const WideText source;
  destination.Assign(source);
  EXPECT_EQ(destination.Data(), nullptr);
  EXPECT_EQ(destination.Capacity(), 0);
  EXPECT_EQ(destination.Count(), 0);
  // The units are read as bytes for this check: a zero unit starts with a zero byte, so it
  // compares as an empty string.
  EXPECT_STREQ(reinterpret_cast<const char*>(destination.CStr()), "");
}

TEST(WideTextAssignTest, CopyGetsExactlyTheSourceCountAndDropsSlack) {
  WideText source;
  // The count of 4 includes the terminator, and 10 units of slack bring the capacity to 14.
  source.AssignWithSlack(u"abc", 4, 10);
  ASSERT_EQ(source.Capacity(), 14);
  WideText destination(u"a much longer text than the source");
  destination.Assign(source);
  EXPECT_EQ(destination.View(), u"abc");
  EXPECT_EQ(destination.Count(), 4);
  EXPECT_EQ(destination.Capacity(), 4);

  destination.Assign(destination);  // self-assignment changes nothing
  EXPECT_EQ(destination.View(), u"abc");

  destination.Assign(WideText());  // an empty source frees the storage
  EXPECT_EQ(destination.Capacity(), 0);
  EXPECT_TRUE(destination.IsEmpty());
}

TEST(WideTextAssignTest, AssignWithSlackLeavesRoomForTheAppendThatFollows) {
  WideText text;
  text.AssignWithSlack(u"", 0, 0);
  EXPECT_EQ(text.Data(), nullptr);

  // An empty source brings no terminator of its own, so the slack of 11 has to cover the 10 units
  // and the terminator.
  text.AssignWithSlack(nullptr, 0, 11);  // an empty source before a 10-unit suffix
  EXPECT_EQ(text.Capacity(), 11);
  EXPECT_TRUE(text.IsEmpty());

  // Here the 5 already includes the terminator, so a slack of 10 is enough: 4 + 10 + 1 = 15.
  text.AssignWithSlack(u"name", 5, 10);
  const char16_t* storage = text.Data();
  text.Append(u"0123456789");
  EXPECT_EQ(text.View(), u"name0123456789");
  EXPECT_EQ(text.Capacity(), 15);
  EXPECT_EQ(text.Data(), storage);  // the slack took the suffix without reallocating
}

TEST(WideTextAssignTest, AssignLiteralSetsExactStorageAndIgnoresItsOwnData) {
  WideText text;
  text.AssignLiteral(u"four");
  EXPECT_EQ(text.Count(), 5);
  EXPECT_EQ(text.Capacity(), 5);
  const char16_t* storage = text.Data();
  text.AssignLiteral(u"FIVE");  // same size: the storage is kept
  EXPECT_EQ(text.Data(), storage);
  EXPECT_EQ(text.View(), u"FIVE");
  // The source is the text's own storage, so releasing it before reading would lose the units.
  text.AssignLiteral(text.Data());
  EXPECT_EQ(text.View(), u"FIVE");
  text.AssignLiteral(nullptr);
  EXPECT_EQ(text.Count(), 0);
  EXPECT_EQ(text.Capacity(), 0);
}

// A literal taken from inside the text's own storage must survive the storage being resized.
TEST(WideTextAssignTest, AssignFromInsideItsOwnStorageKeepsTheUnits) {
  WideText text(u"prefix:value");
  // Offset 7 skips "prefix:", and the storage shrinks from 13 units to 6, so the five letters have
  // to be taken out before the old storage goes.
  text.AssignLiteral(text.CStr() + 7);
  EXPECT_EQ(text.View(), u"value");
  EXPECT_EQ(text.Capacity(), 6);

  WideText other(u"abcdef");
  other.AssignWithSlack(other.CStr() + 3, 4, 0);
  EXPECT_EQ(other.View(), u"def");

  WideText twice(u"ab");
  // The view points into the storage that the append may have to replace, as the result needs 5
  // units.
  twice.Append(twice.View());
  EXPECT_EQ(twice.View(), u"abab");
}

TEST(WideTextAssignTest, AppendGrowsByTheArrayRule) {
  WideText text;
  text.Append(u"abc");  // 4 units: a first allocation of up to 4 gets 4
  EXPECT_EQ(text.Capacity(), 4);
  // The 10 units are 3 + 6 letters and the terminator; 30 / 8 rounds down to 3, which gives 29.
  text.Append(u"defghi");  // 10 units needed: 10 + 30/8 + 16
  EXPECT_EQ(text.Capacity(), 29);
  EXPECT_EQ(text.View(), u"abcdefghi");
  text.Append(u"");
  EXPECT_EQ(text.Count(), 10);
}

// --- The edge helpers -------------------------------------------------------------------------

TEST(WideTextEdgeTest, FromUtf8DecodesAndReplacesInvalidSequences) {
  struct Case {
    std::string utf8;
    std::u16string expected;
  };
  // A sequence that starts validly but is cut short gets one mark for the whole stub, as with F0
  // 9F 98. Where the second byte is not allowed after the first, as in ED A0 80, the bytes get one
  // mark apiece.
  const std::vector<Case> cases = {
      {"", u""},
      {"plain", u"plain"},
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xC3", u"a\uFFFD"},                         // truncated at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                 // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},       // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF0\x9F\x98x", u"\uFFFDx"},                 // one mark for the broken sequence
      {"\xFF\x80z", u"\uFFFD\uFFFDz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideText::FromUtf8(c.utf8).View(), c.expected) << c.utf8;
  }
}

TEST(WideTextEdgeTest, ToUtf8RoundTripsAndReplacesLoneSurrogates) {
  // Takes characters of one, two, three and four UTF-8 bytes, the last of which is a surrogate
  // pair in the wide text.
  const std::string utf8 = "k\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_EQ(WideText::FromUtf8(utf8).ToUtf8(), utf8);
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
  EXPECT_EQ(WideText(lone).ToUtf8(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(WideTextEdgeTest, EmptyReadsAsTheStaticLiteralAndCopiesAndMovesOwnTheirStorage) {
  const WideText empty;
  // CStr can always be read, while Data is null for an empty text.
  ASSERT_NE(empty.CStr(), nullptr);
  EXPECT_EQ(empty.CStr()[0], 0);
  EXPECT_EQ(WideText(u"").Data(), nullptr);
  EXPECT_EQ(WideText(std::u16string_view()).Count(), 0);

  WideText a(u"text");
  WideText copy(a);
  EXPECT_NE(copy.Data(), a.Data());
  EXPECT_EQ(copy, a);
  WideText moved(std::move(a));
  EXPECT_EQ(moved.View(), u"text");
  EXPECT_EQ(a.Count(), 0);  // NOLINT: a moved-from text is empty
  EXPECT_NE(moved, WideText(u"Text"));
  // The moved-from text can be assigned to again and used as before.
  a = moved;
  EXPECT_EQ(a, moved);
  a = u"literal";
  EXPECT_EQ(a.View(), u"literal");
  a = std::move(moved);
  EXPECT_EQ(a.View(), u"text");
  // The view carries its length, so the zero in the middle counts as a unit: 4 + 1 + 4 = 9.
  EXPECT_EQ(WideText(std::u16string_view(u"with\0zero", 9)).Length(), 9);
}

}  // namespace
