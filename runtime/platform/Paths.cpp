/*
 * Works out the data, configuration and save folders from the environment and the executable's
 * place. The data folder is remembered under a lock, while the other two are worked out anew at
 * each call.
 */
#include "runtime/platform/Paths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace {

std::mutex gPathsLock;
std::filesystem::path gDataDirectory;

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the temp folder.
  return home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

// An XDG variable counts only when it holds an absolute path, as the XDG rules say.
std::filesystem::path XdgFolder(const char* variable, const char* fallbackBelowHome) {
  const char* value = std::getenv(variable);
  if (value && *value == '/') return std::filesystem::path(value);
  return HomeFolder() / fallbackBelowHome;
}

std::filesystem::path FindDefaultDataDirectory() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const auto beside = exe.parent_path() / "data";
    // The error_code overload makes a missing folder count as "no" instead of throwing.
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
#ifdef GW_SOURCE_DATA_DIR
  return std::filesystem::path(GW_SOURCE_DATA_DIR);
#else
  return std::filesystem::path("data");
#endif
}

}  // namespace

std::filesystem::path GetDataDirectory() {
  std::lock_guard lock(gPathsLock);
  // An empty path means not yet chosen: the search runs once and its result is kept. Setting an
  // empty path therefore makes the next call search again.
  if (gDataDirectory.empty()) gDataDirectory = FindDefaultDataDirectory();
  return gDataDirectory;
}

void SetDataDirectory(const std::filesystem::path& folder) {
  std::lock_guard lock(gPathsLock);
  gDataDirectory = folder;
}

std::filesystem::path GetUserConfigDirectory() { return XdgFolder("XDG_CONFIG_HOME", ".config") / "gridwalk"; }

std::filesystem::path GetDefaultSaveDirectory() {
  return XdgFolder("XDG_DATA_HOME", ".local/share") / "gridwalk" / "saves";
}
