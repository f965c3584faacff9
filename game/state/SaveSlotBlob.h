#pragma once
// The save slot's byte image (the SaveSlotBlob), in stored order, numbers little-endian:
//   SaveSlotMagic (uint32, bytes 76 61 53 47), the format value (int32), SaveBlobPackageVersion
//   (int32), the writing build's BuildVersionRecord, the saved object's class name (text) and the
//   object's tagged reflected members.
// SaveObjectToSlot writes it through the platform save system; LoadObjectFromSlot reads it back
// holding the process-wide save lock for the whole load. The stored bytes are untrusted: the
// reader accepts only the save-data class (or a class derived from it) and only a body that reads
// back whole; anything else is no object.
#include <cstdint>

#include "core/WideText.h"

class CriticalSection;
class GameSaveData;
class ObjectBase;

inline constexpr uint32_t SaveSlotMagic = 0x47536176u;
// The package version of this build's slots (our choice; the same for writer and reader).
inline constexpr int32_t SaveBlobPackageVersion = 1;

// Writes the object to the slot under the user that GetSaveUserIndex gives for the owner (the
// user index argument is not read). False without a save system, object or slot name, when the
// image cannot be built, or when the save system refuses.
bool SaveObjectToSlot(ObjectBase* owner, GameSaveData* object, const WideText& slotName, int32_t userIndex,
                      int32_t formatValue);

// Why a load gave no object.
enum class SaveSlotLoadError : uint8_t {
  None,
  NoSaveSystem,
  EmptySlotName,
  RefusedSlotName,  // not a plain file name; nothing was read
  Missing,          // no slot under that name and user
  Unreadable,       // the slot exists but could not be read (or is no regular file)
  TooLarge,         // the slot is larger than any slot may be
  WrongMagic,       // fewer than 4 bytes, or another value
  Truncated,        // the header ends early
  ForeignClass,     // a class name other than the save-data class (or one derived from it)
  CorruptBody,      // the members do not read back whole
};
const char* DescribeSaveSlotLoadError(SaveSlotLoadError error);

// The slot's object, made in the temporary package, with its format value set to the stored one
// and its format-differs byte to (stored != expected); null otherwise, error telling why. The user
// index argument is not read.
GameSaveData* LoadObjectFromSlot(ObjectBase* owner, const WideText& slotName, int32_t userIndex, int32_t expectedFormat,
                                 SaveSlotLoadError* error = nullptr);

// What the reader saw of a slot before the object body.
struct SaveSlotHeader {
  uint32_t magic = 0;
  int32_t formatValue = 0;
  int32_t packageVersion = 0;
  uint16_t buildMajor = 0, buildMinor = 0, buildPatch = 0;
  uint32_t buildNumber = 0;
  WideText buildBranch;
  WideText className;
};
// The same load for a given platform user, also handing back the header (for the tools).
GameSaveData* LoadObjectFromSlotForUser(const WideText& slotName, int32_t platformUser, int32_t expectedFormat,
                                        SaveSlotLoadError* error, SaveSlotHeader* header);

// The platform user under whom the slot is read and written: the owner's hub's platform user, or
// without a hub the platform's first signed-in local user (0 by default); -1 when there is none.
int32_t GetSaveUserIndex(ObjectBase* owner);

// Copies the slot's bytes aside to <slot>.<user>.sav.bak (replacing an older copy, synced to disk);
// false when there was nothing to copy or the copy failed. After a failed copy the slot is not
// replaced by a save until a copy succeeds (the save system retries it at each save).
bool BackUpSaveSlot(ObjectBase* owner, const WideText& slotName);

// The process-wide lock of slot loads.
CriticalSection& GetSaveSlotLock();
