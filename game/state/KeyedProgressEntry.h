#pragma once
// KeyedProgressEntry: the progress of one level, kept in the save data's KeyedProgress map under
// the level's name.
#include "game/state/KeyedEntrySet.h"
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"
#include "game/state/TwoTextEntry.h"

#include <cstdint>

struct KeyedProgressEntry {
  DynamicArray<TwoTextEntry> Records;
  // Counters 1 to 8 belong to the first track, 9 to 12 to the second. Counter 5 and counter 12
  // are the two tracks' play-time seconds, hence floats.
  uint32_t Counter1 = 0;
  int32_t Counter2 = 0;
  int32_t Counter3 = 0;
  int32_t Counter4 = 0;
  float Counter5 = 0.0f;
  int32_t Counter6 = 0;
  int32_t Counter7 = 0;
  int32_t Counter8 = 0;
  int32_t Counter9 = 0;
  int32_t Counter10 = 0;
  int32_t Counter11 = 0;
  float Counter12 = 0.0f;
  KeyedEntrySet ActorStores[2]; // first track, second track
  DynamicArray<NameValue> ValueList;

  bool operator==(const KeyedProgressEntry&) const = default;
};

// Copies the records and the twelve counters of source into target (stores and list untouched).
void CopyKeyedProgressRecordsAndCounters(KeyedProgressEntry& target, const KeyedProgressEntry& source);

void AddToKeyedEntrySet(KeyedProgressEntry& entry, NameValue outerKey, NameValue innerKey,
                        WideText value, uint8_t track);
bool FindInKeyedEntrySet(const KeyedProgressEntry& entry, NameValue outerKey, NameValue innerKey,
                         WideText& out, uint8_t track);
void ClearKeyedEntrySet(KeyedProgressEntry& entry, uint8_t track);
void ClearKeyedEntryList(KeyedProgressEntry& entry);
void AddUniqueToKeyedEntryList(KeyedProgressEntry& entry, NameValue value);

// The six death counters of a level: ordinary, exempt and linkable characters of the first track
// are counters 6, 7 and 8, those of the second track counters 9, 10 and 11.
enum class KeyedProgressDeath : uint8_t { Ordinary = 0, Exempt = 1, Linkable = 2 };
int32_t& KeyedProgressDeathCounter(KeyedProgressEntry& entry, KeyedProgressDeath kind, uint8_t track);
void CountKeyedProgressDeath(KeyedProgressEntry& entry, KeyedProgressDeath kind, uint8_t track);
