/*
 * Holds the operations on a progress record that keeps two parallel sets of values, one per track.
 * SelectProgressTrack stores the track byte, and most accessors then turn it into index 0 or 1 to
 * reach their member, so a caller selects the track before reading or writing. The clear functions
 * for one track take the track as an argument instead and ignore the selection. Counters, progress
 * bytes, nested records and the five slots are shared by both tracks.
 */
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/reflect/Describe.h"
#include "game/base/KeyedMapReflection.h"

#include "game/central/CentralAccess.h"

#include <algorithm>
#include <utility>

namespace {

template <typename T>
bool ArrayHas(const DynamicArray<T>& array, const T& value) {
  return array.Contains(value);
}

// Keeps a list free of duplicates and in order of first arrival, at the cost of a linear search
// for each add.
template <typename T>
void AddUnique(DynamicArray<T>& array, const T& value) {
  if (!array.Contains(value)) array.Add(value);
}

// Removes one occurrence, which is enough for lists filled through AddUnique. A missing value
// leaves the list as it is.
template <typename T>
void RemoveFirst(DynamicArray<T>& array, const T& value) {
  const int32_t index = array.Find(value);
  if (index != -1) array.RemoveAt(index);
}

// Goes through TrackSlot so that no track byte can index past a pair: 0 gives 0, while 1 and 7
// both give 1.
int Active(const TwoTrackProgressRecord& record) { return TrackSlot(record.ActiveTrack); }

} // namespace

// Our choice of the two fixed names the tracks' name lists start with.
NameValue FirstTrackStartName() {
  // The name is built once, on the first call, and copied out after that.
  static const NameValue name = NameValue("FirstTrackStart");
  return name;
}
NameValue SecondTrackStartName() {
  static const NameValue name = NameValue("SecondTrackStart");
  return name;
}

// Both name lists begin with their start name, so HasTrackName finds it on a new record before
// anything is added. The five slots are sized here for MarkFiveByteSlot.
TwoTrackProgressRecord::TwoTrackProgressRecord() {
  NameLists[0].Add(FirstTrackStartName());
  NameLists[1].Add(SecondTrackStartName());
  FiveSlots.SetNum(5);
}

// The byte is stored as given and GetProgressTrack returns it unchanged, so 7 reads back as 7
// although the accessors treat it as the second track.
void SelectProgressTrack(TwoTrackProgressRecord& record, uint8_t track) { record.ActiveTrack = track; }
uint8_t GetProgressTrack(const TwoTrackProgressRecord& record) { return record.ActiveTrack; }

int32_t GetTrackInt(const TwoTrackProgressRecord& record) { return record.TrackInts[Active(record)]; }
void SetTrackInt(TwoTrackProgressRecord& record, int32_t value) { record.TrackInts[Active(record)] = value; }
int32_t GetProgressCounter(const TwoTrackProgressRecord& record) { return record.ProgressCounter; }
void SetProgressCounter(TwoTrackProgressRecord& record, int32_t value) { record.ProgressCounter = value; }
void IncrementProgressCounter(TwoTrackProgressRecord& record) { ++record.ProgressCounter; }

void AddTrackName(TwoTrackProgressRecord& record, NameValue name) { AddUnique(record.NameLists[Active(record)], name); }
bool HasTrackName(const TwoTrackProgressRecord& record, NameValue name) {
  return ArrayHas(record.NameLists[Active(record)], name);
}

bool FindInTrackSet(const TwoTrackProgressRecord& record, WideText key, int32_t& out) {
  const int32_t* value = record.KeyValueSets[Active(record)].Find(key);
  // On a miss out keeps its earlier value, so the caller can preset a default.
  if (!value) return false;
  out = *value;
  return true;
}
void AddToTrackSet(TwoTrackProgressRecord& record, WideText key, int32_t value) {
  record.KeyValueSets[Active(record)].Add(std::move(key), value);
}
bool RemoveFromTrackSet(TwoTrackProgressRecord& record, WideText key) {
  return record.KeyValueSets[Active(record)].Remove(key);
}
void ClearTrackSet(TwoTrackProgressRecord& record, uint8_t track) { record.KeyValueSets[TrackSlot(track)].Empty(0); }

