#include "runtime/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

std::string RegularFileResult::Describe() const {
  switch (error) {
    case RegularFileError::None: return "no error";
    case RegularFileError::Missing: return "no such file";
    case RegularFileError::NotRegular: return "not a regular file";
    case RegularFileError::TooLarge: return "larger than such a file may be";
    case RegularFileError::IoFailure: return std::generic_category().message(errorNumber);
  }
  return "unknown error";
}

namespace {
// Whether the open descriptor is a regular file: true with its size in result, else false with
// the reason in result.
bool IsOpenRegularFile(const FileDescriptor& fd, RegularFileResult& result) {
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    result.errorNumber = errno;
    result.error = RegularFileError::IoFailure;
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = RegularFileError::NotRegular;
    return false;
  }
  result.size = info.st_size;
  return true;
}
}  // namespace

RegularFileResult OpenRegularFileForReading(const std::filesystem::path& path, FileDescriptor& fd) {
  RegularFileResult result;
  fd.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) {
    result.errorNumber = errno;
    result.error = errno == ENOENT ? RegularFileError::Missing : RegularFileError::IoFailure;
    return result;
  }
  if (IsOpenRegularFile(fd, result)) return result;
  fd.Reset();
  return result;
}

bool ReadUpTo(int fd, std::size_t maxBytes, std::string& out, int& errorNumber) {
  // Small steps: a file that claims to be large costs only what it really holds.
  constexpr std::size_t kStep = 65536;
  while (maxBytes > 0) {
    const std::size_t want = maxBytes < kStep ? maxBytes : kStep;
    const std::size_t at = out.size();
    out.resize(at + want);
    const ssize_t got = ::read(fd, out.data() + at, want);
    if (got < 0 && errno == EINTR) {
      out.resize(at);
      continue;
    }
    if (got <= 0) {
      out.resize(at);
      if (got < 0) errorNumber = errno;
      return got == 0;
    }
    out.resize(at + static_cast<std::size_t>(got));
    maxBytes -= static_cast<std::size_t>(got);
  }
  return true;
}

RegularFileResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  FileDescriptor fd;
  RegularFileResult result = OpenRegularFileForReading(path, fd);
  if (!result) return result;
  if (static_cast<std::uint64_t>(result.size) > maxBytes) {
    result.error = RegularFileError::TooLarge;
    return result;
  }
  // One byte past the bound tells a file that grew since it was opened.
  if (!ReadUpTo(fd.Get(), maxBytes + 1, out, result.errorNumber)) {
    out.clear();
    result.error = RegularFileError::IoFailure;
  } else if (out.size() > maxBytes) {
    out.clear();
    result.error = RegularFileError::TooLarge;
  }
  return result;
}

RegularFileResult OpenRegularFileForWriting(const std::filesystem::path& path, FileDescriptor& fd) {
  RegularFileResult result;
  // No O_TRUNC here: a device would take it as a command. The file is emptied once it is known
  // to be regular. A pipe without a reader answers ENXIO at once.
  fd.Reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
  if (fd.Get() < 0) {
    result.errorNumber = errno;
    result.error = errno == ENXIO || errno == EISDIR ? RegularFileError::NotRegular : RegularFileError::IoFailure;
    return result;
  }
  if (IsOpenRegularFile(fd, result)) {
    if (::ftruncate(fd.Get(), 0) == 0) {
      result.size = 0;
      return result;
    }
    result.errorNumber = errno;
    result.error = RegularFileError::IoFailure;
  }
  fd.Reset();
  return result;
}

bool WriteAll(int fd, const void* bytes, std::size_t size, int& errorNumber) {
  const char* at = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t wrote = ::write(fd, at, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      errorNumber = wrote < 0 ? errno : EIO;
      return false;
    }
    at += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}
