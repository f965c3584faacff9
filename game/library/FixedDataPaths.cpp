/*
 * Gathers the fixed object paths declared across the program and checks that each one's data file
 * exists. FixedDataPath objects add to one shared list as they are constructed;
 * CheckFixedDataPaths walks it later.
 */
#include "game/library/FixedDataPaths.h"

#include <filesystem>
#include <system_error>

#include "core/TextEncoding.h"
#include "runtime/assets/AssetRegistry.h"

namespace {

std::vector<const char16_t*>& Declared() {
  // Filled by static declarations, hence made on first use.
  static std::vector<const char16_t*>* paths = new std::vector<const char16_t*>;
  return *paths;
}

}  // namespace

// Stores the pointer, not a copy, so the string must outlive the list.
FixedDataPath::FixedDataPath(const char16_t* objectPath) : path(objectPath) { Declared().push_back(objectPath); }

void CheckFixedDataPaths(std::vector<std::string>& problems) {
  for (const char16_t* path : Declared()) {
    std::filesystem::path file;
    if (!MapObjectPathToDataFile(path, file)) {
      problems.push_back(Utf16ToUtf8(path) + ": not an object path of the data folder");
      continue;
    }
    std::error_code error;
    // The error_code overload does not throw; a failed query is reported as missing.
    if (!std::filesystem::is_regular_file(file, error)) problems.push_back(file.string() + ": missing (loaded by a fixed path)");
  }
}
