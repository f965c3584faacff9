/*
 * Describes the record book's nested structs to reflection, which is how RecordBook turns a list
 * into bytes and back. A new field needs an entry here to be carried along.
 */
#include "game/library/RecordBookRecord.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_STRUCT(RecordBookItem, d) {
  d.Member("Word0", &RecordBookItem::Word0).Member("Word1", &RecordBookItem::Word1).Member("Word2", &RecordBookItem::Word2);
  d.Member("Text", &RecordBookItem::Text).Member("Bits", &RecordBookItem::Bits);
}
GW_DESCRIBE_STRUCT(RecordBookSubEntry, d) {
  d.Member("Word", &RecordBookSubEntry::Word).Member("Items", &RecordBookSubEntry::Items);
  d.Member("SecondItems", &RecordBookSubEntry::SecondItems);
}
// Members follow the order of declaration, with SecondList ahead of FirstList.
GW_DESCRIBE_STRUCT(RecordBookRecord, d) {
  d.Member("Id", &RecordBookRecord::Id).Member("Bytes", &RecordBookRecord::Bytes);
  d.Member("Reference", &RecordBookRecord::Reference).Member("SecondList", &RecordBookRecord::SecondList);
  d.Member("FirstList", &RecordBookRecord::FirstList);
}
GW_DESCRIBE_STRUCT(RecordBookList, d) { d.Member("Records", &RecordBookList::Records); }