DynamicArray<TrackItem>& GetTrackItemArray(TwoTrackProgressRecord& record) { return record.ItemArrays[Active(record)]; }

TrackItem* GetCurrentTrackItem(TwoTrackProgressRecord& record) {
  DynamicArray<TrackItem>& items = record.ItemArrays[Active(record)];
  const int32_t index = record.CurrentItemIndices[Active(record)];
  // The index is stored apart from the array and can fall outside it, for example 0 on a new
  // record with no items or after the array was shortened through GetTrackItemArray. The returned
  // pointer lasts only while the array is not changed.
  if (!items.IsValidIndex(index)) return nullptr;
  return &items[index];
}

TrackItem* FindTrackItem(TwoTrackProgressRecord& record, NameValue name, int32_t number) {
  for (TrackItem& item : record.ItemArrays[Active(record)]) {
    // Only name and number identify the item; SecondNumber is not compared.
    if (item.Name == name && item.Number == number) return &item;
  }
  return nullptr;
}

// Winds the active track back to an item and makes it current. Suppose the track holds items at
// catalogue positions 0, 1, 2 and 3, and the call passes the one at 2 with drop set: those at 2
// and 3 go, the item is appended at index 2 and the current index becomes 2. Pass an item from
// outside this array, since removals and the append can move or destroy its elements.
TrackItem& TruncateTrackItems(TwoTrackProgressRecord& record, ObjectBase* context, const TrackItem& item, bool drop) {
  DynamicArray<TrackItem>& items = record.ItemArrays[Active(record)];
  // A reference, so the assignments below write the index back into the record.
  int32_t& current = record.CurrentItemIndices[Active(record)];
  // 1. Drop the items at or after the item's catalogue position. Without a catalogue there is no
  //    position to compare with, so nothing is dropped.
  if (context) {
    int32_t position = 0;
    // Nothing is dropped when drop is false or when the catalogue does not know the item; the
    // steps below still make it current.
    if (drop && FindCatalogueIndexOfVariant(context, item.Name, item.Number, position)) {
      // Goes from the end so that removals do not shift items still to be checked. Each item is
      // compared by catalogue position, not by its place in the array, so the array need not be
      // sorted.
      for (int32_t i = items.Num() - 1; i >= 0; --i) {
        int32_t itemPosition = 0;
        FindCatalogueIndexOfVariant(context, items[i].Name, items[i].Number, itemPosition);
        if (itemPosition >= position) items.RemoveAt(i);
      }
    }
  }
  // 2. An equal item is replaced in place and becomes current.
  for (int32_t i = items.Num() - 1; i >= 0; --i) {
    // Uses the full equality of TrackItem rather than the name and number test of FindTrackItem.
    if (items[i] == item) {
      items[i] = item;
      current = i;
      return items[i];
    }
  }
  // 3. Otherwise the item is appended and becomes current.
  current = items.Num();
  // The current index was taken from the count before this add, so it is the new item's index.
  return items[items.Add(item)];
}

void AddTrackObjectA(TwoTrackProgressRecord& record, NameValue value) { AddUnique(record.ListA[Active(record)], value); }
void AddTrackObjectC(TwoTrackProgressRecord& record, NameValue value) { AddUnique(record.ListC[Active(record)], value); }
bool HasTrackObjectA(const TwoTrackProgressRecord& record, NameValue value) {
  return ArrayHas(record.ListA[Active(record)], value);
}
bool HasTrackObjectB(const TwoTrackProgressRecord& record, NameValue value) {
  return ArrayHas(record.ListB[Active(record)], value);
}
bool HasTrackObjectC(const TwoTrackProgressRecord& record, NameValue value) {
  return ArrayHas(record.ListC[Active(record)], value);
}
DynamicArray<NameValue>& GetTrackObjectListA(TwoTrackProgressRecord& record) { return record.ListA[Active(record)]; }
DynamicArray<NameValue>& GetTrackObjectListB(TwoTrackProgressRecord& record) { return record.ListB[Active(record)]; }
void RemoveTrackObjectA(TwoTrackProgressRecord& record, NameValue value) { RemoveFirst(record.ListA[Active(record)], value); }
// The value is added to list B even if list A did not hold it, and a repeated call does not add it
// twice.
void MoveTrackObjectAToB(TwoTrackProgressRecord& record, NameValue value) {
  RemoveTrackObjectA(record, value);
  AddUnique(record.ListB[Active(record)], value);
}
// List C of the track is left alone; ClearTrackListC empties that one.
void ClearTrackObjectLists(TwoTrackProgressRecord& record, uint8_t track) {
  record.ListA[TrackSlot(track)].Empty();
  record.ListB[TrackSlot(track)].Empty();
}
void ClearTrackListC(TwoTrackProgressRecord& record, uint8_t track) { record.ListC[TrackSlot(track)].Empty(); }
void ClearProgressArray8(TwoTrackProgressRecord& record) { record.NestedRecords.Empty(); }

