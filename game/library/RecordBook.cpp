/*
 * Keeps a book of record lists whose last entry is the working copy and whose first supplies the
 * defaults. Fill builds that last list, overlays the stored text and repairs placeholder records;
 * GetList overwrites it from another list, and StoreLastList writes it out. Text passes through
 * hexadecimal digits and tagged member serialisation in both directions, so the two directions
 * must use the same member set. Because several methods take the last position as the current
 * list, anything appended after Fill becomes the current list instead.
 */
#include "game/library/RecordBook.h"

#include <algorithm>

#include "game/central/CentralAccess.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/TaggedSerializer.h"
#include "runtime/save/ByteArrayReaderArchive.h"
#include "runtime/save/ByteArrayWriterArchive.h"

namespace {

int32_t HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Looks at the first part of each sub-entry only; a placeholder word in SecondItems does not
// count.
bool HoldsPlaceholder(const DynamicArray<RecordBookSubEntry>& subEntries) {
  for (const RecordBookSubEntry& sub : subEntries) {
    for (const RecordBookItem& item : sub.Items) {
      if (item.Word1 == RecordBook::PlaceholderWord) return true;
    }
  }
  return false;
}

// Item 0 of sub-entry j of both lists differs in its second word.
bool FirstItemsDiffer(const DynamicArray<RecordBookSubEntry>& a, const DynamicArray<RecordBookSubEntry>* b) {
  // Missing counterparts are no difference: a null list, surplus sub-entries and empty item lists
  // are all passed over.
  if (!b) return false;
  for (int32_t j = 0; j < a.Num() && j < b->Num(); ++j) {
    const auto& itemsA = a[j].Items;
    const auto& itemsB = (*b)[j].Items;
    if (!itemsA.IsEmpty() && !itemsB.IsEmpty() && itemsA[0].Word1 != itemsB[0].Word1) return true;
  }
  return false;
}

// Parts alternate per sub-entry: with part 2 the output runs sub 0 first part, sub 0 second part,
// sub 1 first part. Values other than 0, 1 and 2 add nothing.
void AppendItems(DynamicArray<RecordBookItem>& out, const DynamicArray<RecordBookSubEntry>& subEntries, int32_t part) {
  for (const RecordBookSubEntry& sub : subEntries) {
    if (part == 0 || part == 2) {
      for (const RecordBookItem& item : sub.Items) out.Add(item);
    }
    if (part == 1 || part == 2) {
      for (const RecordBookItem& item : sub.SecondItems) out.Add(item);
    }
  }
}

}  // namespace

std::vector<uint8_t> DecodeHexText(std::u16string_view text) {
  size_t digits = 0;
  while (digits < text.size() && HexDigitValue(text[digits]) >= 0) ++digits;
  std::vector<uint8_t> bytes;
  bytes.reserve(digits / 2 + 1);
  size_t at = 0;
  // Taking the odd digit first leaves an even count for the pair loop: "1F2" gives 0x01, then
  // 0xF2.
  if (digits % 2 == 1) bytes.push_back(static_cast<uint8_t>(HexDigitValue(text[at++])));
  for (; at < digits; at += 2) {
    bytes.push_back(static_cast<uint8_t>(HexDigitValue(text[at]) * 16 + HexDigitValue(text[at + 1])));
  }
  return bytes;
}

WideText EncodeHexText(const std::vector<uint8_t>& bytes) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 15]);
  }
  return WideText(text);
}

