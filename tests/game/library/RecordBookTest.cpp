/*
 * Checks how a record book turns a list of records into text and back, how filling changes its
 * lists, and how records are looked up by index, id and selectors. The fixture gives each of four
 * lists its own item words, so a single number in an assertion shows which list and which part an
 * item came from. The last test takes its book from shipped class data instead and repeats a
 * lookup and a fill on it.
 */
#include "game/library/RecordBook.h"

#include <gtest/gtest.h>

#include "runtime/assets/DataClassLoader.h"
#include "runtime/object/Objects.h"

namespace {

// Word0, Text and Bits are equal in all items; Word1 alone tells them apart.
RecordBookItem Item(uint64_t second) {
  RecordBookItem item;
  item.Word0 = 1;
  item.Word1 = second;
  item.Text = DisplayText(WideText(u"shared"));
  item.Bits = 0x5;
  return item;
}

// FirstList's sub-entry fills both of its parts, the second offset by 100, while SecondList's
// leaves SecondItems empty. Record(19, 10, 20) thus holds 10 and 110 in the first list and 20 in
// the second.
RecordBookRecord Record(uint8_t id, uint64_t firstWord, uint64_t secondWord) {
  RecordBookRecord record;
  record.Id = id;
  RecordBookSubEntry first;
  first.Items.Add(Item(firstWord));
  first.SecondItems.Add(Item(firstWord + 100));
  record.FirstList.Add(first);
  RecordBookSubEntry second;
  second.Items.Add(Item(secondWord));
  record.SecondList.Add(second);
  return record;
}

class RecordBookTest : public testing::Test {
 protected:
  void SetUp() override {
    book_ = CreateObject<RecordBook>();
    for (int list = 0; list < 4; ++list) {
      RecordBookList records;
      records.Records.Add(Record(19, 10 + list, 20 + list));
      records.Records.Add(Record(99, 30 + list, 40 + list));
      book_->Lists.Add(records);
    }
  }
  void TearDown() override {
    Destroy(book_);
    CollectDestroyedObjects();
  }
  RecordBook* book_ = nullptr;
};

TEST(RecordBookHexTest, DigitsDecodeInEitherCaseAndOnlyAsFarAsTheyAreValid) {
  EXPECT_EQ(DecodeHexText(u"0A1B"), (std::vector<uint8_t>{10, 27}));
  EXPECT_EQ(DecodeHexText(u"0a1b"), (std::vector<uint8_t>{10, 27}));
  EXPECT_EQ(EncodeHexText({255, 0}).View(), u"FF00");
  EXPECT_EQ(DecodeHexText(u"A1B"), (std::vector<uint8_t>{10, 27}));  // an odd first digit is a byte alone
  // Decoding stops at the first bad digit and keeps the bytes before it, so the valid 12 behind ZZ
  // is not read.
  EXPECT_EQ(DecodeHexText(u"0A1BZZ12"), (std::vector<uint8_t>{10, 27}));
  // The digit left alone is the leading one: 0 by itself, then A1 as 10 * 16 + 1 = 161.
  EXPECT_EQ(DecodeHexText(u"0A1"), (std::vector<uint8_t>{0, 161}));
  EXPECT_TRUE(DecodeHexText(u"G0").empty());
  EXPECT_TRUE(DecodeHexText(u"").empty());
}

TEST_F(RecordBookTest, AListRoundTripsThroughItsText) {
  WideText text;
  book_->ListToText(text, 1);
  ASSERT_FALSE(text.IsEmpty());
  // List 1's text goes into list 0, whose own words were 10 and 20, so the 11 and 21 below can
  // only come from the text.
  ASSERT_TRUE(book_->ListFromText(0, text));
  const RecordBookRecord& read = book_->Lists[0].Records[0];
  EXPECT_EQ(read.FirstList[0].Items[0].Word1, 11u);
  EXPECT_EQ(read.SecondList[0].Items[0].Word1, 21u);
  EXPECT_EQ(read.FirstList[0].Items[0].Text.GetText().View(), u"shared");
  EXPECT_EQ(read.FirstList[0].Items[0].Bits, 0x5u);
}

TEST_F(RecordBookTest, TextThatDoesNotHoldAWholeListChangesNothing) {
  WideText text;
  book_->ListToText(text, 1);
  const std::u16string_view units = text.View();
  const WideText cut(units.substr(0, units.size() / 2));
  WideText broken(units.substr(0, 10));
  broken.Append(u"XY");
  broken.Append(units.substr(10));
  for (const WideText& bad : {cut, broken, WideText(u"zz")}) {
    EXPECT_FALSE(book_->ListFromText(0, bad));
    // 10 is list 0's own word; anything taken from the text of list 1 would have made it 11.
    EXPECT_EQ(book_->Lists[0].Records[0].FirstList[0].Items[0].Word1, 10u);
  }
  EXPECT_FALSE(book_->ListFromText(9, text));
}

TEST_F(RecordBookTest, FillKeepsTwoListsAndAddsTheCurrentOne) {
  book_->Fill();  // no program context: nothing stored to read
  // Four lists come down to three: the first two stay, and the last holds list 0's content, hence
  // the 10.
  ASSERT_EQ(book_->Lists.Num(), 3);
  EXPECT_EQ(book_->Lists[1].Records[0].FirstList[0].Items[0].Word1, 11u);
  EXPECT_EQ(book_->Lists[2].Records[0].FirstList[0].Items[0].Word1, 10u);
  EXPECT_FALSE(book_->LastListDiffersFromFirst());
  // This puts list 1's content in the last place, so its word goes from 10 to 11.
  book_->GetList(1);
  EXPECT_TRUE(book_->LastListDiffersFromFirst());
  book_->GetList(7);  // out of range: unchanged
  EXPECT_EQ(book_->Lists[2].Records[0].FirstList[0].Items[0].Word1, 11u);
}

TEST_F(RecordBookTest, RecordListsBySelectors) {
  DynamicArray<RecordBookItem> out;
  // First selector 1: the first sub-entry list; second selector 2: both parts.
  book_->GetRecordList(out, 0, 19, 1, 2);
  ASSERT_EQ(out.Num(), 2);
  EXPECT_EQ(out[0].Word1, 10u);
  EXPECT_EQ(out[1].Word1, 110u);
  out.Empty();
  book_->GetRecordList(out, 42, 19, 2, 0);  // index clamped to the last list; both lists, first part
  ASSERT_EQ(out.Num(), 2);
  EXPECT_EQ(out[0].Word1, 13u);
  EXPECT_EQ(out[1].Word1, 23u);
  out.Empty();
  book_->GetRecordList(out, 0, 5, 2, 2);
  EXPECT_TRUE(out.IsEmpty());
  // The fixture's records carry only the ids 19 and 99, so HasId does not answer from these lists.
  EXPECT_TRUE(book_->HasId(47));
  EXPECT_FALSE(book_->HasId(24));
}

TEST(RecordBookDataTest, TheShippedBookClassConfiguresFourLists) {
  std::vector<std::string> problems;
  ClassRecord* cls = LoadDataClass(u"/Data/library/GameRecordBook.GameRecordBook", &problems);
  ASSERT_NE(cls, nullptr);
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(problems.empty()) << problems.front();
  auto* book = CastObject<RecordBook>(CreateObject(cls));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->Lists.Num(), 4);
  DynamicArray<RecordBookItem> items;
  book->GetRecordList(items, 1, 20, 1, 0);
  ASSERT_EQ(items.Num(), 1);
  EXPECT_EQ(items[0].Word1, 210u);
  EXPECT_EQ(items[0].Text.GetText().View(), u"Use Classic");
  book->Fill();
  EXPECT_EQ(book->Lists.Num(), 3);
  Destroy(book);
  CollectDestroyedObjects();
}

}  // namespace
