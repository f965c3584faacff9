#include "runtime/save/PlatformSaveSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "runtime/log/Log.h"
#include "runtime/platform/FileDescriptor.h"
#include "runtime/platform/Paths.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/platform/RegularFile.h"
#include "core/TextEncoding.h"
#include "runtime/save/ByteArrayWriterArchive.h"

namespace {

// Every failure but a missing slot (the normal first run) and a file that is no slot (which the
// reader reports as it sees fit) is worth a line for whoever reads the log.
SaveSystemResult Fail(SaveSystemError error, std::string text) {
  if (error != SaveSystemError::SlotMissing && error != SaveSystemError::WrongContent) {
    GW_LOG(LogSave, Warning, "%s", text.c_str());
  }
  return {error, std::move(text)};
}

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// A printable form of a slot name for error texts: quoted and escaped, cut after a few dozen
// units, so a hostile name cannot spoil a log line.
std::string Printable(std::u16string_view name) {
  constexpr std::size_t kShownUnits = 40;
  if (name.size() <= kShownUnits) return QuoteForDisplay(name);
  return QuoteForDisplay(name.substr(0, kShownUnits)) + "...";
}

bool IsControl(char16_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// Makes a folder's entries (a rename, a new file or folder) durable.
int SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) return errno;
  if (::fsync(fd.Get()) != 0) return errno;
  return 0;
}

// Creates the folder and its missing parents, syncing each parent that gained an entry.
int MakeFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return 0;
  std::vector<std::filesystem::path> missing;
  for (auto p = folder; !p.empty() && !std::filesystem::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec.value();
  for (const auto& p : missing) {
    if (p.has_parent_path()) SyncFolder(p.parent_path());
  }
  return 0;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& error) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Removes what stands at the temporary's name when it is not a regular file: a link (never
// followed, so its target is untouched), a pipe, a device node, or an empty folder. A folder with
// something in it is left alone. False when nothing could be removed.
bool RemoveNonRegular(const std::filesystem::path& path) {
  struct stat found {};
  if (::lstat(path.c_str(), &found) != 0) return errno == ENOENT;  // gone already: try again
  if (S_ISREG(found.st_mode)) return true;
  const bool removed = S_ISDIR(found.st_mode) ? ::rmdir(path.c_str()) == 0 : ::unlink(path.c_str()) == 0;
  if (removed) GW_LOG(LogSave, Warning, "removed %s: it was not a regular file", path.c_str());
  return removed;
}

// Opens the temporary (never through a link) and takes its lock, waiting at most kSaveLockWait.
// Another saver of the same slot may rename the file we opened while we wait for the lock; the
// lock only counts when the path still names our file. busy is set when the wait ran out.
int OpenLockedTemporary(const std::filesystem::path& path, FileDescriptor& fd, bool& busy) {
  // A few removals are enough for what was left there; more means someone keeps putting it back.
  constexpr int kMaxRemovals = 3;
  const auto deadline = std::chrono::steady_clock::now() + kSaveLockWait;
  int removals = 0;
  for (;;) {
    // Non-blocking, so a pipe at the name cannot hold the save (it fails with ENXIO instead).
    fd.Reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644));
    int error = fd.Get() < 0 ? errno : 0;
    struct stat opened {};
    if (error == 0 && ::fstat(fd.Get(), &opened) != 0) error = errno;
    if (error == 0 && !S_ISREG(opened.st_mode)) error = EINVAL;
    if (error == ELOOP || error == EISDIR || error == ENXIO || error == EINVAL) {
      fd.Reset();
      if (removals++ < kMaxRemovals && RemoveNonRegular(path)) continue;
      return error;
    }
    if (error != 0) return error;
    while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) return errno;
      if (std::chrono::steady_clock::now() >= deadline) {
        busy = true;
        return EWOULDBLOCK;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      return 0;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      busy = true;
      return EWOULDBLOCK;
    }
  }
}

