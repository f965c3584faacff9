#pragma once
// CatalogItemDetail: one item of a row of the catalogue's item detail table.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/object/NameValue.h"

struct CatalogItemDetail {
  NameValue Id;
  WideText Text;
  int32_t Value = 0;
  uint8_t Kind = 0;

  bool operator==(const CatalogItemDetail&) const = default;
};
