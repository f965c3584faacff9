/*
 * Works on the progress of a single level: its records and counters, the two per-track stores of
 * texts and the list of unique names. The stores are reached through an outer key and then an
 * inner key, with track 0 choosing the first store and any other value the second. Deaths are
 * counted by picking the counter for a kind and track and incrementing it in place.
 */
#include "game/state/KeyedProgressEntry.h"
#include "runtime/reflect/Describe.h"
#include "game/base/KeyedMapReflection.h"

#include <utility>

// The counters are copied by name, so one added to the struct must be added here as well.
void CopyKeyedProgressRecordsAndCounters(KeyedProgressEntry& target, const KeyedProgressEntry& source) {
  target.Records = source.Records;
  target.Counter1 = source.Counter1;
  target.Counter2 = source.Counter2;
  target.Counter3 = source.Counter3;
  target.Counter4 = source.Counter4;
  target.Counter5 = source.Counter5;
  target.Counter6 = source.Counter6;
  target.Counter7 = source.Counter7;
  target.Counter8 = source.Counter8;
  target.Counter9 = source.Counter9;
  target.Counter10 = source.Counter10;
  target.Counter11 = source.Counter11;
  target.Counter12 = source.Counter12;
}

void AddToKeyedEntrySet(KeyedProgressEntry& entry, NameValue outerKey, NameValue innerKey, WideText value,
                        uint8_t track) {
  KeyedEntrySet& store = entry.ActorStores[track == 0 ? 0 : 1];
  // The first value under an outer key creates its inner map.
  NameTextMap& inner = store.FindOrAdd(outerKey);
  inner.Add(innerKey, std::move(value));
}

// Both keys must be found before out is written; on false it still holds the caller's text.
bool FindInKeyedEntrySet(const KeyedProgressEntry& entry, NameValue outerKey, NameValue innerKey, WideText& out,
                         uint8_t track) {
  const NameTextMap* inner = entry.ActorStores[track == 0 ? 0 : 1].Find(outerKey);
  if (!inner) return false;
  const WideText* text = inner->Find(innerKey);
  if (!text) return false;
  out = *text;
  return true;
}

void ClearKeyedEntrySet(KeyedProgressEntry& entry, uint8_t track) { entry.ActorStores[track == 0 ? 0 : 1].Empty(0); }

void ClearKeyedEntryList(KeyedProgressEntry& entry) { entry.ValueList.Empty(); }

// The check before adding keeps each value in the list once, in order of first arrival.
void AddUniqueToKeyedEntryList(KeyedProgressEntry& entry, NameValue value) {
  if (!entry.ValueList.Contains(value)) entry.ValueList.Add(value);
}

GW_DESCRIBE_STRUCT(KeyedProgressEntry, d) {
  d.Member("Records", &KeyedProgressEntry::Records)
      .Member("Counter1", &KeyedProgressEntry::Counter1)
      .Member("Counter2", &KeyedProgressEntry::Counter2)
      .Member("Counter3", &KeyedProgressEntry::Counter3)
      .Member("Counter4", &KeyedProgressEntry::Counter4)
      .Member("Counter5", &KeyedProgressEntry::Counter5)
      .Member("Counter6", &KeyedProgressEntry::Counter6)
      .Member("Counter7", &KeyedProgressEntry::Counter7)
      .Member("Counter8", &KeyedProgressEntry::Counter8)
      .Member("Counter9", &KeyedProgressEntry::Counter9)
      .Member("Counter10", &KeyedProgressEntry::Counter10)
      .Member("Counter11", &KeyedProgressEntry::Counter11)
      .Member("Counter12", &KeyedProgressEntry::Counter12)
      .Member("ActorStores", &KeyedProgressEntry::ActorStores)
      .Member("ValueList", &KeyedProgressEntry::ValueList);
}

// Returns a reference, so the caller changes the entry itself. Linkable has index 2, which gives
// counter 8 for track 0 and counter 11 for any other track.
int32_t& KeyedProgressDeathCounter(KeyedProgressEntry& entry, KeyedProgressDeath kind, uint8_t track) {
  int32_t* const first[3] = {&entry.Counter6, &entry.Counter7, &entry.Counter8};
  int32_t* const second[3] = {&entry.Counter9, &entry.Counter10, &entry.Counter11};
  // The remainder keeps the index inside the three-element arrays even for a value outside the
  // enum.
  const auto index = static_cast<size_t>(kind) % 3;
  return track == 0 ? *first[index] : *second[index];
}

void CountKeyedProgressDeath(KeyedProgressEntry& entry, KeyedProgressDeath kind, uint8_t track) {
  ++KeyedProgressDeathCounter(entry, kind, track);
}
