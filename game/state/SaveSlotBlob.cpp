/*
 * Writes a save object to a platform save slot as one byte image and builds a new object from such
 * an image. Saving assembles the image in memory and then hands it to the save system. Loading
 * walks the same fields in the same order and refuses at the first thing that does not fit, so
 * that no object is made until the magic, header and class name have passed. Loads run one at a
 * time under a shared lock, and each refusal carries its own error code. A separate call keeps a
 * copy of a slot's bytes.
 */
#include "game/state/SaveSlotBlob.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/state/GameSaveData.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CriticalSection.h"
#include "runtime/reflect/TaggedSerializer.h"
#include "runtime/save/BuildVersionRecord.h"
#include "runtime/save/ByteArrayReaderArchive.h"
#include "runtime/save/ByteArrayWriterArchive.h"
#include "runtime/save/PlatformUserService.h"
#include "runtime/save/SaveSystemHolder.h"

CriticalSection& GetSaveSlotLock() {
  // A function-local static is built on the first call, and the language makes that first call
  // safe from several threads at once.
  static CriticalSection lock;
  return lock;
}

const char* DescribeSaveSlotLoadError(SaveSlotLoadError error) {
  switch (error) {
    case SaveSlotLoadError::None: return "no error";
    case SaveSlotLoadError::NoSaveSystem: return "no platform save system";
    case SaveSlotLoadError::EmptySlotName: return "empty slot name";
    case SaveSlotLoadError::RefusedSlotName: return "slot name is not a plain file name";
    case SaveSlotLoadError::Missing: return "no such slot";
    case SaveSlotLoadError::Unreadable: return "slot could not be read";
    case SaveSlotLoadError::TooLarge: return "slot is larger than a slot may be";
    case SaveSlotLoadError::WrongMagic: return "not a save slot (wrong magic)";
    case SaveSlotLoadError::Truncated: return "slot header is truncated";
    case SaveSlotLoadError::ForeignClass: return "slot holds a class other than the save data";
    case SaveSlotLoadError::CorruptBody: return "slot body is truncated or corrupt";
  }
  // Reached only by a value that is no enumerator, since each enumerator has its own case above.
  return "unknown error";
}

int32_t GetSaveUserIndex(ObjectBase* owner) {
  // The user is the one the platform's identity service reports for the owner's world's player;
  // without a hub (the tools, code outside worlds) the platform's first signed-in local user.
  if (WorldHub* hub = owner ? GetWorldHub(owner) : nullptr) return GetPlatformUserIndexOfHub(hub);
  return GetFirstSignedInPlatformUser();
}

// The image is complete in memory before the save system is called, so an object that fails to
// serialize never touches the stored slot.
bool SaveObjectToSlot(ObjectBase* owner, GameSaveData* object, const WideText& slotName, int32_t /*userIndex*/,
                      int32_t formatValue) {
  PlatformSaveSystem* system = SaveSystemHolder::Get();
  const int32_t user = GetSaveUserIndex(owner);
  if (!system || !object || slotName.IsEmpty()) return false;

  std::vector<uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  // The order of these writes is the format: LoadObjectFromSlotForUser reads magic, format value,
  // package version and build record in this order, so a change here needs the same change there.
  writer.Write(SaveSlotMagic);
  writer.Write(formatValue);
  writer.Write(SaveBlobPackageVersion);
  BuildVersionRecord build = GetRunningBuildVersion();
  build.Serialize(writer);
  // The error state is asked for once, after the last write, and so stands for the header fields
  // as well as the object.
  if (!WriteObjectWithClass(writer, object) || writer.HasError()) {
    GW_LOG(LogSave, Error, "The save data could not be written as a slot image");
    return false;
  }
  return system->Save(slotName, user, bytes).Succeeded();
}

namespace {

// Lets every refusal in the load be a single return statement; a caller that wants no reason
// passes null.
GameSaveData* Fail(SaveSlotLoadError* out, SaveSlotLoadError error) {
  if (out) *out = error;
  return nullptr;
}

}  // namespace

