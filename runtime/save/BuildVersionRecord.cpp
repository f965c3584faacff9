/*
 * Stores and loads a build's version through one member sequence, converts it to the archive's
 * version fields and supplies the running build's own record.
 */
#include "runtime/save/BuildVersionRecord.h"

void BuildVersionRecord::Serialize(Archive& archive) {
  // The order of these calls is the stored layout; reordering them would misread existing data.
  archive.Serialize(major);
  archive.Serialize(minor);
  archive.Serialize(patch);
  archive.Serialize(reserved);
  archive.Serialize(build);
  archive.SerializeWideText(branch);
}

// The reserved word and the branch have no counterpart in ArchiveVersion and are dropped.
ArchiveVersion BuildVersionRecord::ToArchiveVersion(int32_t packageVersion) const {
  ArchiveVersion version;
  version.packageVersion = packageVersion;
  version.major = major;
  version.minor = minor;
  version.patch = patch;
  version.build = build;
  return version;
}

const BuildVersionRecord& GetRunningBuildVersion() {
  // Our choice: the program's first version line.
  static const BuildVersionRecord running = [] {
    BuildVersionRecord record;
    record.major = 1;
    record.minor = 0;
    record.patch = 0;
    record.build = 1;
    record.branch = u"main";
    return record;
  }();
  return running;
}
