#pragma once
// CatalogGroupRecord: the entries of one catalogue group, in the order of their records' numbers.
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/central/CatalogEntryRecord.h"
#include "runtime/reflect/DisplayText.h"

struct CatalogGroupRecord {
  WideText Name;  // the text of the group key
  DisplayText Title;
  DynamicArray<CatalogEntryRecord> Entries;
};
