#include "game/state/TwoTrackProgressRecord.h"

#include "game/central/CentralAccess.h"

#include <algorithm>
#include <utility>

namespace {

template <typename T>
bool ArrayHas(const DynamicArray<T>& array, const T& value) {
  return std::find(array.begin(), array.end(), value) != array.end();
}

template <typename T>
void AddUnique(DynamicArray<T>& array, const T& value) {
  if (!ArrayHas(array, value)) array.push_back(value);
}

template <typename T>
void RemoveFirst(DynamicArray<T>& array, const T& value) {
  auto it = std::find(array.begin(), array.end(), value);
  if (it != array.end()) array.erase(it);
}

int Active(const TwoTrackProgressRecord& record) { return TrackSlot(record.ActiveTrack); }

} // namespace

// Our choice of the two fixed names the tracks' name lists start with.
NameValue FirstTrackStartName() {
  static const NameValue name = NameValue::FromLiteral("FirstTrackStart");
  return name;
}
NameValue SecondTrackStartName() {
  static const NameValue name = NameValue::FromLiteral("SecondTrackStart");
  return name;
}

TwoTrackProgressRecord::TwoTrackProgressRecord() {
  NameLists[0].push_back(FirstTrackStartName());
  NameLists[1].push_back(SecondTrackStartName());
  FiveSlots.assign(5, 0);
}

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
  if (index < 0 || index >= static_cast<int32_t>(items.size())) return nullptr;
  return &items[static_cast<size_t>(index)];
}

TrackItem* FindTrackItem(TwoTrackProgressRecord& record, NameValue name, int32_t number) {
  for (TrackItem& item : record.ItemArrays[Active(record)]) {
    if (item.Name == name && item.Number == number) return &item;
  }
  return nullptr;
}

TrackItem& TruncateTrackItems(TwoTrackProgressRecord& record, ObjectBase* context, const TrackItem& item, bool drop) {
  DynamicArray<TrackItem>& items = record.ItemArrays[Active(record)];
  int32_t& current = record.CurrentItemIndices[Active(record)];
  // 1. Drop the items at or after the item's catalogue position. Without a catalogue there is no
  //    position to compare with, so nothing is dropped.
  if (context) {
    int32_t position = 0;
    if (drop && FindCatalogueIndexOfVariant(context, item.Name, item.Number, position)) {
      for (size_t i = items.size(); i-- > 0;) {
        int32_t itemPosition = 0;
        FindCatalogueIndexOfVariant(context, items[i].Name, items[i].Number, itemPosition);
        if (itemPosition >= position) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  // 2. An equal item is replaced in place and becomes current.
  for (size_t i = items.size(); i-- > 0;) {
    if (items[i] == item) {
      items[i] = item;
      current = static_cast<int32_t>(i);
      return items[i];
    }
  }
  // 3. Otherwise the item is appended and becomes current.
  current = static_cast<int32_t>(items.size());
  items.push_back(item);
  return items.back();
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
void MoveTrackObjectAToB(TwoTrackProgressRecord& record, NameValue value) {
  RemoveTrackObjectA(record, value);
  AddUnique(record.ListB[Active(record)], value);
}
void ClearTrackObjectLists(TwoTrackProgressRecord& record, uint8_t track) {
  record.ListA[TrackSlot(track)].clear();
  record.ListB[TrackSlot(track)].clear();
}
void ClearTrackListC(TwoTrackProgressRecord& record, uint8_t track) { record.ListC[TrackSlot(track)].clear(); }
void ClearProgressArray8(TwoTrackProgressRecord& record) { record.NestedRecords.clear(); }

void MarkFiveByteSlot(TwoTrackProgressRecord& record, int32_t slot) {
  if (slot < 0 || slot > 4) return;
  if (record.FiveSlots.size() < 5) record.FiveSlots.assign(5, 0);
  if (record.FiveSlots[static_cast<size_t>(slot)] != 0) return;
  record.FiveSlots[static_cast<size_t>(slot)] = 1;
  if (std::all_of(record.FiveSlots.begin(), record.FiveSlots.begin() + 5, [](uint8_t v) { return v == 1; })) {
    record.FiveSlotsComplete = 1;
  }
}

void RemoveObjectFromBothListsC(TwoTrackProgressRecord& record, NameValue value) {
  RemoveFirst(record.ListC[0], value);
  RemoveFirst(record.ListC[1], value);
}

uint8_t GetTrackRecordFlag(const TwoTrackProgressRecord& record) { return record.Flag; }

void AddProgressByte(TwoTrackProgressRecord& record, uint8_t value) {
  AddUnique(record.ProgressBytes, value);
  record.LastProgressByte = value;
}
bool HasProgressByte(const TwoTrackProgressRecord& record, uint8_t value) { return ArrayHas(record.ProgressBytes, value); }