void MarkFiveByteSlot(TwoTrackProgressRecord& record, int32_t slot) {
  // A slot outside 0 to 4 is ignored.
  if (slot < 0 || slot > 4) return;
  // Guards the indexing below against an array that is too short. Resizing starts it afresh, so
  // marks in the short array are lost.
  if (record.FiveSlots.Num() < 5) {
    record.FiveSlots.Empty();
    record.FiveSlots.SetNum(5);
  }
  // A slot already marked ends the call here, before the completeness test.
  if (record.FiveSlots[slot] != 0) return;
  record.FiveSlots[slot] = 1;
  // The last missing mark completes the set: with slots 0 to 3 at 1, marking 4 sets
  // FiveSlotsComplete. Only the first five elements count, even in a longer array.
  if (std::all_of(record.FiveSlots.begin(), record.FiveSlots.begin() + 5, [](uint8_t v) { return v == 1; })) {
    record.FiveSlotsComplete = 1;
  }
}

// Works on both tracks whichever one is active, unlike RemoveTrackObjectA.
void RemoveObjectFromBothListsC(TwoTrackProgressRecord& record, NameValue value) {
  RemoveFirst(record.ListC[0], value);
  RemoveFirst(record.ListC[1], value);
}

uint8_t GetTrackRecordFlag(const TwoTrackProgressRecord& record) { return record.Flag; }

void AddProgressByte(TwoTrackProgressRecord& record, uint8_t value) {
  AddUnique(record.ProgressBytes, value);
  // Updated even when the byte was already listed: adding 3, 5 and 3 leaves the list at 3, 5 and
  // the last byte at 3.
  record.LastProgressByte = value;
}
bool HasProgressByte(const TwoTrackProgressRecord& record, uint8_t value) { return ArrayHas(record.ProgressBytes, value); }

GW_DESCRIBE_STRUCT(TrackNestedRecord, d) { d.Member("Text", &TrackNestedRecord::Text); }

GW_DESCRIBE_STRUCT(TrackItem, d) {
  d.Member("Name", &TrackItem::Name).Member("Number", &TrackItem::Number).Member("SecondNumber", &TrackItem::SecondNumber);
}

GW_DESCRIBE_STRUCT(TwoTrackProgressRecord, d) {
  using R = TwoTrackProgressRecord;
  // Each pair is described as one member under one name, covering both tracks.
  d.Member("TrackInts", &R::TrackInts)
      .Member("NestedRecords", &R::NestedRecords)
      .Member("NameLists", &R::NameLists)
      .Member("KeyValueSets", &R::KeyValueSets)
      .Member("ItemArrays", &R::ItemArrays)
      .Member("CurrentItemIndices", &R::CurrentItemIndices)
      .Member("ListA", &R::ListA)
      .Member("ListB", &R::ListB)
      .Member("ListC", &R::ListC)
      .Member("ActiveTrack", &R::ActiveTrack)
      .Member("ProgressCounter", &R::ProgressCounter)
      .Member("SecondCounter", &R::SecondCounter)
      .Member("ProgressBytes", &R::ProgressBytes)
      .Member("LastProgressByte", &R::LastProgressByte)
      .Member("PointerList1", &R::PointerList1)
      .Member("PointerList2", &R::PointerList2)
      .Member("FiveSlots", &R::FiveSlots)
      .Member("FiveSlotsComplete", &R::FiveSlotsComplete)
      .Member("Int", &R::Int)
      .Member("Flag", &R::Flag);
}