void RecordBook::Fill() {
  // Removing index 2 twice cuts a book of three or four lists down to two; shorter books are
  // untouched.
  for (int pass = 0; pass < 2; ++pass) {
    if (Lists.Num() > 2) Lists.RemoveAt(2);
  }
  Lists.Add(Lists.IsEmpty() ? RecordBookList() : RecordBookList(Lists[0]));
  WideText stored;
  if (!GetStoredRecordBookText(stored) || stored.IsEmpty()) return;
  const int32_t last = Lists.Num() - 1;
  // A failed read leaves the copy of list 0 in place, so the result needs no check here.
  ListFromText(last, stored);
  bool replaced = false;
  DynamicArray<RecordBookRecord>& records = Lists[last].Records;
  const DynamicArray<RecordBookRecord>& defaults = Lists[0].Records;
  for (int32_t i = 0; i < records.Num(); ++i) {
    const RecordBookRecord& record = records[i];
    // Both conditions must hold: a record with id 19 and a placeholder is replaced, while one with
    // id 24, absent from Ids, stays even with a placeholder. Matching with list 0 is by position,
    // not by id.
    if (!HasId(record.Id) || !(HoldsPlaceholder(record.FirstList) || HoldsPlaceholder(record.SecondList))) continue;
    // A stored record without a counterpart in list 0 is kept as it is.
    if (!defaults.IsValidIndex(i)) continue;
    records[i] = defaults[i];
    replaced = true;
  }
  // One store after the loop covers all replacements, and an unchanged list causes no write.
  if (replaced) StoreLastList();
}

void RecordBook::GetList(int32_t listIndex) {
  if (!Lists.IsValidIndex(listIndex) || Lists.IsEmpty()) return;
  const RecordBookList copy = Lists[listIndex];
  Lists.Last() = copy;
}

DynamicArray<RecordBookItem>& RecordBook::GetRecordList(DynamicArray<RecordBookItem>& out, int32_t listIndex, uint8_t id,
                                                        int32_t firstSelector, int32_t secondSelector) const {
  // This test must precede the clamp, whose upper bound would be -1 for an empty book. With three
  // lists, index 7 reads list 2 and -1 reads list 0.
  if (Lists.IsEmpty()) return out;
  const RecordBookList& list = Lists[std::clamp(listIndex, 0, Lists.Num() - 1)];
  // Items are appended to whatever out already holds, and every record with the id contributes, so
  // duplicates add up.
  for (const RecordBookRecord& record : list.Records) {
    if (record.Id != id) continue;
    if (firstSelector == 1 || firstSelector == 2) AppendItems(out, record.FirstList, secondSelector);
    if (firstSelector == 0 || firstSelector == 2) AppendItems(out, record.SecondList, secondSelector);
  }
  return out;
}

WideText& RecordBook::ListToText(WideText& out, int32_t listIndex) const {
  out = WideText();
  if (!Lists.IsValidIndex(listIndex)) return out;
  std::vector<uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  // The serialiser takes a mutable pointer, so it works on a copy and this method can stay const.
  RecordBookList copy = Lists[listIndex];
  SerializeTaggedMembers(writer, StructOf<RecordBookList>()->AllMembers(), &copy);
  out = EncodeHexText(bytes);
  return out;
}

bool RecordBook::ListFromText(int32_t listIndex, const WideText& text) {
  if (!Lists.IsValidIndex(listIndex)) return false;
  const std::vector<uint8_t> bytes = DecodeHexText(text.View());
  ByteArrayReaderArchive reader(bytes);
  RecordBookList read;
  // Read aside: a list that does not read whole leaves the book's list as it was.
  if (!SerializeTaggedMembers(reader, StructOf<RecordBookList>()->AllMembers(), &read) || reader.HasError()) return false;
  Lists[listIndex] = std::move(read);
  return true;
}

void RecordBook::StoreLastList() {
  if (Lists.IsEmpty()) return;
  WideText text;
  StoreRecordBookText(ListToText(text, Lists.Num() - 1));
}

bool RecordBook::LastListDiffersFromFirst() const {
  if (Lists.IsEmpty()) return false;
  const RecordBookList last = Lists.Last();
  for (int32_t i = 0; i < last.Records.Num(); ++i) {
    // Records pair up by position. One beyond the end of list 0 gets null and so never counts as
    // different, and a book with a single list compares equal to itself.
    const RecordBookRecord* first = Lists[0].Records.IsValidIndex(i) ? &Lists[0].Records[i] : nullptr;
    if (FirstItemsDiffer(last.Records[i].FirstList, first ? &first->FirstList : nullptr)) return true;
    if (FirstItemsDiffer(last.Records[i].SecondList, first ? &first->SecondList : nullptr)) return true;
  }
  return false;
}

GW_DESCRIBE_CLASS(RecordBook, d) { d.Member("Lists", &RecordBook::Lists).Member("Ids", &RecordBook::Ids); }
