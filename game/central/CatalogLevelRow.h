#pragma once
// CatalogLevelRow: a row of the level table, named by the decimal text of its number ("0", "1",
// ...): the level's object (its picture), a kind and a value. A row the table writes in part
// takes kind 2 and value 0.4, the values the catalogue's own fallback row holds.
#include <cstdint>

#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"

struct CatalogLevelRow {
  WeakObjectPtr<ObjectBase> Object;
  uint8_t Kind = 2;
  float Value = 0.4f;
};
