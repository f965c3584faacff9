#pragma once
// CatalogEntryRecord: one entry of a catalogue group, made from one variant record.
#include <cstdint>

#include "runtime/object/LazyObjectReference.h"
#include "runtime/object/NameValue.h"
#include "runtime/reflect/DisplayText.h"

struct CatalogEntryRecord {
  NameValue Id;  // made from the entry's label text
  DisplayText Label;
  LazyObjectReference Asset;
  bool Unlocked = false;
  NameValue RowKey;       // the key of the variant record it came from
  int32_t RowNumber = 0;  // that record's number
};
