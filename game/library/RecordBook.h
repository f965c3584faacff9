#pragma once
// RecordBook: lists of records (the configured lists and, last, the player's current list). The
// current list persists as hexadecimal text in the program context, not in the save data; text
// read back is untrusted and a list that does not read whole is left as it was.
#include <cstdint>
#include <vector>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/library/RecordBookRecord.h"
#include "runtime/object/ObjectBase.h"

class RecordBook : public ObjectBase {
  GW_CLASS(RecordBook, ObjectBase)

 public:
  // The second item word that marks a record of a stored list as a placeholder (our choice).
  static constexpr uint64_t PlaceholderWord = 0xFFFFFFFFFFFFFFFFull;

  uint64_t Reserved[2] = {0, 0};
  DynamicArray<RecordBookList> Lists;
  DynamicArray<uint8_t> Ids{19, 20, 21, 22, 23, 25, 26, 35, 34, 31, 32, 33, 46, 47};

  // Once, when the hub first makes the book: keeps the first two lists, appends a copy of list 0
  // as the current list and reads the stored text into it, putting list 0's record back for
  // every record of one of the ids that holds the placeholder (and then storing the list again).
  void Fill();
  // The last list becomes a copy of the list at the index (nothing for an index out of range).
  void GetList(int32_t listIndex);
  // Copies of the items of the records with the id in the list (index clamped): first selector 1
  // or 2 walks the first sub-entry list, 0 or 2 the second; second selector 0 or 2 takes the
  // first part of each sub-entry, 1 or 2 the second part.
  DynamicArray<RecordBookItem>& GetRecordList(DynamicArray<RecordBookItem>& out, int32_t listIndex, uint8_t id,
                                              int32_t firstSelector, int32_t secondSelector) const;
  bool HasId(uint8_t id) const { return Ids.Contains(id); }
  // The list serialised and written as two upper-case hexadecimal digits a byte; empty for an
  // index out of range.
  WideText& ListToText(WideText& out, int32_t listIndex) const;
  // Reads the list from hexadecimal text; false, and the list unchanged, when the index is out of
  // range or the bytes do not hold a whole list.
  bool ListFromText(int32_t listIndex, const WideText& text);
  // The program context's stored text becomes the last list's text, and the context stores it.
  void StoreLastList();
  // Whether item 0 of some sub-entry of the last list differs from list 0's in its second word.
  bool LastListDiffersFromFirst() const;
};

// Hexadecimal text as bytes, two digits a byte in either letter case; with an odd number of
// digits the first digit alone makes the first byte. Only the digits before the first character
// that is not one are read.
std::vector<uint8_t> DecodeHexText(std::u16string_view text);
WideText EncodeHexText(const std::vector<uint8_t>& bytes);
