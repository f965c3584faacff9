#pragma once
// SaveSystemHolder: the process's door to its PlatformSaveSystem, made on first use and kept for
// the life of the process. Get() answers the save system, or null while it is marked absent.
#include <filesystem>

#include "runtime/save/PlatformSaveSystem.h"

class SaveSystemHolder {
 public:
  // The process's save system; null while absent.
  static PlatformSaveSystem* Get();
  // Present by default. Absent is a path callers must handle (tests switch it off).
  static void SetPresent(bool present);
};

// The folder of the process's save system (the -save-dir switch sets it at start-up). Until set,
// GetDefaultSaveDirectory(). Works whether or not the system is marked absent.
void SetSaveDirectory(const std::filesystem::path& folder);
std::filesystem::path GetSaveDirectory();
