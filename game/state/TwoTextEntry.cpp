#include "game/state/TwoTextEntry.h"

#include <utility>

TwoTextEntry& AppendTwoTextEntry(DynamicArray<TwoTextEntry>& array, TwoTextEntry entry) {
  entry.NewFlag = entry.SecondText.empty() ? 0 : 1;
  array.push_back(std::move(entry));
  return array.back();
}

int32_t CountTwoTextEntriesOfKind(const DynamicArray<TwoTextEntry>& array, int8_t kind) {
  int32_t count = 0;
  for (const TwoTextEntry& e : array) count += e.Kind == kind ? 1 : 0;
  return count;
}

DynamicArray<TwoTextEntry>& CopyTwoTextEntries(const DynamicArray<TwoTextEntry>& array,
                                               DynamicArray<TwoTextEntry>& out, int8_t kind) {
  for (const TwoTextEntry& e : array) {
    if (e.Kind == kind) out.push_back(e);
  }
  return out;
}

bool FindTwoTextEntryByText(const DynamicArray<TwoTextEntry>& array, WideText text) {
  for (const TwoTextEntry& e : array) {
    if (CompareWideTextNoCase(e.FirstText, text) == 0) return true;
  }
  return false;
}

void RemoveFirstTwoTextEntry(DynamicArray<TwoTextEntry>& array, WideText /*text*/) {
  if (!array.empty()) array.erase(array.begin());
}

void RemoveTwoTextEntriesByText(DynamicArray<TwoTextEntry>& array, const WideText& text) {
  for (size_t i = array.size(); i-- > 0;) {
    if (array[i].SecondText != text) array.erase(array.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void KeepTwoTextEntriesOfKinds14To16(DynamicArray<TwoTextEntry>& array) {
  DynamicArray<TwoTextEntry> kept;
  for (const TwoTextEntry& e : array) {
    if (e.Kind >= 14 && e.Kind <= 16) kept.push_back(e);
  }
  array = std::move(kept);
}

void EmptyTwoTextEntryArray(DynamicArray<TwoTextEntry>& array, int32_t capacity) {
  array.clear();
  array.shrink_to_fit();
  if (capacity > 0) array.reserve(static_cast<size_t>(capacity));
}
