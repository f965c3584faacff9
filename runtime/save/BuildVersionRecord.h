#pragma once
// BuildVersionRecord: the version of a build, stored in front of data it writes so that a reader
// can tell which build wrote it. Stored form: major, minor, patch (uint16 each), a reserved
// uint16 (0), the build number (uint32) — 12 bytes — then the branch text.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/save/Archive.h"

struct BuildVersionRecord {
  uint16_t major = 0;
  uint16_t minor = 0;
  uint16_t patch = 0;
  uint16_t reserved = 0;
  uint32_t build = 0;
  WideText branch;

  // Writes or reads the record; reading leaves the archive's error set for malformed data.
  void Serialize(Archive& archive);
  // The numbers as the archive version fields a body is read with.
  ArchiveVersion ToArchiveVersion(int32_t packageVersion) const;

  friend bool operator==(const BuildVersionRecord& a, const BuildVersionRecord& b) {
    return a.major == b.major && a.minor == b.minor && a.patch == b.patch && a.reserved == b.reserved &&
           a.build == b.build && a.branch == b.branch;
  }
};

// The running build's record (a program constant).
const BuildVersionRecord& GetRunningBuildVersion();
