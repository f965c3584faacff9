// The script library's save and progress functions: the two-track record, the progress
// conditions, the recorded actors and the counters of the one save data.
#include "game/central/CentralAccess.h"
#include "game/library/GameScriptLibrary.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The name in list C of the active track that condition 3 looks for (our choice).
constexpr const char16_t* kConditionThreeName = u"MarkConditionThree";
// The counter sums conditions 2 and 7 need, and the recordings and list-1 entries that conditions
// 4 and 1 need.
constexpr int32_t kConditionCounterSum = 30;
constexpr int32_t kConditionRecordedActors = 4;
constexpr int32_t kFirstListEntries = 5;

// The save and its manager as one result. A true value means both pointers are set, because the
// save is only ever read through the manager; Record and RequestSave dereference without a test
// and may be called only after that check.
struct SaveAccess {
  GameStateManager* manager = nullptr;
  GameSaveData* save = nullptr;
  explicit operator bool() const { return save != nullptr; }
  TwoTrackProgressRecord& Record() const { return *GetTwoTrackProgress(*save); }
  void RequestSave() const { manager->RequestSave(true); }
};

SaveAccess SaveOf(ObjectBase* context) {
  SaveAccess access;
  access.manager = context ? GetGameStateManager(context) : nullptr;
  access.save = access.manager ? access.manager->GetSaveData() : nullptr;
  return access;
}

bool ActiveTrackIsFirst(const TwoTrackProgressRecord& record) { return GetProgressTrack(record) == 0; }

}  // namespace

NameValue GameScriptLibrary::RecordedActorKey(ObjectBase* actor) {
  if (!actor) return NameValue();
  // The key joins level name and actor name without a separator: level "Cave" and actor "Lever_2"
  // give "CaveLever_2". The level part keeps actors of the same name in different levels apart.
  std::u16string key = GetCurrentLevelName(actor, true);
  key += actor->GetName().ToString();
  return NameValue(std::u16string_view(key));
}

void GameScriptLibrary::RecordActorInTrack(ObjectBase* actor) {
  const SaveAccess access = SaveOf(actor);
  // A null actor gives no save access, so the empty key that RecordedActorKey returns for null is
  // never added.
  if (!access) return;
  // No duplicate test: each recording counts.
  access.Record().PointerList2.Add(RecordedActorKey(actor));
  access.RequestSave();
}

bool GameScriptLibrary::IsActorRecordedInTrack(ObjectBase* actor) {
  const SaveAccess access = SaveOf(actor);
  return access && access.Record().PointerList2.Contains(RecordedActorKey(actor));
}

int32_t GameScriptLibrary::CountRecordedActors(ObjectBase* context) {
  const SaveAccess access = SaveOf(context);
  // Counts recordings, not distinct actors: one actor recorded twice adds 2, which also counts
  // towards condition 4.
  return access ? access.Record().PointerList2.Num() : 0;
}

bool GameScriptLibrary::IsProgressConditionMet(ObjectBase* context, uint8_t condition) {
  // Without a registered hub nothing can block, and the conditions are decided from the save.
  if (IsHubConditionBlocked(GetRegisteredWorldHub())) return false;
  const SaveAccess access = SaveOf(context);
  // Without save data every condition is unmet, even the numbers that the default case would
  // accept.
  if (!access) return false;
  const TwoTrackProgressRecord& record = access.Record();
  // A condition counts only until it is marked as reached; 5 is the active track itself.
  if (condition != 5 && HasProgressByte(record, condition)) return false;
  switch (condition) {
    case 0:
      return ActiveTrackIsFirst(record);
    case 1:
      // Depends on other conditions having been marked: five entries in list 1 are not enough
      // while byte 2 or byte 5 is missing.
      return HasFiveFirstListEntries(context) && HasProgressByte(record, 2) && HasProgressByte(record, 5);
    case 2: {
      int32_t first = 0;
      int32_t second = 0;
      // The call fills two counts, and only the first decides: 29 fails, 30 passes.
      CountKeyedProgressWhere(*access.save, first, second, 0);
      return first >= kConditionCounterSum;
    }
    case 3:
      return HasTrackObjectC(record, NameValue(kConditionThreeName)) && ActiveTrackIsFirst(record);
    case 4:
      // Three tests together: four recordings, a progress counter of at least 1, and the first
      // track active. Four recordings with a counter of 0 still fail.
      return CountRecordedActors(context) >= kConditionRecordedActors && GetProgressCounter(record) >= 1 &&
             ActiveTrackIsFirst(record);
    case 5:
      // As 5 is exempt from the mark test above, this stays true for as long as a track other than
      // 0 is active.
      return GetProgressTrack(record) != 0;
    case 6:
      return IsControlledCharacterMainActive(context);
    case 7:
      // Needs the same sum of 30 as condition 2, but taken from ForEachKeyedProgress with the
      // argument 1, and only with byte 5 marked and a track other than 0 active.
      return !HasProgressByte(record, 7) && GetProgressTrack(record) != 0 && HasProgressByte(record, 5) &&
             ForEachKeyedProgress(*access.save, 1) >= kConditionCounterSum;
    default:
      // A number without a case of its own is met until its byte is marked.
      return true;
  }
}

