/*
 * Free functions that append, count, copy, find and remove records in a caller's array of two-text
 * entries. They keep no state of their own, and Kind and the two texts are what they select by.
 */
#include "game/state/TwoTextEntry.h"
#include "runtime/reflect/Describe.h"

#include <utility>

TwoTextEntry& AppendTwoTextEntry(DynamicArray<TwoTextEntry>& array, TwoTextEntry entry) {
  // Any flag the caller set is overwritten. This has to come before the move below, which may
  // empty the entry's text.
  entry.NewFlag = entry.SecondText.IsEmpty() ? 0 : 1;
  // The returned reference lasts only until the array next grows or shifts.
  return array[array.Add(std::move(entry))];
}

int32_t CountTwoTextEntriesOfKind(const DynamicArray<TwoTextEntry>& array, int8_t kind) {
  int32_t count = 0;
  for (const TwoTextEntry& e : array) count += e.Kind == kind ? 1 : 0;
  return count;
}

DynamicArray<TwoTextEntry>& CopyTwoTextEntries(const DynamicArray<TwoTextEntry>& array,
                                               DynamicArray<TwoTextEntry>& out, int8_t kind) {
  // Out is not emptied first, so calls for several kinds can gather in one array.
  for (const TwoTextEntry& e : array) {
    if (e.Kind == kind) out.Add(e);
  }
  return out;
}

bool FindTwoTextEntryByText(const DynamicArray<TwoTextEntry>& array, WideText text) {
  for (const TwoTextEntry& e : array) {
    if (CompareWideTextNoCase(e.FirstText.CStr(), text.CStr()) == 0) return true;
  }
  return false;
}

void RemoveFirstTwoTextEntry(DynamicArray<TwoTextEntry>& array, WideText /*text*/) {
  if (!array.IsEmpty()) array.RemoveAt(0);
}

void RemoveTwoTextEntriesByText(DynamicArray<TwoTextEntry>& array, const WideText& text) {
  // Walking from the end means a removal shifts only entries that were already checked.
  for (int32_t i = array.Num() - 1; i >= 0; --i) {
    if (!(array[i].SecondText == text)) array.RemoveAt(i);
  }
}

void KeepTwoTextEntriesOfKinds14To16(DynamicArray<TwoTextEntry>& array) {
  // The survivors are collected in order in a second array, which then replaces the caller's
  // contents.
  DynamicArray<TwoTextEntry> kept;
  for (const TwoTextEntry& e : array) {
    if (e.Kind >= 14 && e.Kind <= 16) kept.Add(e);
  }
  array = std::move(kept);
}

void EmptyTwoTextEntryArray(DynamicArray<TwoTextEntry>& array, int32_t capacity) { array.Empty(capacity); }

GW_DESCRIBE_STRUCT(TwoTextEntry, d) {
  d.Member("FirstText", &TwoTextEntry::FirstText)
      .Member("SecondText", &TwoTextEntry::SecondText)
      .Member("NewFlag", &TwoTextEntry::NewFlag)
      .Member("Reference", &TwoTextEntry::Reference)
      .Member("Kind", &TwoTextEntry::Kind);
}
