/*
 * Joins a folder name and a level name into a level's object path and asks whether a regular data
 * file stands behind it. Both names pass the same character filter before they are joined, so
 * neither can bring in a path step of its own.
 */
#include "game/library/SpawnFromTemplates.h"

#include <filesystem>
#include <system_error>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/object/ObjectBase.h"

namespace {

bool IsPlainName(std::u16string_view text) {
  if (text.empty()) return false;
  for (char16_t c : text) {
    // Refusing dots and separators rejects names such as "../a" or "a.b"; characters above 0x7F
    // pass.
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':' || c == u'.') return false;
  }
  return true;
}

}  // namespace

bool ComposeLevelPath(const WideText& folder, const WideText& level, WideText& path) {
  // Both names are tested before path is written, so on false the caller's path keeps its old
  // value.
  if (!IsPlainName(folder.View()) || !IsPlainName(level.View())) return false;
  path = WideText(kLevelPathRoot);
  path += folder.View();
  path += kLevelPathSeparator;
  path += level.View();
  return true;
}

bool LevelFileExists(const WideText& path) {
  std::filesystem::path file;
  if (!MapObjectPathToDataFile(path.View(), file)) return false;
  // The error_code overload answers false instead of throwing when the query fails.
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

ObjectBase* SpawnFromTemplates(ObjectBase* context, WideText folder, WideText level, int32_t serial,
                               const Vector3& location, const Rotation& rotation) {
  (void)serial;
  (void)location;
  (void)rotation;
  if (!context || !context->GetWorld()) return nullptr;
  WideText path;
  if (!ComposeLevelPath(folder, level, path)) {
    GW_LOG(LogLevels, Warning, "level '%s' in '%s' refused: folder and level must be plain names",
           level.ToUtf8().c_str(), folder.ToUtf8().c_str());
    return nullptr;
  }
  if (!LevelFileExists(path)) return nullptr;
  // Sub-level instances come with the world's streaming.
  return nullptr;
}
