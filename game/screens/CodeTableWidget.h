#pragma once
// The code table (CodeTableList, a fixed table of 41 packed codes: byte 0 a sequence number, bytes
// 1 to 3 three data bytes); the widget turns it into a map from each sequence
// number to its data bytes, highest byte first. What the bytes mean is the users' business.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"
#include "game/types/KeyBindingLists.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/ui/Widget.h"

class CodeTableWidget : public Widget {
  GW_CLASS(CodeTableWidget, Widget)

 public:
  CodeTableWidget();

  uint8_t CodeKind = 0;
  DisplayText Label;
  DynamicArray<uint8_t> CodeKinds;
  KeyedMap<uint8_t, DynamicArray<uint8_t>, ByteKeyTraits> CodeMap;
};
