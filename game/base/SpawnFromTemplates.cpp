/*
 * Creates a streamed level instance in a context's world from a folder and a level name.
 * SpawnFromTemplates composes the path, fills in a transient StreamingLevel and only then offers
 * it to the world, answering null when a step fails. ComposeLevelPath admits only plain names,
 * while LevelFileExists maps a path to a data file and looks for it on disk.
 */
#include "game/base/SpawnFromTemplates.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/world/LevelFile.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// Refusing separators, dots and colons keeps each name to a single path segment, so ".." or "a/b"
// cannot lead to another folder.
bool IsPlainName(std::u16string_view text) {
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':' || c == u'.') return false;
  }
  return true;
}

// Flag word A of a new instance: not shown, not yet bound (0x40, 0x100 cleared), made by the game
// (0x20); flag word B: bits 1 and 2.
constexpr uint32_t kInstanceFlagsCleared = 0x40 | 0x100;
constexpr uint32_t kInstanceFlagMadeByGame = 0x20;
constexpr uint32_t kInstanceFlagsB = (1u << 1) | (1u << 2);

}  // namespace

bool ComposeLevelPath(const WideText& folder, const WideText& level, WideText& path) {
  // An empty folder is the data root itself ("/Data/<level>").
  if ((!folder.IsEmpty() && !IsPlainName(folder.View())) || !IsPlainName(level.View())) return false;
  // The output is first written here, so a refused call leaves the caller's path unchanged.
  path = WideText(kLevelPathRoot);
  if (!folder.IsEmpty()) {
    path += folder.View();
    path += kLevelPathSeparator;
  }
  path += level.View();
  return true;
}

bool LevelFileExists(const WideText& path) {
  std::filesystem::path file;
  if (!MapObjectPathToDataFile(path.View(), file)) return false;
  std::error_code error;
  // The error_code overload reports a filesystem failure as false instead of throwing.
  return std::filesystem::is_regular_file(file, error);
}

ObjectBase* SpawnFromTemplates(ObjectBase* context, WideText folder, WideText level, int32_t serial,
                               const Vector3& location, const Rotation& rotation) {
  World* world = FindWorldOfContext(context);
  if (!world) return nullptr;
  WideText path;
  if (!ComposeLevelPath(folder, level, path)) {
    GW_LOG(LogLevels, Warning, "level '%s' in '%s' refused: folder and level must be plain names",
           level.ToUtf8().c_str(), folder.ToUtf8().c_str());
    return nullptr;
  }
  auto* instance = static_cast<StreamingLevel*>(CreateObject(StreamingLevel::StaticClass(), world, NameValue(), ObjectFlag_Transient));
  if (!instance) return nullptr;
  const std::u16string shortName = GetShortLevelName(path.View());
  // Instances of one level need different serials to get different names.
  instance->SetUniqueName(NameValue(shortName + kInstanceNameInfix + std::u16string(WideText::FromUtf8(std::to_string(serial)).View())));
  // Flags of 0x140 become 0x20; bits outside the two masks survive.
  instance->flags = (instance->flags & ~kInstanceFlagsCleared) | kInstanceFlagMadeByGame;
  instance->flagsB |= kInstanceFlagsB;
  instance->transform = Transform(rotation, location, kPieceScale);
  instance->levelName = NameValue(path.View());
  // The world takes the instance (and its short level name) only when the level exists.
  if (!DoesLevelExist(path.View()) || !world->AddSubLevelInstance(instance)) {
    // Either refusal ends here, so a failed spawn destroys its instance before answering null.
    Destroy(instance);
    return nullptr;
  }
  return instance;
}
