#pragma once
// GameSaveData: the one object the game persists. The GameStateManager owns the current one;
// gameplay code changes its members in place and then asks the manager for a save.
#include "game/state/StringKeyedMap.h"
#include "game/base/NameFloatMap.h"
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/state/RankedEntries.h"
#include "game/state/SaveKindTables.h"
#include "game/state/SaveOptionsRecord.h"
#include "game/state/SaveSettingsRecord.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/object/ObjectBase.h"

#include <cstdint>

// The format value of data written by this build.
constexpr int32_t CurrentSaveFormatValue = 10001;
// The slot every save goes to unless the data says otherwise (our choice, 11 characters).
extern const char16_t* const DefaultSaveSlotName;

class GameSaveData : public ObjectBase {
  GW_CLASS(GameSaveData, ObjectBase)

 public:
  SaveOptionsRecord Options;
  NameFloatMap MeterValues;
  StringKeyedMap KeyedProgress;
  TwoTrackProgressRecord TrackProgress;
  SaveKindTables KindTables;
  uint8_t FormatDiffers = 0; // set by the slot reader when the stored format is not the expected one
  int32_t FormatValue = CurrentSaveFormatValue;
  int32_t UserIndex = 0;
  WideText SlotName{DefaultSaveSlotName};
  SaveSettingsRecord Settings;
  // The statistics record lists: two lists of ranked entries whose first group is a statistics
  // record of nine values (the summary panel shows one list's best or its totals).
  RankedPair StatisticsRecords;

  SaveOptionsRecord* GetOptions() { return &Options; }
  SaveKindTables* GetKindTables() { return &KindTables; }

  // Every described member identical, for tests and the tools.
  bool SameContentAs(const GameSaveData& other) const;
  // Every described member of source copied over this one's.
  void CopyContentFrom(const GameSaveData& source);
};

StringKeyedMap* GetKeyedProgressMap(GameSaveData& data);
TwoTrackProgressRecord* GetTwoTrackProgress(GameSaveData& data);

// The level's entry (name compared without case), added empty when missing.
KeyedProgressEntry& FindOrAddKeyedProgress(GameSaveData& data, WideText levelName);
bool HasKeyedProgress(const GameSaveData& data, WideText levelName);
// Sums counter 7 into a and counter 6 into b over all levels (second track: counters 10 and 9).
void CountKeyedProgressWhere(const GameSaveData& data, int32_t& a, int32_t& b, uint8_t track);
// The sum over all levels of counter 8 (second track: counter 11).
int32_t ForEachKeyedProgress(const GameSaveData& data, uint8_t track);
// Out is emptied, then receives copies of every record of that kind, level by level.
DynamicArray<TwoTextEntry>& CollectTwoTextEntriesOfKind(const GameSaveData& data, DynamicArray<TwoTextEntry>& out,
                                                        int8_t kind);
// Resets the progress of one track (0 = first, other = second) in the record and every level.
void ResetProgressData(GameSaveData& data, uint8_t track);