// Writes target crash-safely: fill writes the content into the locked, emptied temporary, which
// is then synced, renamed over target, and the folder synced. what starts every error text.
SaveSystemResult ReplaceFile(const std::filesystem::path& target, const std::string& what,
                             const std::function<bool(int fd, int& error)>& fill) {
  const auto folder = target.parent_path();
  if (int error = MakeFolder(folder)) {
    return Fail(SaveSystemError::IoFailure, what + "cannot create folder " + folder.string() + ": " + ErrnoText(error));
  }
  auto temporary = target;
  temporary += ".tmp";
  FileDescriptor fd;
  bool busy = false;
  if (int error = OpenLockedTemporary(temporary, fd, busy)) {
    if (busy) {
      return Fail(SaveSystemError::Busy, what + "another saver has held " + temporary.string() + " for more than " +
                                             std::to_string(kSaveLockWait.count()) + " ms");
    }
    return Fail(SaveSystemError::IoFailure, what + "cannot open " + temporary.string() + ": " + ErrnoText(error));
  }
  // From here the lock is ours; on failure the half-written temporary goes, the target stays as it was.
  auto abandon = [&](const char* step, int error) {
    ::unlink(temporary.c_str());
    return Fail(SaveSystemError::IoFailure, what + step + ": " + ErrnoText(error));
  };
  int error = 0;
  if (::ftruncate(fd.Get(), 0) != 0) return abandon("cannot empty the temporary", errno);
  if (!fill(fd.Get(), error)) return abandon("cannot write", error);
  if (::fsync(fd.Get()) != 0) return abandon("cannot flush to disk", errno);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon("cannot replace the file", errno);
  // The new file is in place; only its durability across a power cut depends on this.
  if (int syncError = SyncFolder(folder)) {
    GW_LOG(LogSave, Warning, "%sreplaced, but the folder could not be flushed to disk: %s", what.c_str(),
           ErrnoText(syncError).c_str());
  }
  return {};
}

}  // namespace

PlatformSaveSystem::PlatformSaveSystem() = default;

PlatformSaveSystem::PlatformSaveSystem(std::filesystem::path folder) : folder_(std::move(folder)) {}

void PlatformSaveSystem::SetDirectory(const std::filesystem::path& folder) {
  std::lock_guard guard(lock_);
  folder_ = folder;
}

std::filesystem::path PlatformSaveSystem::GetDirectory() const {
  std::lock_guard guard(lock_);
  return folder_.empty() ? GetDefaultSaveDirectory() : folder_;
}

SaveSystemResult PlatformSaveSystem::CheckSlotName(const WideText& slotText, std::string* fileStem) {
  const std::u16string_view slotName = slotText.View();
  auto refuse = [&](const char* why) {
    return Fail(SaveSystemError::InvalidSlotName, "slot name " + Printable(slotName) + " refused: " + why);
  };
  if (slotName.empty()) return refuse("it is empty");
  if (slotName == u"." || slotName == u"..") return refuse("it names a folder");
  for (std::size_t i = 0; i < slotName.size(); ++i) {
    const char16_t unit = slotName[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < slotName.size() && slotName[i + 1] >= 0xDC00 &&
        slotName[i + 1] <= 0xDFFF) {
      ++i;  // a whole pair: a character outside the basic plane
      continue;
    }
    // The UTF-8 form of a lone surrogate would be a replacement character, so two names could
    // share one file.
    if (unit >= 0xD800 && unit <= 0xDFFF) return refuse("it holds an unpaired surrogate");
    if (unit == u'/' || unit == u'\\') return refuse("it holds a path separator");
    if (IsControl(unit)) return refuse("it holds a control character");
  }
  std::string utf8 = Utf16ToUtf8(slotName);
  if (utf8.size() > kMaxSlotNameBytes) return refuse("it is longer than 200 bytes");
  if (fileStem) *fileStem = std::move(utf8);
  return {};
}

SaveSystemResult PlatformSaveSystem::GetSlotPath(const WideText& slotName, std::int32_t userIndex,
                                                 std::filesystem::path& path) const {
  std::string stem;
  auto checked = CheckSlotName(slotName, &stem);
  if (!checked) return checked;
  path = GetDirectory() / (stem + "." + std::to_string(userIndex) + ".sav");
  return {};
}

SaveSystemResult PlatformSaveSystem::Save(const WideText& slotName, std::int32_t userIndex,
                                          std::span<const std::uint8_t> bytes) {
  std::filesystem::path path;
  if (auto checked = GetSlotPath(slotName, userIndex, path); !checked) return checked;
  const std::string what = "saving slot " + path.filename().string() + ": ";
  // A slot the reader would refuse is never written.
  if (static_cast<std::int64_t>(bytes.size()) > kMaxSlotFileBytes) {
    return Fail(SaveSystemError::TooLarge, what + "more bytes than a slot may hold");
  }
  bool backupMissing = false;
  {
    std::lock_guard guard(lock_);
    backupMissing = slotsWithoutBackup_.count(path) != 0;
  }
  if (backupMissing) {
    const SaveSystemResult kept = BackUpSlot(slotName, userIndex);
    if (!kept && kept.error != SaveSystemError::SlotMissing) {
      return Fail(SaveSystemError::BackupFailed,
                  what + "its earlier bytes could not be kept aside, so it is not replaced (" + kept.errorText + ")");
    }
  }
  return ReplaceFile(path, what, [&](int fd, int& error) { return WriteAll(fd, bytes.data(), bytes.size(), error); });
}

