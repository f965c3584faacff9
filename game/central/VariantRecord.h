#pragma once
// VariantRecord: one numbered variant of a catalogue level, the source of one catalogue entry.
// A record is identified by its key and its number.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"

struct VariantRecord {
  NameValue Key;       // the level name of the group the record belongs to
  int32_t Number = 0;  // its order within the group
  WideText Text;
  NameValue Name;
  DynamicArray<NameValue> LevelNames;
  WideText SecondText;
  DynamicArray<NameValue> SecondLevelNames;

  bool operator==(const VariantRecord&) const = default;
};
