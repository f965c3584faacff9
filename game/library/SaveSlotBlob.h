#pragma once
// The save slot's byte image: magic, format value, package version, build record, class name
// and the object's reflected members. Written by SaveObjectToSlot and read back by
// LoadObjectFromSlot, which holds the process-wide save lock for the whole load.
#include "core/WideText.h"

#include <cstdint>

class ObjectBase;
class GameSaveData;

// Stored as the bytes 76 61 53 47.
constexpr uint32_t SaveSlotMagic = 0x47536176u;
// The package version of this build's slots (our choice; the same for writer and reader).
constexpr int32_t SaveBlobPackageVersion = 1;

bool SaveObjectToSlot(ObjectBase* owner, GameSaveData* object, const WideText& slotName, int32_t userIndex,
                      int32_t formatValue);

// Why a load gave no object.
enum class SaveSlotLoadError : uint8_t {
  None,
  NoSaveSystem,
  EmptySlotName,
  Missing,       // the slot does not exist or could not be read
  WrongMagic,    // fewer than 4 bytes or another value
  Truncated,     // the header or the body ends early
  ForeignClass,  // a class name other than the save-data class
  CorruptBody,   // the body's records do not read back
};

// The recreated save data (in the temporary package), or null; error tells why when given.
GameSaveData* LoadObjectFromSlot(ObjectBase* owner, const WideText& slotName, int32_t userIndex, int32_t expectedFormat,
                                 SaveSlotLoadError* error = nullptr);

// The platform user under whom the slot is read and written; -1 when it cannot be determined.
int32_t GetSaveUserIndex(ObjectBase* owner);

// Copies the slot's bytes aside to <slot>.<user>.sav.bak; false when there was nothing to copy.
bool BackUpSaveSlot(ObjectBase* owner, const WideText& slotName);
