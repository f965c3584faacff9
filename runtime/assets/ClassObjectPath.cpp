#include "runtime/assets/ClassObjectPath.h"

#include <filesystem>
#include <string>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataFileRead.h"
#include "runtime/assets/JsonValue.h"

ClassRecord* LoadClassByClassObjectPath(const WideText& path, std::u16string_view suffix, const ClassRecord* requiredBase) {
  const std::u16string_view view = path.View();
  const std::size_t dot = view.rfind(u'.');
  const std::size_t slash = view.rfind(u'/');
  if (suffix.empty() || dot == std::u16string_view::npos || slash == std::u16string_view::npos || dot < slash) return nullptr;
  const std::u16string_view package = view.substr(0, dot);
  const std::u16string_view objectName = view.substr(dot + 1);
  const std::u16string_view packageName = package.substr(slash + 1);
  if (objectName.size() != packageName.size() + suffix.size() || !objectName.starts_with(packageName) ||
      !objectName.ends_with(suffix))
    return nullptr;
  std::u16string classPath(package);
  classPath += u'.';
  classPath += packageName;
  // A data path names a class only when its file is a class file (an object with a parent):
  // any other file (an asset's, or none) is no class and is not loaded as one, so nothing is
  // logged for it.
  if (classPath.starts_with(u"/Data/")) {
    std::filesystem::path file;
    std::error_code error;
    if (!MapObjectPathToDataFile(classPath, file) || !std::filesystem::is_regular_file(file, error)) return nullptr;
    std::string bytes, problem;
    if (!ReadDataFile(file, DataFileKind::Json, bytes, problem)) return nullptr;
    const JsonValue root = ParseJson(bytes);
    if (!root.IsObject() || !root.Contains("parent")) return nullptr;
  }
  return LoadClassByPath(WideText(classPath), requiredBase);
}
