/*
 * Checks that a level's file exists, going from folder text and level name to an object path and
 * then a data file.
 */
#include "game/library/LevelTravel.h"

#include <filesystem>
#include <system_error>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/log/Log.h"

bool IsLevelInFolderRegistered(const WideText& folderText, NameValue level) {
  const WideText name = level.ToText();
  if (name.IsEmpty()) return false;
  WideText path = folderText.IsEmpty() ? WideText(u"/Data/levels/") : folderText;
  path += name.View();
  // With an empty folder, level Cave gives "/Data/levels/Cave.Cave"; a given folder text must
  // bring its own closing slash.
  path += kLevelObjectSeparator;
  path += name.View();
  std::filesystem::path file;
  if (!MapObjectPathToDataFile(path.View(), file)) {
    GW_LOG(LogLevels, Warning, "level path '%s' refused: not a path inside the data folder", path.ToUtf8().c_str());
    return false;
  }
  std::error_code error;
  // This overload answers false on a file system error instead of throwing.
  return std::filesystem::is_regular_file(file, error);
}
