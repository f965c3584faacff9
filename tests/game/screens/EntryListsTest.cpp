// The entry-code lines, the named-entry table, the record-book preset menu and a row's answer to
// its entry-state event, in a world with the program options and a hub.
#include <gtest/gtest.h>

#include "game/base/KeyedText.h"
#include "game/central/WorldHub.h"
#include "game/framework/CodedImageWidget.h"
#include "game/framework/OptionRow.h"
#include "game/library/RecordBook.h"
#include "game/screens/LinesTextWidget.h"
#include "game/screens/MenuVariantJ.h"
#include "game/screens/NamedEntryTable.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/UiApplication.h"
#include "tests/support/LocalControlWorld.h"

namespace {

class EntryListsTest : public ::testing::Test {
 protected:
  void SetUp() override { UiApplication::Get(); }
  // Runs before the fixture's members are destroyed, so the world still exists when the UI
  // application closes.
  void TearDown() override { UiApplication::Shutdown(); }
  template <class T>
  T* MakeWidget() {
    return CastObject<T>(CreateWidgetForPlayer(T::StaticClass(), world.control));
  }
  // An entry belongs to a class when one of its three class bytes equals it, so the tests put the
  // 4 in different positions.
  static OptionEntryRecord Entry(uint8_t key, uint8_t a, uint8_t b, uint8_t c, int32_t count) {
    OptionEntryRecord entry;
    entry.Key = key;
    entry.ClassBytes[0] = a, entry.ClassBytes[1] = b, entry.ClassBytes[2] = c;
    entry.Count = count;
    return entry;
  }
  // Ends each text with a bar, so one comparison checks the number, the order and the content of
  // the codes.
  static WideText Codes(const DynamicArray<WideText>& texts) {
    WideText all;
    for (const WideText& text : texts) all.Append(text.View()), all.Append(u"|");
    return all;
  }

