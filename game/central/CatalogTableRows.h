#pragma once
// The row types of the progress catalogue's data tables (data/catalog/*.json).
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/central/CatalogItemDetail.h"
#include "game/central/CatalogLabelItem.h"
#include "game/central/VariantRecord.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"

struct CatalogItemDetailRow {
  DynamicArray<CatalogItemDetail> Items;
};

struct CatalogLabelRow {
  DynamicArray<CatalogLabelItem> Items;
};

struct CatalogObjectRow {
  DynamicArray<WeakObjectPtr<ObjectBase>> Objects;
};

// Four targets of one counted kind of progress; which one applies follows the packed key.
struct CatalogRequirementRow {
  int32_t T0 = 0;
  int32_t T1 = 0;
  int32_t T2 = 0;
  int32_t T3 = 0;
};

// One group of the catalogue, in the order the catalogue loads its groups: its key, whether its
// entries are always locked, and the prefix of its level names.
struct CatalogGroupRow {
  bool Locked = false;
  NameValue LevelPrefix;
};

// A variant record as a table row (the row name only identifies the row in the file).
struct CatalogVariantRow : VariantRecord {};
