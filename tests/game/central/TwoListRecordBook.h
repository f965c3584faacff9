#pragma once
// A record book of two lists (one record each, ids 1 and 2), filled: the book the tests of its
// current list make once per run.
#include <cstdint>

#include "game/library/RecordBook.h"
#include "runtime/object/Objects.h"

inline RecordBook* MakeTwoListRecordBook() {
  auto* book = CreateObject<RecordBook>();
  for (uint8_t id : {1, 2}) {
    RecordBookList list;
    RecordBookRecord record;
    record.Id = id;
    list.Records.Add(record);
    book->Lists.Add(list);
  }
  book->Fill();
  return book;
}
