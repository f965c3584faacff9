#pragma once
// PlatformSaveSystem: the platform's store of save slots, one file per (slot name, user index):
// <slot>.<user>.sav in the save folder, holding exactly the bytes given to Save.
//
// A save is crash-safe: the bytes go to <slot>.<user>.sav.tmp in the same folder, which is synced
// to disk, renamed over the slot, and then the folder is synced. A crash or kill at any moment
// therefore leaves the slot whole, either old or new; at most that one stale temporary is left,
// and the next save of the slot reuses it. Saves of one slot from several threads or processes
// take turns on a lock of the temporary, so they never interleave.
//
// The slot name is untrusted (it travels inside loaded save data): it must be a plain file name.
// Empty, ".", "..", path separators, control characters, unpaired surrogates and names over
// kMaxSlotNameBytes UTF-8 bytes are refused before anything touches the file system.
//
// Failures are results with an error text; nothing throws. Thread-safe.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/WideText.h"

// Longest slot name in UTF-8 bytes. Our choice: 200, so the file name with its user index and
// suffixes stays well inside the usual 255-byte limit of a file name.
inline constexpr std::size_t kMaxSlotNameBytes = 200;

enum class SaveSystemError : std::uint8_t {
  None,
  InvalidSlotName,  // not a plain file name; nothing was read or written
  SlotMissing,      // no file for the slot
  TooLarge,         // the stored slot is larger than a byte array may be
  IoFailure,        // the file system refused (see the text)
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
  // Replaces bytes with the slot's content; on failure bytes is left empty.
  SaveSystemResult Load(const WideText& slotName, std::int32_t userIndex,
                        std::vector<std::uint8_t>& bytes);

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
  std::vector<SaveTextProvider> textProviders_;
};
