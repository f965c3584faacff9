#include "runtime/save/PlatformSaveSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "runtime/log/Log.h"
#include "runtime/platform/Paths.h"
#include "core/TextEncoding.h"
#include "runtime/save/ByteArrayWriterArchive.h"

namespace {

// Every failure but a missing slot (the normal first run) is worth a line for whoever reads the log.
SaveSystemResult Fail(SaveSystemError error, std::string text) {
  if (error != SaveSystemError::SlotMissing) GW_LOG(LogSave, Warning, "%s", text.c_str());
  return {error, std::move(text)};
}

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// A printable form of a slot name for error texts: plain ASCII kept, everything else escaped, cut
// after a few dozen units, so a hostile name cannot spoil a log line.
std::string Printable(std::u16string_view name) {
  std::string out = "\"";
  std::size_t shown = 0;
  for (char16_t unit : name) {
    if (++shown > 40) {
      out += "...";
      break;
    }
    if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
      out += static_cast<char>(unit);
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 0xF];
    }
  }
  return out + "\"";
}

bool IsControl(char16_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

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

// Opens the temporary and takes its lock. Another saver of the same slot may rename the file we
// opened while we wait for the lock; the lock only counts when the path still names our file.
int OpenLockedTemporary(const std::filesystem::path& path, FileDescriptor& fd) {
  for (;;) {
    fd.Reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (fd.Get() < 0) return errno;
    while (::flock(fd.Get(), LOCK_EX) != 0) {
      if (errno != EINTR) return errno;
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd.Get(), &opened) != 0) return errno;
    if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      return 0;
    }
  }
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
  if (static_cast<std::int64_t>(bytes.size()) > kMaxArchiveByteArraySize) {
    return Fail(SaveSystemError::TooLarge, what + "more bytes than a slot may hold");
  }
  const auto folder = path.parent_path();
  if (int error = MakeFolder(folder)) {
    return Fail(SaveSystemError::IoFailure, what + "cannot create folder " + folder.string() + ": " + ErrnoText(error));
  }

  auto temporary = path;
  temporary += ".tmp";
  FileDescriptor fd;
  if (int error = OpenLockedTemporary(temporary, fd)) {
    return Fail(SaveSystemError::IoFailure, what + "cannot open " + temporary.string() + ": " + ErrnoText(error));
  }
  // From here the lock is ours; on failure the half-written temporary goes, the slot stays as it was.
  auto abandon = [&](const char* step, int error) {
    ::unlink(temporary.c_str());
    return Fail(SaveSystemError::IoFailure, what + step + ": " + ErrnoText(error));
  };
  int error = 0;
  if (::ftruncate(fd.Get(), 0) != 0) return abandon("cannot empty the temporary", errno);
  if (!WriteAll(fd.Get(), bytes.data(), bytes.size(), error)) return abandon("cannot write", error);
  if (::fsync(fd.Get()) != 0) return abandon("cannot flush to disk", errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon("cannot replace the slot", errno);
  // The new slot is in place; only its durability across a power cut depends on this.
  if (int syncError = SyncFolder(folder)) {
    return Fail(SaveSystemError::IoFailure, what + "cannot flush the folder: " + ErrnoText(syncError));
  }
  return {};
}

SaveSystemResult PlatformSaveSystem::Load(const WideText& slotName, std::int32_t userIndex,
                                          std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::filesystem::path path;
  if (auto checked = GetSlotPath(slotName, userIndex, path); !checked) return checked;
  const std::string what = "loading slot " + path.filename().string() + ": ";
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return Fail(SaveSystemError::SlotMissing, what + "no such slot in " + path.parent_path().string());
    return Fail(SaveSystemError::IoFailure, what + ErrnoText(errno));
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return Fail(SaveSystemError::IoFailure, what + ErrnoText(errno));
  if (!S_ISREG(info.st_mode)) return Fail(SaveSystemError::IoFailure, what + "not a regular file");
  if (info.st_size > kMaxArchiveByteArraySize) {
    return Fail(SaveSystemError::TooLarge, what + "more bytes than a slot may hold");
  }
  std::vector<std::uint8_t> loaded(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  while (filled < loaded.size()) {
    const ssize_t got = ::read(fd.Get(), loaded.data() + filled, loaded.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail(SaveSystemError::IoFailure, what + ErrnoText(errno));
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  // Slots are replaced by rename, never changed in place, so a short file is simply its content.
  loaded.resize(filled);
  bytes = std::move(loaded);
  return {};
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
