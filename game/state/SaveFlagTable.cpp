/*
 * Writes go straight to a table the caller passes in, while reads start from a context object and
 * go through its state manager to the current save data. A missing manager or missing save data
 * ends a read with false and a write with no effect.
 */
#include "game/state/SaveFlagTable.h"

#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"

int32_t AddSaveFlagEntry(SaveFlagTable& table, uint8_t key, bool* wasPresent) {
  return table.Add(key, false, wasPresent);
}

int32_t AddSaveFlagValue(SaveFlagTable& table, uint8_t key, bool flag, bool* wasPresent) {
  return table.Add(key, flag, wasPresent);
}

int32_t AddKeyedFlagValue(KeyedFlagValueTable& table, uint8_t key, int32_t value, bool* wasPresent) {
  return table.Add(key, value, wasPresent);
}

bool GetSaveFlag(ObjectBase* context, uint8_t key) {
  GameStateManager* manager = GetGameStateManager(context);
  GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  if (!data) return false;
  const bool* flag = data->Options.Flags.Find(key);
  // An absent key and a key stored as false give the same answer.
  return flag && *flag;
}

int32_t CountSetSaveFlags(ObjectBase* context) {
  int32_t count = 0;
  // Each key repeats the whole lookup; true flags under keys 20 to 255 are not counted.
  for (int key = 0; key < 20; ++key) count += GetSaveFlag(context, static_cast<uint8_t>(key)) ? 1 : 0;
  return count;
}

void SetSaveByteOption(ObjectBase* context, int32_t option) {
  GameStateManager* manager = GetGameStateManager(context);
  if (GameSaveData* data = manager ? manager->GetSaveData() : nullptr) MarkFiveByteSlot(data->TrackProgress, option);
}

bool GetProgressHintFlag(ObjectBase* context) {
  GameStateManager* manager = GetGameStateManager(context);
  const GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  return data && data->TrackProgress.FiveSlotsComplete != 0;
}
