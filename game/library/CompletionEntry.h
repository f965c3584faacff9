#pragma once
// CompletionEntry: one entry of a completion category; collected when a level record names it.
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"

#include <cstdint>

struct CompletionEntry {
  WideText Title;
  int32_t Number = 0;
  uint8_t Locked = 0; // 0 once collected (or never locked); counted as completed when 0
  DynamicArray<WideText> Texts;
  WideText Name; // matched against level records' first texts, without case
  WideText Description;
  NameValue UnlockName;
  uint8_t Available = 0;
  uint8_t New = 0;

  bool operator==(const CompletionEntry&) const = default;
};