GameSaveData* LoadObjectFromSlotForUser(const WideText& slotName, int32_t platformUser, int32_t expectedFormat,
                                        SaveSlotLoadError* error, SaveSlotHeader* header) {
  // 1. The lock is held from here to every return.
  CriticalSection& lock = GetSaveSlotLock();
  if (!lock.TryEnter()) lock.Enter();
  // Both ways of entering leave the lock held exactly once. adopt_lock takes over that entry
  // without entering again, and the guard leaves the lock at whichever return is reached.
  std::lock_guard<CriticalSection> held(lock, std::adopt_lock);
  // Clears what an earlier call may have left in the caller's variable; a load that succeeds does
  // not write it again.
  if (error) *error = SaveSlotLoadError::None;

  // 2, 3. The slot's bytes.
  PlatformSaveSystem* system = SaveSystemHolder::Get();
  if (!system) return Fail(error, SaveSlotLoadError::NoSaveSystem);
  if (slotName.IsEmpty()) return Fail(error, SaveSlotLoadError::EmptySlotName);
  std::vector<uint8_t> bytes;
  // The magic as stored (little-endian), checked before the rest of the file is read.
  static constexpr uint8_t kMagicBytes[4] = {SaveSlotMagic & 0xFF, (SaveSlotMagic >> 8) & 0xFF,
                                             (SaveSlotMagic >> 16) & 0xFF, SaveSlotMagic >> 24};
  // The expected first bytes go along with the request, so a file of another kind comes back as
  // WrongContent, which becomes WrongMagic below.
  const SaveSystemResult loaded = system->Load(slotName, platformUser, bytes, kMagicBytes);
  switch (loaded.error) {
    case SaveSystemError::None: break;
    case SaveSystemError::InvalidSlotName: return Fail(error, SaveSlotLoadError::RefusedSlotName);
    case SaveSystemError::SlotMissing: return Fail(error, SaveSlotLoadError::Missing);
    case SaveSystemError::WrongContent: return Fail(error, SaveSlotLoadError::WrongMagic);
    case SaveSystemError::TooLarge: return Fail(error, SaveSlotLoadError::TooLarge);
    // Errors without a case of their own, including any added to the save system later, count as
    // unreadable.
    default: return Fail(error, SaveSlotLoadError::Unreadable);
  }

  // 4. The magic.
  ByteArrayReaderArchive reader(bytes);
  SaveSlotHeader seen;
  seen.magic = reader.Read<uint32_t>();
  // Checked again on the bytes actually returned; the reader's error covers an image too short to
  // hold the magic.
  if (reader.HasError() || seen.magic != SaveSlotMagic) return Fail(error, SaveSlotLoadError::WrongMagic);

  // 5. Format value, package version and the writing build; the body is read as that build wrote it.
  seen.formatValue = reader.Read<int32_t>();
  seen.packageVersion = reader.Read<int32_t>();
  BuildVersionRecord build;
  // The same Serialize call wrote the record; the archive passed in decides the direction, so both
  // sides share one field layout.
  build.Serialize(reader);
  seen.buildMajor = build.major;
  seen.buildMinor = build.minor;
  seen.buildPatch = build.patch;
  seen.buildNumber = build.build;
  seen.buildBranch = build.branch;
  if (reader.HasError()) return Fail(error, SaveSlotLoadError::Truncated);
  // Must come before the class name and body are read, because the archive's version tells the
  // reader which build's layout to expect.
  reader.SetVersion(build.ToArchiveVersion(seen.packageVersion));

  // 6. The class name: only the save-data class is accepted, before anything is made.
  const int64_t classNameAt = reader.Tell();
  seen.className = reader.ReadWideText();
  // Handed out before the remaining checks, so a caller still sees the header of a slot refused
  // for its class or body. After an earlier refusal the caller's header is left unchanged.
  if (header) *header = seen;
  if (reader.HasError()) return Fail(error, SaveSlotLoadError::Truncated);
  // The lookup gives null for a name no class is registered under, which is refused just like a
  // class outside the save data's family.
  const ClassRecord* stored = FindClassByName(seen.className.View());
  if (!stored || !ClassDerivesFrom(stored, GameSaveData::StaticClass())) {
    return Fail(error, SaveSlotLoadError::ForeignClass);
  }

  // 7. A new object of that class in the temporary package, filled from the body; a body that
  //    does not read back whole leaves no object.
  reader.Seek(classNameAt);
  // The reader was moved back to the class name because ReadObjectWithClass takes the name and the
  // members together, as WriteObjectWithClass stored them.
  GameSaveData* object = CastObject<GameSaveData>(ReadObjectWithClass(reader, GameSaveData::StaticClass()));
  // An object can exist and still be only partly filled when the reader failed midway, so it is
  // destroyed rather than returned.
  if (!object || reader.HasError()) {
    Destroy(object);
    return Fail(error, SaveSlotLoadError::CorruptBody);
  }

  // 8. The stored format value and whether it is the expected one.
  object->FormatValue = seen.formatValue;
  // Set after the body is read, so the members read from it cannot overwrite the result. A stored
  // 3 with an expected 4 gives 1, and the object is still returned: a differing format is the
  // caller's decision, not a load error.
  object->FormatDiffers = seen.formatValue != expectedFormat ? 1 : 0;
  return object;
}

GameSaveData* LoadObjectFromSlot(ObjectBase* owner, const WideText& slotName, int32_t /*userIndex*/,
                                 int32_t expectedFormat, SaveSlotLoadError* error) {
  return LoadObjectFromSlotForUser(slotName, GetSaveUserIndex(owner), expectedFormat, error, nullptr);
}

bool BackUpSaveSlot(ObjectBase* owner, const WideText& slotName) {
  PlatformSaveSystem* system = SaveSystemHolder::Get();
  if (!system) return false;
  const SaveSystemResult kept = system->BackUpSlot(slotName, GetSaveUserIndex(owner));
  // Having nothing to copy is an ordinary answer and is not logged, unlike the failures below.
  if (kept.error == SaveSystemError::SlotMissing || kept.error == SaveSystemError::InvalidSlotName) return false;
  if (!kept) {
    GW_LOG(LogSave, Error, "Could not keep a copy of the save slot; it is not replaced until a copy succeeds: %s",
           kept.errorText.c_str());
    return false;
  }
  // The path is needed only for the log message; the copy is already made.
  std::filesystem::path slot;
  system->GetSlotPath(slotName, GetSaveUserIndex(owner), slot);
  GW_LOG(LogSave, Warning, "The save slot %s could not be used; its bytes are kept in %s.bak", slot.string().c_str(),
         slot.string().c_str());
  return true;
}
