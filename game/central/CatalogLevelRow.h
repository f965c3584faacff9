#pragma once
// CatalogLevelRow: a row of the level table, named by the decimal text of its number ("0", "1",
// ...): the level's object (its picture), a kind and a value.
#include <cstdint>

#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"

struct CatalogLevelRow {
  WeakObjectPtr<ObjectBase> Object;
  uint8_t Kind = 0;
  float Value = 0.0f;
};
