#pragma once
// Reading files that come from outside (configuration, save slots) and may be anything: a named
// pipe, a device or a link to one is refused before it can block the program, and every read is
// bounded, so a hostile file costs neither a hang nor unbounded memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/platform/FileDescriptor.h"

enum class RegularFileError : std::uint8_t {
  None,
  Missing,     // nothing at the path
  NotRegular,  // a folder, pipe, device or socket
  TooLarge,    // more bytes than the caller accepts
  IoFailure,   // the file system refused (see the error number)
};

struct RegularFileResult {
  RegularFileError error = RegularFileError::None;
  int errorNumber = 0;   // errno for IoFailure (and Missing)
  std::int64_t size = 0;  // the file's size when opened

  explicit operator bool() const { return error == RegularFileError::None; }
  // A short English cause, e.g. "not a regular file".
  std::string Describe() const;
};

// Opens path for reading without blocking (a pipe without a writer would wait forever) and
// checks, on the opened file itself, that it is a regular file.
RegularFileResult OpenRegularFileForReading(const std::filesystem::path& path, FileDescriptor& fd);

// Appends up to maxBytes bytes from fd to out, stopping early at the end of the file. False, with
// errorNumber set, when a read fails.
bool ReadUpTo(int fd, std::size_t maxBytes, std::string& out, int& errorNumber);

// The whole file into out (replacing it): TooLarge when it holds more than maxBytes.
RegularFileResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);

// Opens path for writing (made when missing, emptied when a regular file) without blocking: a
// pipe without a reader, a device or a folder is NotRegular and nothing is written to it.
RegularFileResult OpenRegularFileForWriting(const std::filesystem::path& path, FileDescriptor& fd);

// Writes all of bytes to fd; false, with errorNumber set, when a write fails.
bool WriteAll(int fd, const void* bytes, std::size_t size, int& errorNumber);