bool GameScriptLibrary::HasProgressByteOf(ObjectBase* context, uint8_t value) {
  const SaveAccess access = SaveOf(context);
  // False means either that the byte is absent or that there is no save data; the caller cannot
  // tell which.
  return access && HasProgressByte(access.Record(), value);
}

bool GameScriptLibrary::HasTrackObjectAOf(ObjectBase* context, NameValue value) {
  const SaveAccess access = SaveOf(context);
  return access && HasTrackObjectA(access.Record(), value);
}

bool GameScriptLibrary::HasTrackObjectBOf(ObjectBase* context, NameValue value) {
  const SaveAccess access = SaveOf(context);
  return access && HasTrackObjectB(access.Record(), value);
}

bool GameScriptLibrary::HasTrackObjectOf(ObjectBase* context, NameValue value) {
  const SaveAccess access = SaveOf(context);
  return access && HasTrackObjectC(access.Record(), value);
}

uint8_t GameScriptLibrary::GetProgressTrackOf(ObjectBase* context) {
  const SaveAccess access = SaveOf(context);
  // 0 is also the first track's number, so missing save data reads as the first track.
  return access ? GetProgressTrack(access.Record()) : 0;
}

bool GameScriptLibrary::HasFiveFirstListEntries(ObjectBase* context) {
  const SaveAccess access = SaveOf(context);
  return access && access.Record().PointerList1.Num() >= kFirstListEntries;
}

uint8_t GameScriptLibrary::GetFiveByteValue(ObjectBase* context, uint8_t index) {
  const SaveAccess access = SaveOf(context);
  if (!access) return 0;
  const DynamicArray<uint8_t>& bytes = access.Record().FiveSlots;
  // An index past the end answers 0, the same as a slot that holds 0.
  return index < bytes.Num() ? bytes[index] : 0;
}

int32_t GameScriptLibrary::GetProgressCounterOf(ObjectBase* context) {
  const SaveAccess access = SaveOf(context);
  return access ? GetProgressCounter(access.Record()) : 0;
}

void GameScriptLibrary::BumpProgressCounterOf(ObjectBase* context) {
  const SaveAccess access = SaveOf(context);
  if (!access) return;
  // The counter is changed before the save is requested, so the request covers the new value.
  IncrementProgressCounter(access.Record());
  access.RequestSave();
}

NameFloatMap GameScriptLibrary::CopySavedValueMap(ObjectBase* context) {
  const SaveAccess access = SaveOf(context);
  // The map is returned by value: changing the result does not change the save.
  return access ? access.save->MeterValues : NameFloatMap();
}

void GameScriptLibrary::EditSaveEntry(ObjectBase* context, int32_t number, NameValue key) {
  const SaveAccess access = SaveOf(context);
  if (!access) return;
  // Without a hub (and so a catalogue) there is no variant to make current: nothing changes.
  NameValue level;
  int32_t variantNumber = 0;
  if (!FindContextCatalogueVariant(context, key, number, level, variantNumber)) return;
  TrackItem item;
  // The item is built from the level and variant number that the lookup returned, not from the key
  // and number passed in.
  item.Name = level;
  item.Number = variantNumber;
  // The track is truncated before the entry is selected, so the name and index that
  // SelectCatalogEntry writes go into the shortened record.
  TruncateTrackItems(access.Record(), context, item, true);
  // Walks down to the nearest number that has an entry: with entries at 1 and 0, a number of 3
  // tries 3 and 2, then selects 1. If none is found, the truncation stands and the save is still
  // requested.
  for (int32_t at = number; at >= 0; --at) {
    NameValue id;
    if (FindContextCatalogueEntryId(context, level, at, id)) {
      SelectCatalogEntry(context, id);
      break;
    }
  }
  access.RequestSave();
}
