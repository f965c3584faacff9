#include "runtime/save/SaveSystemHolder.h"

#include <atomic>

namespace {

std::atomic<bool> gPresent{true};

PlatformSaveSystem& TheSaveSystem() {
  static PlatformSaveSystem system;  // made on first use, kept for the life of the process
  return system;
}

}  // namespace

PlatformSaveSystem* SaveSystemHolder::Get() { return gPresent.load() ? &TheSaveSystem() : nullptr; }

void SaveSystemHolder::SetPresent(bool present) { gPresent.store(present); }

void SetSaveDirectory(const std::filesystem::path& folder) { TheSaveSystem().SetDirectory(folder); }

std::filesystem::path GetSaveDirectory() { return TheSaveSystem().GetDirectory(); }
