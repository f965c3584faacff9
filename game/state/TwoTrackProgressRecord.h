#pragma once
// TwoTrackProgressRecord: the progress of two parallel tracks. Every pair member holds the first
// track's value at [0] and the second track's at [1]; the active-track byte (0 = first, any other
// value = second) chooses the member that the accessors below use.
#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"
#include "game/state/TrackItem.h"

#include <cstdint>

class ObjectBase;

// One record of the nested record list; its users elsewhere give it its further members.
struct TrackNestedRecord {
  WideText Text;
  bool operator==(const TrackNestedRecord&) const = default;
};

using TrackKeyValueSet = KeyedMap<WideText, int32_t, TextNoCaseKeyTraits>;

// The fixed names each track's name list starts with (our choice).
NameValue FirstTrackStartName();
NameValue SecondTrackStartName();

struct TwoTrackProgressRecord {
  TwoTrackProgressRecord();

  int32_t TrackInts[2] = {0, 0};
  DynamicArray<DynamicArray<TrackNestedRecord>> NestedRecords;
  DynamicArray<NameValue> NameLists[2];
  TrackKeyValueSet KeyValueSets[2];
  DynamicArray<TrackItem> ItemArrays[2];
  int32_t CurrentItemIndices[2] = {0, 0};
  DynamicArray<NameValue> ListA[2];
  DynamicArray<NameValue> ListB[2];
  DynamicArray<NameValue> ListC[2];
  uint8_t ActiveTrack = 0;
  int32_t ProgressCounter = 0;
  int32_t SecondCounter = 0;
  DynamicArray<uint8_t> ProgressBytes;
  uint8_t LastProgressByte = 0;
  DynamicArray<NameValue> PointerList1;
  DynamicArray<NameValue> PointerList2;
  DynamicArray<uint8_t> FiveSlots;
  uint8_t FiveSlotsComplete = 0;
  int32_t Int = 0;
  uint8_t Flag = 0;

  bool operator==(const TwoTrackProgressRecord&) const = default;
};

// 0 for the first track, 1 for the second, from a track byte (any non-zero value is the second).
inline int TrackSlot(uint8_t track) { return track == 0 ? 0 : 1; }

void SelectProgressTrack(TwoTrackProgressRecord& record, uint8_t track);
uint8_t GetProgressTrack(const TwoTrackProgressRecord& record);

int32_t GetTrackInt(const TwoTrackProgressRecord& record);
void SetTrackInt(TwoTrackProgressRecord& record, int32_t value);
int32_t GetProgressCounter(const TwoTrackProgressRecord& record);
void SetProgressCounter(TwoTrackProgressRecord& record, int32_t value);
void IncrementProgressCounter(TwoTrackProgressRecord& record);

void AddTrackName(TwoTrackProgressRecord& record, NameValue name);
bool HasTrackName(const TwoTrackProgressRecord& record, NameValue name);

bool FindInTrackSet(const TwoTrackProgressRecord& record, WideText key, int32_t& out);
void AddToTrackSet(TwoTrackProgressRecord& record, WideText key, int32_t value);
bool RemoveFromTrackSet(TwoTrackProgressRecord& record, WideText key);
void ClearTrackSet(TwoTrackProgressRecord& record, uint8_t track);

DynamicArray<TrackItem>& GetTrackItemArray(TwoTrackProgressRecord& record);
// The active array's item at the active current index; null when the index is out of range.
TrackItem* GetCurrentTrackItem(TwoTrackProgressRecord& record);
TrackItem* FindTrackItem(TwoTrackProgressRecord& record, NameValue name, int32_t number);
// Makes item the active track's current item; see the source for the drop rule.
TrackItem& TruncateTrackItems(TwoTrackProgressRecord& record, ObjectBase* context, const TrackItem& item,
                              bool drop);

void AddTrackObjectA(TwoTrackProgressRecord& record, NameValue value);
void AddTrackObjectC(TwoTrackProgressRecord& record, NameValue value);
bool HasTrackObjectA(const TwoTrackProgressRecord& record, NameValue value);
bool HasTrackObjectB(const TwoTrackProgressRecord& record, NameValue value);
bool HasTrackObjectC(const TwoTrackProgressRecord& record, NameValue value);
DynamicArray<NameValue>& GetTrackObjectListA(TwoTrackProgressRecord& record);
DynamicArray<NameValue>& GetTrackObjectListB(TwoTrackProgressRecord& record);
void RemoveTrackObjectA(TwoTrackProgressRecord& record, NameValue value);
void MoveTrackObjectAToB(TwoTrackProgressRecord& record, NameValue value);
void ClearTrackObjectLists(TwoTrackProgressRecord& record, uint8_t track);
void ClearTrackListC(TwoTrackProgressRecord& record, uint8_t track);
void ClearProgressArray8(TwoTrackProgressRecord& record);
void MarkFiveByteSlot(TwoTrackProgressRecord& record, int32_t slot);
void RemoveObjectFromBothListsC(TwoTrackProgressRecord& record, NameValue value);
uint8_t GetTrackRecordFlag(const TwoTrackProgressRecord& record);
void AddProgressByte(TwoTrackProgressRecord& record, uint8_t value);
bool HasProgressByte(const TwoTrackProgressRecord& record, uint8_t value);