  LocalControlWorld world;
};

TEST_F(EntryListsTest, EntryCodesComeFromTheCurrentOptionTableElseFromTheWidgetsOwnMap) {
  ASSERT_NE(world.session, nullptr);
  auto* lines = MakeWidget<LinesTextWidget>();
  lines->ExcludedKeys.Add(200);
  lines->KeyMap.Add(Entry(45, 0, 0, 4, 0));
  lines->KeyMap.Add(Entry(200, 4, 0, 0, 1));
  DynamicArray<OptionEntryRecord> first;  // index 0: nothing of class 4
  first.Add(Entry(9, 1, 2, 3, 5));
  DynamicArray<OptionEntryRecord> second;
  second.Add(Entry(7, 1, 4, 0, 2));
  second.Add(Entry(12, 4, 0, 0, 0));   // no count
  second.Add(Entry(200, 0, 0, 4, 1));  // excluded
  second.Add(Entry(3, 2, 2, 2, 1));    // another class
  second.Add(Entry(120, 0, 0, 4, 1));
  world.session->EntryTables.Add(first);
  world.session->EntryTables.Add(second);
  world.session->Option3 = 1;
  // Keys 7 and 120 remain: 12 has no count, 200 is excluded and 3 has no class byte of 4. A key is
  // written with three digits and a dot, so 7 becomes 007.
  EXPECT_EQ(Codes(EntryCodeTexts(*lines, 4)), WideText(u"007.|120.|"));
  world.session->Option3 = 0;
  // The map's 45 is listed although its count is 0, while 200 is excluded here as well.
  EXPECT_EQ(Codes(EntryCodeTexts(*lines, 4)), WideText(u"045.|")) << "the table gave none: the widget's map, counts unread";
  world.session->Option3 = 2;
  EXPECT_TRUE(EntryCodeTexts(*lines, 4).IsEmpty()) << "an index beyond the tables gives nothing, the map unread";
  world.session->Option3 = -1;
  EXPECT_TRUE(EntryCodeTexts(*lines, 4).IsEmpty());
}

TEST_F(EntryListsTest, TheLinesJoinTheCodesWithABreakBetweenAndAFixedTextWins) {
  world.session->EntryTables.Add(DynamicArray<OptionEntryRecord>());  // option 3 is 0: an empty table
  auto* lines = MakeWidget<LinesTextWidget>();
  lines->EntryCode = 4;
  lines->KeyMap.Add(Entry(45, 4, 0, 0, 0));
  lines->ReapplyText();
  // The expected text goes through MakeKeyedText too, so the test doesn't depend on what the
  // lookup gives for a code.
  const WideText one = MakeKeyedText(WideText(u"045.")).GetText();
  WideText expected = one;
  expected.Append(u"      ");
  EXPECT_EQ(lines->GetText().GetText(), expected) << "one text: no separator";
  lines->KeyMap.Add(Entry(6, 0, 4, 0, 0));
  lines->ReapplyText();
  // The separator comes only between two codes, after the first one's trailing spaces. The codes
  // keep the map's order, 45 before 6, and aren't sorted.
  expected.Append(u" \n");
  expected.Append(MakeKeyedText(WideText(u"006.")).GetText().View());
  expected.Append(u"      ");
  EXPECT_EQ(lines->GetText().GetText(), expected);
  // EntryCode and both map entries are still set, so the fixed text really has something to win
  // over.
  lines->FixedText = DisplayText(WideText(u"Fixed"));
  lines->ReapplyText();
  EXPECT_EQ(lines->GetText().GetText(), WideText(u"Fixed"));
}

TEST_F(EntryListsTest, NamedEntriesAnswerByModeAndAnyOtherNameIsOff) {
  struct Case {
    const char* name;
    uint8_t mode;
    bool on;
  };
  // Shadows is on in mode 0 but off in 1, and Subtitles is on in 0 but off in 2, so neither the
  // name nor the mode decides alone.
  for (const Case c : {Case{"Shadows", 0, true}, Case{"Grain", 0, true}, Case{"Shadows", 1, false},
                       Case{"MotionBlur", 0, false}, Case{"Subtitles", 0, true}, Case{"Crosshair", 1, true},
                       Case{"HeadBob", 0, false}, Case{"Tutorials", 1, false}, Case{"Subtitles", 2, false},
                       Case{"None", 0, false}, Case{"Unknown", 0, false}}) {
    SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
    EXPECT_EQ(NamedEntryTable::IsNamedEntryOn(nullptr, NameValue(c.name), c.mode), c.on);
  }
}

TEST_F(EntryListsTest, ThePresetMenuShowsTheCodesOfTheChosenListOnItsCodedRows) {
  RecordBook* book = world.hub->GetRecordBook();
  ASSERT_NE(book, nullptr);
  book->Lists.Empty();
  RecordBookList list;
  for (uint8_t id : {19, 31, 46}) {
    RecordBookRecord record;
    record.Id = id;
    list.Records.Add(record);
  }
  // An empty list takes index 0, so the filled one is preset 1 and index 2 is the first beyond the
  // lists.
  book->Lists.Add(RecordBookList());
  book->Lists.Add(list);
  auto* menu = MakeWidget<MenuVariantJ>();
  CodedImageWidget* images[4];
  for (int i = 0; i < 4; ++i) {
    // Row 1 is a plain row and never gets its image attached, which is why that image must stay at
    // 0.
    OptionRow* row = i == 1 ? MakeWidget<OptionRow>() : MakeWidget<OptionRowVariantA>();
    images[i] = MakeWidget<CodedImageWidget>();
    if (auto* coded = CastObject<OptionRowVariantA>(row)) coded->CodedImageChild = images[i];
    menu->Entries.Add(row);
  }
  menu->ShowPreset(2);
  for (CodedImageWidget* image : images) EXPECT_EQ(image->ActionCode, 0) << "no list at 2: nothing shown";
  menu->ShowPreset(1);
  // Records go to rows by position: 19 to row 0 and 46 to row 2. Row 1 uses up 31 without showing
  // it, and row 3 has no record.
  EXPECT_EQ(images[0]->ActionCode, 19);
  EXPECT_EQ(images[1]->ActionCode, 0) << "a plain row shows no code";
  EXPECT_EQ(images[2]->ActionCode, 46);
  EXPECT_EQ(images[3]->ActionCode, 0) << "beyond the list's records";
}

TEST_F(EntryListsTest, ARowTakesTheStateItsEntryStateEventCarries) {
  auto* row = MakeWidget<OptionRow>();
  // State 3 comes last, after 1 has been stored, so the row must still read 1 then; 2, 0 and 1 are
  // taken as they are.
  for (const int32_t state : {2, 0, 1, 3}) {
    const uint8_t before = row->State;
    OptionRow::FireEntryStateEvent.Raise(row, state);
    EXPECT_EQ(row->State, state == 3 ? before : state) << "state " << state;
  }
}

}  // namespace