SaveSystemResult PlatformSaveSystem::Load(const WideText& slotName, std::int32_t userIndex,
                                          std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> requiredStart) {
  bytes.clear();
  std::filesystem::path path;
  if (auto checked = GetSlotPath(slotName, userIndex, path); !checked) return checked;
  const std::string what = "loading slot " + path.filename().string() + ": ";
  FileDescriptor fd;
  const RegularFileResult opened = OpenRegularFileForReading(path, fd);
  if (opened.error == RegularFileError::Missing) {
    return Fail(SaveSystemError::SlotMissing, what + "no such slot in " + path.parent_path().string());
  }
  if (!opened) return Fail(SaveSystemError::IoFailure, what + opened.Describe());
  std::string loaded;
  int error = 0;
  // The start first: a file that is no slot at all is refused before its body costs anything.
  if (!ReadUpTo(fd.Get(), requiredStart.size(), loaded, error)) {
    return Fail(SaveSystemError::IoFailure, what + ErrnoText(error));
  }
  if (!std::equal(requiredStart.begin(), requiredStart.end(), loaded.begin(), loaded.end())) {
    return Fail(SaveSystemError::WrongContent, what + "it does not begin as a slot does");
  }
  if (opened.size > kMaxSlotFileBytes) {
    return Fail(SaveSystemError::TooLarge, what + "larger than " + std::to_string(kMaxSlotFileBytes) + " bytes");
  }
  // Slots are replaced by rename, never changed in place, so the size read at the open is the
  // content; a short file is simply what it holds.
  const auto size = static_cast<std::size_t>(opened.size);
  if (!ReadUpTo(fd.Get(), size > loaded.size() ? size - loaded.size() : 0, loaded, error)) {
    return Fail(SaveSystemError::IoFailure, what + ErrnoText(error));
  }
  bytes.assign(loaded.begin(), loaded.end());
  return {};
}

SaveSystemResult PlatformSaveSystem::BackUpSlot(const WideText& slotName, std::int32_t userIndex) {
  std::filesystem::path path;
  if (auto checked = GetSlotPath(slotName, userIndex, path); !checked) return checked;
  auto backup = path;
  backup += ".bak";
  const std::string what = "keeping slot " + path.filename().string() + " in " + backup.filename().string() + ": ";
  auto settle = [&](SaveSystemResult result, bool hold) {
    std::lock_guard guard(lock_);
    if (hold) slotsWithoutBackup_.insert(path);
    else slotsWithoutBackup_.erase(path);
    return result;
  };
  FileDescriptor source;
  const RegularFileResult opened = OpenRegularFileForReading(path, source);
  if (opened.error == RegularFileError::Missing) {
    return settle({SaveSystemError::SlotMissing, what + "no such slot"}, false);
  }
  // A pipe or folder at the slot's name holds no bytes a save could lose.
  if (opened.error == RegularFileError::NotRegular) {
    return settle(Fail(SaveSystemError::IoFailure, what + opened.Describe()), false);
  }
  if (!opened) return settle(Fail(SaveSystemError::IoFailure, what + opened.Describe()), true);
  if (opened.size > kMaxSlotFileBytes) {
    // Larger than any slot (often a sparse file claiming gigabytes): moved aside whole, as a copy
    // could fill the disk.
    if (::rename(path.c_str(), backup.c_str()) != 0) {
      return settle(Fail(SaveSystemError::IoFailure, what + "cannot move it aside: " + ErrnoText(errno)), true);
    }
    SyncFolder(path.parent_path());
    return settle({}, false);
  }
  SaveSystemResult copied = ReplaceFile(backup, what, [&](int fd, int& error) {
    std::string chunk;
    for (;;) {
      // Chunks: a slot of any size is copied with little memory.
      chunk.clear();
      if (!ReadUpTo(source.Get(), 65536, chunk, error)) return false;
      if (chunk.empty()) return true;
      if (!WriteAll(fd, reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size(), error)) return false;
    }
  });
  const bool failed = !copied;
  return settle(std::move(copied), failed);
}

void PlatformSaveSystem::AddTextProvider(SaveTextProvider provider) {
  std::lock_guard guard(lock_);
  textProviders_.push_back(std::move(provider));
}

WideText PlatformSaveSystem::RequestSaveText(std::uint16_t kind) const {
  std::vector<SaveTextProvider> providers;
  {
    std::lock_guard guard(lock_);
    providers = textProviders_;
  }
  WideText text;
  for (const auto& provider : providers) {
    if (provider) provider(kind, text);
  }
  return text;
}
