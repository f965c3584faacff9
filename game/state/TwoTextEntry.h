#pragma once
// TwoTextEntry: one record of what was done in a level (first text: the name of an object of the
// level) with a second text, a new flag, a name reference and a kind.
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"

#include <cstdint>

struct TwoTextEntry {
  WideText FirstText;
  WideText SecondText;
  uint8_t NewFlag = 0;  // 1 on append when the second text is not empty
  NameValue Reference;  // the 8-byte reference: a name, stored as its text
  int8_t Kind = 0;

  bool operator==(const TwoTextEntry&) const = default;
};

// Sets the entry's new flag from its second text, moves it in at the end and returns it.
TwoTextEntry& AppendTwoTextEntry(DynamicArray<TwoTextEntry>& array, TwoTextEntry entry);
int32_t CountTwoTextEntriesOfKind(const DynamicArray<TwoTextEntry>& array, int8_t kind);
// Out receives copies of the entries of that kind, in order.
DynamicArray<TwoTextEntry>& CopyTwoTextEntries(const DynamicArray<TwoTextEntry>& array,
                                               DynamicArray<TwoTextEntry>& out, int8_t kind);
// Is there an entry whose first text equals the text without case.
bool FindTwoTextEntryByText(const DynamicArray<TwoTextEntry>& array, WideText text);
// Removes the first entry when there is one; the text is not compared.
void RemoveFirstTwoTextEntry(DynamicArray<TwoTextEntry>& array, WideText text);
// Keeps only the entries whose second text equals the text exactly.
void RemoveTwoTextEntriesByText(DynamicArray<TwoTextEntry>& array, const WideText& text);
void KeepTwoTextEntriesOfKinds14To16(DynamicArray<TwoTextEntry>& array);
void EmptyTwoTextEntryArray(DynamicArray<TwoTextEntry>& array, int32_t capacity);
