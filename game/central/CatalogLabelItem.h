#pragma once
// CatalogLabelItem: one item of a row of the catalogue's label table; only its id is read.
#include "core/WideText.h"
#include "runtime/object/NameValue.h"

struct CatalogLabelItem {
  NameValue Id;
  WideText Text;
};
