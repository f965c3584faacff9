/*
 * Implements whole-object comparison and copying of the save data, plus the per-track work on its
 * level map and its track record. Counting, summing and collecting walk the level entries and
 * leave the data unchanged. A reset clears the track record first, then the same track's share of
 * each level, and for the first track finally the options.
 */
#include "game/state/GameSaveData.h"
#include "runtime/reflect/Describe.h"
#include "game/base/KeyedMapReflection.h"
#include "runtime/reflect/MemberValues.h"

#include <algorithm>
#include <utility>

const char16_t* const DefaultSaveSlotName = u"PlayerSlot1";

bool GameSaveData::SameContentAs(const GameSaveData& other) const { return MembersIdentical(*this, other); }

void GameSaveData::CopyContentFrom(const GameSaveData& source) { CopyMemberValues(*this, source); }

StringKeyedMap* GetKeyedProgressMap(GameSaveData& data) { return &data.KeyedProgress; }
TwoTrackProgressRecord* GetTwoTrackProgress(GameSaveData& data) { return &data.TrackProgress; }

KeyedProgressEntry& FindOrAddKeyedProgress(GameSaveData& data, WideText levelName) {
  return data.KeyedProgress.FindOrAdd(levelName);
}

bool HasKeyedProgress(const GameSaveData& data, WideText levelName) { return data.KeyedProgress.Contains(levelName); }

// Both outputs are cleared first, so a map without levels gives 0 and 0. The order is a from
// counter 7 and b from counter 6: two levels with counter 6 at 2 and 1 and counter 7 at 4 and 0
// give a = 4 and b = 3 for track 0.
void CountKeyedProgressWhere(const GameSaveData& data, int32_t& a, int32_t& b, uint8_t track) {
  a = 0;
  b = 0;
  data.KeyedProgress.ForEach([&](const StringKeyedMap::Element& e) {
    a += track == 0 ? e.value.Counter7 : e.value.Counter10;
    b += track == 0 ? e.value.Counter6 : e.value.Counter9;
  });
}

int32_t ForEachKeyedProgress(const GameSaveData& data, uint8_t track) {
  int32_t sum = 0;
  data.KeyedProgress.ForEach(
      [&](const StringKeyedMap::Element& e) { sum += track == 0 ? e.value.Counter8 : e.value.Counter11; });
  return sum;
}

DynamicArray<TwoTextEntry>& CollectTwoTextEntriesOfKind(const GameSaveData& data, DynamicArray<TwoTextEntry>& out,
                                                        int8_t kind) {
  // Emptied once before the walk, because every level's matches go into the same array.
  out.Empty();
  data.KeyedProgress.ForEach([&](const StringKeyedMap::Element& e) { CopyTwoTextEntries(e.value.Records, out, kind); });
  return out;
}

namespace {

void CutToFirst(DynamicArray<NameValue>& names) {
  if (names.Num() > 1) names.SetNum(1);
}

void ResetTrackOfRecord(TwoTrackProgressRecord& r, uint8_t track) {
  // The bytes of both tracks share one array: 5 and 7 go with the second track, other values with
  // the first. From 5, 2, 7, 3 a second-track reset leaves 2, 3 and a first-track reset leaves 5,
  // 7.
  auto removeBytes = [&](bool removeFiveAndSeven) {
    // Walks backwards so that a removal shifts only entries already examined.
    for (int32_t i = r.ProgressBytes.Num() - 1; i >= 0; --i) {
      const bool fiveOrSeven = r.ProgressBytes[i] == 5 || r.ProgressBytes[i] == 7;
      if (fiveOrSeven == removeFiveAndSeven) r.ProgressBytes.RemoveAt(i);
    }
  };
  const int t = TrackSlot(track);
  if (t == 1) {
    r.SecondCounter = 0;
    removeBytes(true);
  } else {
    r.FiveSlots.Empty();
    r.FiveSlotsComplete = 0;
    r.NestedRecords.Empty();
    r.PointerList2.Empty();
    r.ProgressCounter = 0;
    r.PointerList1.Empty();
    removeBytes(false);
  }
  r.TrackInts[t] = 0;
  r.CurrentItemIndices[t] = 0;
  // Unlike the lists cleared below, the name list keeps its first entry; an empty one stays empty.
  CutToFirst(r.NameLists[t]);
  r.ItemArrays[t].Empty();
  r.KeyValueSets[t].Empty(0);
  r.ListC[t].Empty();
  r.ListA[t].Empty();
  r.ListB[t].Empty();
}

} // namespace

void ResetProgressData(GameSaveData& data, uint8_t track) {
  const int t = TrackSlot(track);
  ResetTrackOfRecord(data.TrackProgress, track);
  data.KeyedProgress.ForEach([&](StringKeyedMap::Element& e) {
    KeyedProgressEntry& entry = e.value;
    if (t == 1) {
      entry.ActorStores[1].Empty(0);
      entry.Counter9 = entry.Counter10 = entry.Counter11 = 0;
      entry.Counter12 = 0.0f;
    } else {
      // Records and ValueList are touched only by a first-track reset; the second-track branch
      // leaves both as they are.
      KeepTwoTextEntriesOfKinds14To16(entry.Records);
      entry.ValueList.Empty();
      entry.ActorStores[0].Empty(0);
      entry.Counter1 = 0;
      entry.Counter2 = entry.Counter3 = entry.Counter4 = 0;
      entry.Counter5 = 0.0f;
      entry.Counter6 = entry.Counter7 = entry.Counter8 = 0;
    }
  });
  if (t == 0) ResetSaveOptions(data.Options);
}

// A member left out of this list is neither compared by SameContentAs nor copied by
// CopyContentFrom.
GW_DESCRIBE_CLASS(GameSaveData, d) {
  d.Member("Options", &GameSaveData::Options)
      .Member("MeterValues", &GameSaveData::MeterValues)
      .Member("KeyedProgress", &GameSaveData::KeyedProgress)
      .Member("TrackProgress", &GameSaveData::TrackProgress)
      .Member("KindTables", &GameSaveData::KindTables)
      .Member("FormatDiffers", &GameSaveData::FormatDiffers)
      .Member("FormatValue", &GameSaveData::FormatValue)
      .Member("UserIndex", &GameSaveData::UserIndex)
      .Member("SlotName", &GameSaveData::SlotName)
      .Member("Settings", &GameSaveData::Settings)
      .Member("StatisticsRecords", &GameSaveData::StatisticsRecords);
}
