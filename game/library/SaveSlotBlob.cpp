/*
 * Answers each call with a fixed failure: saving and backing up return false, loading returns null
 * with NoSaveSystem, and the user index is -1.
 */
#include "game/library/SaveSlotBlob.h"

#include "game/state/GameSaveData.h"

// Pending the byte archives and the platform save system.
bool SaveObjectToSlot(ObjectBase*, GameSaveData*, const WideText&, int32_t, int32_t) { return false; }

GameSaveData* LoadObjectFromSlot(ObjectBase*, const WideText&, int32_t, int32_t, SaveSlotLoadError* error) {
  if (error) *error = SaveSlotLoadError::NoSaveSystem;
  return nullptr;
}

int32_t GetSaveUserIndex(ObjectBase*) { return -1; }

bool BackUpSaveSlot(ObjectBase*, const WideText&) { return false; }
