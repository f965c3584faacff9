#pragma once
// PlatformSaveSystem: the platform's store of save slots, one file per (slot name, user index):
// <slot>.<user>.sav in the save folder, holding exactly the bytes given to Save.
//
// A save is crash-safe: the bytes go to <slot>.<user>.sav.tmp in the same folder, which is synced
// to disk, renamed over the slot, and then the folder is synced. A crash or kill at any moment
// therefore leaves the slot whole, either old or new; at most that one stale temporary is left,
// and the next save of the slot reuses it. Saves of one slot from several threads or processes
// take turns on a lock of the temporary, so they never interleave; a saver that waits longer
// than kSaveLockWait for it gives up (Busy). The temporary is never followed through a link:
// whatever stands at its name and is not a regular file (a link, a pipe, an empty folder) is
// removed first. A folder sync that fails after the rename is only a warning: the slot was
// replaced.
//
// A slot is read only when it is a regular file of at most kMaxSlotFileBytes; a reader can ask
// for the first bytes to be checked before the rest is read. BackUpSlot keeps a slot's bytes in
// <slot>.<user>.sav.bak the same crash-safe way; while a backup of a slot has failed, saves of
// that slot first try the backup again and fail without it, so the bytes are never lost.
//
// The slot name is untrusted (it travels inside loaded save data): it must be a plain file name.
// Empty, ".", "..", path separators, control characters, unpaired surrogates and names over
// kMaxSlotNameBytes UTF-8 bytes are refused before anything touches the file system.
//
// Failures are results with an error text; nothing throws. Thread-safe.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/StdFunction.h"
#include "core/WideText.h"

// Longest slot name in UTF-8 bytes. Our choice: 200, so the file name with its user index and
// suffixes stays well inside the usual 255-byte limit of a file name.
inline constexpr std::size_t kMaxSlotNameBytes = 200;

// Largest slot file in bytes. Our choice: 16 MiB. A real slot is a few kilobytes, so this leaves
// room for thousands of times that, while a hostile or damaged file costs at most this much memory.
inline constexpr std::int64_t kMaxSlotFileBytes = std::int64_t{16} << 20;

// Longest wait for another saver's lock on a slot. Our choice: 3 s. A save holds the lock for one
// write and one flush (milliseconds; a slow disk may take a second or two); a holder stuck longer
// makes the save fail as busy instead of freezing the game.
inline constexpr std::chrono::milliseconds kSaveLockWait{3000};

enum class SaveSystemError : std::uint8_t {
  None,
  InvalidSlotName,  // not a plain file name; nothing was read or written
  SlotMissing,      // no file for the slot
  TooLarge,         // more than kMaxSlotFileBytes
  IoFailure,        // the file system refused (see the text)
  Busy,             // another saver held the slot longer than kSaveLockWait; nothing was written
  WrongContent,     // the slot does not begin with the bytes the reader asked for
  BackupFailed,     // the slot's bytes could not be kept aside, so the slot is not replaced
};

struct SaveSystemResult {
  SaveSystemError error = SaveSystemError::None;
  std::string errorText;  // UTF-8, empty on success; names the slot and the cause

  bool Succeeded() const { return error == SaveSystemError::None; }
  explicit operator bool() const { return Succeeded(); }
};

// Asked for the texts of the platform's save display: sets text for the kinds it knows.
using SaveTextProvider = std::function<void(std::uint16_t kind, WideText& text)>;

class PlatformSaveSystem {
 public:
  // Uses GetDefaultSaveDirectory() until SetDirectory.
  PlatformSaveSystem();
  explicit PlatformSaveSystem(std::filesystem::path folder);

  void SetDirectory(const std::filesystem::path& folder);
  std::filesystem::path GetDirectory() const;

  // Writes bytes as the slot's whole content (crash-safe, see above); creates the folder when
  // missing. A refused name writes nothing. Any user index is accepted, -1 included.
  SaveSystemResult Save(const WideText& slotName, std::int32_t userIndex,
                        std::span<const std::uint8_t> bytes);
  // Replaces bytes with the slot's content; on failure bytes is left empty. A slot that does not
  // begin with requiredStart is refused (WrongContent) before the rest of it is read.
  SaveSystemResult Load(const WideText& slotName, std::int32_t userIndex, std::vector<std::uint8_t>& bytes,
                        std::span<const std::uint8_t> requiredStart = {});

  // Copies the slot's bytes to <slot>.<user>.sav.bak (replacing an older copy), synced to disk; a
  // slot larger than kMaxSlotFileBytes is moved there instead. SlotMissing when there is nothing
  // to keep. When the copy fails, the next saves of the slot
  // retry it first and fail (BackupFailed) until it succeeds.
  SaveSystemResult BackUpSlot(const WideText& slotName, std::int32_t userIndex);

  // The slot's file path, or a refusal of the name.
  SaveSystemResult GetSlotPath(const WideText& slotName, std::int32_t userIndex,
                               std::filesystem::path& path) const;
  // Checks the name alone; on success fileStem is its UTF-8 form.
  static SaveSystemResult CheckSlotName(const WideText& slotName, std::string* fileStem = nullptr);

  // The providers of the save display's texts, asked in the order they were added.
  void AddTextProvider(SaveTextProvider provider);
  // Runs every provider for kind on one text, starting empty; the last one to set it wins.
  WideText RequestSaveText(std::uint16_t kind) const;

 private:
  mutable std::mutex lock_;
  std::filesystem::path folder_;
  std::set<std::filesystem::path> slotsWithoutBackup_;  // backups that failed: not to be replaced
  std::vector<SaveTextProvider> textProviders_;
};
