#pragma once
// CompletionEntry: one entry of a completion category; collected when a level record names it.
// A fresh entry is locked and available, numbered 100 and not new, so an entry the configuration
// writes only in part still counts as not collected yet.
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/object/NameValue.h"

#include <cstdint>

struct CompletionEntry {
  // What the entry stands for (a picture or an object of a level), found again by its path.
  LazyObjectReference Reference;
  WideText Title;
  int32_t Number = 100;
  uint8_t Locked = 1; // 0 once collected (or never locked); counted as completed when 0
  DynamicArray<WideText> Texts;
  WideText Name; // matched against level records' first texts, without case
  WideText Description;
  NameValue UnlockName;
  uint8_t Available = 1;
  uint8_t New = 0;
  int32_t Cost = 0;  // what buying the entry spends of the saved balance
  uint8_t Offered = 1;  // a locked entry is offered for purchase only while this is set

  friend bool operator==(const CompletionEntry& a, const CompletionEntry& b) {
    return a.Reference.path == b.Reference.path && a.Title == b.Title && a.Number == b.Number && a.Locked == b.Locked &&
           a.Texts == b.Texts && a.Name == b.Name && a.Description == b.Description && a.UnlockName == b.UnlockName &&
           a.Available == b.Available && a.New == b.New && a.Cost == b.Cost && a.Offered == b.Offered;
  }
};
