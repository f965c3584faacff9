#pragma once
// The code table: a fixed table of 41 packed codes (byte 0 a sequence number, bytes 1 to 3 three
// data bytes), built in code in one order; the widget turns it into a map from each sequence
// number to its data bytes, highest byte first. What the bytes mean is the users' business.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/ui/Widget.h"

struct CodeTableRecord {
  uint32_t Code = 0;
  // Four lists the table never fills.
  DynamicArray<uint8_t> ListA, ListB, ListC, ListD;
};

// Fills out with the 41 records, in their fixed order.
void CodeTableBuilder(DynamicArray<CodeTableRecord>& out);

class CodeTableWidget : public Widget {
  GW_CLASS(CodeTableWidget, Widget)

 public:
  CodeTableWidget();

  uint8_t CodeKind = 0;
  DisplayText Label;
  DynamicArray<uint8_t> CodeKinds;
  KeyedMap<uint8_t, DynamicArray<uint8_t>, ByteKeyTraits> CodeMap;
};
